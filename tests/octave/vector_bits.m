## [values, given] = vector_bits (fields)
## The doubles of a cell array of vector-file fields, each 16 hex digits of its bits; a field
## "-" (an output the routine does not write) gives 0 and given false.
function [values, given] = vector_bits (fields)
  given = ! strcmp (fields, "-");
  fields(! given) = {"0000000000000000"};
  values = reshape (hex2num (char (fields(:))), size (fields));
endfunction
