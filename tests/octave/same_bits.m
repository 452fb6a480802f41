## [same, first] = same_bits (actual, expected)
## Element by element, whether actual has the bits of expected, where an expected NaN matches
## any NaN (the vector files' rule: the reference model fixes no NaN's payload); first is the
## index of the first element that does not, 0 when all do.
function [same, first] = same_bits (actual, expected)
  if (! isequal (size (actual), size (expected)))
    error ("same_bits: actual is %s, expected %s", mat2str (size (actual)), mat2str (size (expected)));
  endif
  same = typecast (actual(:), "uint64") == typecast (expected(:), "uint64") ...
         | (isnan (expected(:)) & isnan (actual(:)));
  same = reshape (same, size (expected));
  first = find (! same, 1);
  if (isempty (first))
    first = 0;
  endif
endfunction
