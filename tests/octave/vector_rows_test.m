## vector_rows_test (vector_dir, pow10)
## Every row of the four vector files (the reference model's inputs and outputs as hex bits)
## through the MEX functions, compared bit for bit with typecast to uint64, in each layout of
## the arguments that the functions take:
##   rows        one state per row of every argument (Z with k = min(max(NC, 0), 4) columns,
##               since NC is the column count; NC above 4 is the routine's 4, below 0 its 0)
##   one Z, P    the rows that share a composition (or parameter row) in one call, with that
##               composition given once as a single row
##   one T, W    the rows that share a temperature (or loading row), given once as a scalar
## The inverse loading passes each row's NOUT as nout, and W's column count as the default
## nout where NOUT is 2 to 4.
## pow10 is the build's 10^x. crt: a viscosity row whose exponents C's pow (Octave's 10 .^ e is
## the same glibc pow) raises to other than the model's correctly rounded powers must give the
## value formed from pow's powers; exact: every row the model's value.
function vector_rows_test (vector_dir, pow10)
  start = tic ();
  failures = 0;
  compared = 0;

  ## Molar mass: NC z1..z6 M
  f = read_vector_file (fullfile (vector_dir, "molar_mass.txt"), 8);
  k = min (max (str2double (f(:, 1)), 0), 4);
  z = vector_bits (f(:, 2:7));
  m = vector_bits (f(:, 8));
  failures += each_layout ("molar_mass.txt", f, k, [], z, m,
                           @(t, zz) vk38if_molar_mass (zz), false);
  compared += rows (f);

  ## Enthalpy: NC T z1..z6 H
  f = read_vector_file (fullfile (vector_dir, "enthalpy.txt"), 9);
  k = min (max (str2double (f(:, 1)), 0), 4);
  t = vector_bits (f(:, 2));
  z = vector_bits (f(:, 3:8));
  h = vector_bits (f(:, 9));
  failures += each_layout ("enthalpy.txt", f, k, t, z, h, @vk38if_enthalpy, true);
  compared += rows (f);

  ## Viscosity: NC T z1..z6 V e1..e4 p1..p4 o1..o4
  f = read_vector_file (fullfile (vector_dir, "viscosity.txt"), 21);
  k = min (max (str2double (f(:, 1)), 0), 4);
  t = vector_bits (f(:, 2));
  z = vector_bits (f(:, 3:8));
  v = vector_bits (f(:, 9));
  [e, evaluated] = vector_bits (f(:, 10:13));
  p = vector_bits (f(:, 14:17));
  if (strcmp (pow10, "crt"))
    mu = 10 .^ e;
    other = any (evaluated & bits (mu) != bits (p) & ! (isnan (mu) & isnan (p)), 2);
    v(other) = viscosity_from_powers (mu(other, :), z(other, 1:4), k(other));
    printf ("viscosity.txt: in %d of %d rows pow rounds a power otherwise than correctly\n",
            sum (other), rows (f));
  elseif (! strcmp (pow10, "exact"))
    error ("pow10 must be crt or exact, not %s", pow10);
  endif
  failures += each_layout ("viscosity.txt", f, k, t, z, v, @vk38if_viscosity, true);
  compared += rows (f);

  ## Inverse loading: NOUT L w1..w4 a1 b1 a2 b2 y1..y4
  f = read_vector_file (fullfile (vector_dir, "inverse_loading.txt"), 14);
  nout = str2double (f(:, 1));
  w = vector_bits (f(:, 3:6));
  params = vector_bits (f(:, 7:10));
  [y, written] = vector_bits (f(:, 11:14));
  failures += loading_layouts (f, nout, w, params, y, written);
  compared += rows (f);

  printf ("%d vector rows compared in %.1f s\n", compared, toc (start));
  if (failures > 0)
    error ("%d comparisons gave other bits than the vector files", failures);
  endif
endfunction

