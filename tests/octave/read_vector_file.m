## fields = read_vector_file (path, count)
## The data rows of a vector file of tests/vectors/ (tools/host/vector_file.h has the format)
## as a rows x count cell array of their fields as text; the header and blank lines left out.
## A row with another number of fields is an error.
function fields = read_vector_file (path, count)
  text = fileread (path);
  lines = ostrsplit (text, "\n");
  lines = lines(! cellfun (@isempty, lines));
  lines = lines(cellfun (@(line) line(1) != "#", lines));
  widths = cellfun (@(line) sum (line == " "), lines);
  if (any (widths != count - 1))
    error ("%s: a data row holds %d fields, not %d", path, widths(find (widths != count - 1, 1)) + 1, count);
  endif
  fields = reshape (ostrsplit (strjoin (lines, " "), " "), count, []).';
endfunction