## The three layouts of a routine of T (or none) and Z; expected one value per row.
function failures = each_layout (name, f, k, t, z, expected, call, has_t)
  failures = 0;
  actual = NaN (rows (f), 1);
  for kk = unique (k).'
    r = find (k == kk);
    actual(r) = call (column (t, r, has_t), z(r, 1:kk));
  endfor
  failures += report (name, "rows", f, actual, expected);

  ## Rows that share their composition (its k columns), in one call each.
  actual(:) = NaN;
  key = [uint64(k), bits(z(:, 1:4))];
  for c = 1:4
    key(k < c, c + 1) = 0;  # the columns that k leaves out
  endfor
  [~, ~, group] = unique (key, "rows");
  for g = 1:max (group)
    r = find (group == g);
    actual(r) = call (column (t, r, has_t), z(r(1), 1:k(r(1))));
  endfor
  failures += report (name, "one Z", f, actual, expected);

  if (! has_t)
    return;
  endif
  ## Rows that share their temperature and k, the temperature given as a scalar.
  actual(:) = NaN;
  [~, ~, group] = unique ([uint64(k), bits(t)], "rows");
  for g = 1:max (group)
    r = find (group == g);
    actual(r) = call (t(r(1)), z(r, 1:k(r(1))));
  endfor
  failures += report (name, "one T", f, actual, expected);
endfunction

## The bits of a double array, of the same shape.
function b = bits (x)
  b = reshape (typecast (x(:), "uint64"), size (x));
endfunction

function c = column (t, r, has_t)
  if (has_t)
    c = t(r);
  else
    c = [];
  endif
endfunction

function failures = loading_layouts (f, nout, w, params, y, written)
  name = "inverse_loading.txt";
  failures = 0;
  y(! written) = NaN;  # what an unwritten output is compared as
  actual = NaN (size (y));
  for n = unique (nout).'
    r = find (nout == n);
    out = vk38if_inverse_loading (w(r, :), params(r, :), n);
    actual(r, 1:columns (out)) = out;
  endfor
  failures += report (name, "rows", f, actual, y);

  ## nout left out: W's column count, 2 to 4.
  actual(:) = NaN;
  for n = 2:4
    r = find (nout == n);
    actual(r, 1:n) = vk38if_inverse_loading (w(r, 1:n), params(r, :));
  endfor
  r = nout >= 2 & nout <= 4;
  failures += report (name, "nout from W", f(r, :), actual(r, :), y(r, :));

  ## One parameter row, then one loading row, for the rows that share it.
  layouts = {"one P", "one W"};
  for layout = 1:2
    actual(:) = NaN;
    shared = {params, w}{layout};
    [~, ~, group] = unique ([bits(nout), bits(shared)], "rows");
    for g = 1:max (group)
      r = find (group == g);
      if (layout == 1)
        out = vk38if_inverse_loading (w(r, :), params(r(1), :), nout(r(1)));
      else
        out = vk38if_inverse_loading (w(r(1), :), params(r, :), nout(r(1)));
      endif
      actual(r, 1:columns (out)) = out;
    endfor
    failures += report (name, layouts{layout}, f, actual, y);
  endfor
endfunction

## Counts the rows whose values differ and shows the first few.
function failed = report (name, layout, f, actual, expected)
  same = all (same_bits (actual, expected), 2);
  failed = sum (! same);
  if (failed == 0)
    printf ("%s (%s): %d rows, every bit equal\n", name, layout, rows (f));
    return;
  endif
  printf ("%s (%s): %d of %d rows differ\n", name, layout, failed, rows (f));
  for r = find (! same, 5).'
    printf ("  row %s\n    got      %s\n    expected %s\n", strjoin (f(r, :), " "),
            strjoin (cellstr (num2hex (actual(r, :))).', " "),
            strjoin (cellstr (num2hex (expected(r, :))).', " "));
  endfor
endfunction

## The mixture viscosity from given powers mu(i) of the n = k evaluated components, formed as
## the routine forms it from its powers: t(i) = mu(i) * z(i); the odd and the even components
## summed apart from +0, then added, an odd last one after them; times 0.001.
function v = viscosity_from_powers (mu, z, k)
  v = zeros (rows (mu), 1);
  for r = 1:rows (mu)
    n = k(r);
    t = mu(r, 1:n) .* z(r, 1:n);
    s = 0;
    if (n >= 2)
      odd = 0;
      even = 0;
      for pair = 1:floor (n / 2)
        odd = odd + t(2 * pair - 1);
        even = even + t(2 * pair);
      endfor
      s = odd + even;
    endif
    if (mod (n, 2) == 1)
      s = s + t(n);
    endif
    v(r) = s * 0.001;
  endfor
endfunction
