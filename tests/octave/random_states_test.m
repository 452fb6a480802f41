## random_states_test (oracle, work_dir)
## Random states that no vector file holds, in every layout of the arguments, through the MEX
## functions and, one call per state, through the routines from C (the program oracle,
## states_through_c.c): every output's bits equal, NaN payloads included. The values mix the
## physical range, special doubles (signed zeros, infinities, quiet and signalling NaNs with
## payloads, subnormals, the extremes) and random bit patterns of every exponent.
## The states come from a seed drawn at each run and printed; VK38IF_DIGEST_SEED=<hex> in the
## environment draws the same states again.
function random_states_test (oracle, work_dir)
  start = tic ();
  seed = random_seed ();
  rand ("twister", [hex2dec(seed(1:8)); hex2dec(seed(9:16))]);
  n = 5000;
  states = zeros (0, 11, "uint64");
  results = {};  # {routine, MEX outputs n x written, where in states}

  ## Molar mass: Z n x k and 1 x k.
  for k = 0:4
    z = draw (n, k, [0 1]);
    [states, results] = add (states, results, 1, k, zeros (n, 1), z, zeros (n, 4),
                             vk38if_molar_mass (z));
    [states, results] = add (states, results, 1, k, 0, z(1, :), zeros (1, 4),
                             vk38if_molar_mass (z(1, :)));
  endfor

  ## Enthalpy and viscosity: T n x 1 with Z n x k, a scalar T, one row of Z.
  routines = {@vk38if_enthalpy, @vk38if_viscosity};
  for r = 1:2
    call = routines{r};
    for k = 0:4
      t = draw (n, 1, [150 3000]);
      z = draw (n, k, [0 1]);
      [states, results] = add (states, results, r + 1, k, t, z, zeros (n, 4), call (t, z));
      [states, results] = add (states, results, r + 1, k, repmat (t(1), n, 1), z,
                               zeros (n, 4), call (t(1), z));
      [states, results] = add (states, results, r + 1, k, t, repmat (z(1, :), n, 1),
                               zeros (n, 4), call (t, z(1, :)));
    endfor
  endfor

  ## Inverse loading: W n x k with nout left out, nout of every kind with P per state, one P
  ## row, one W row.
  for k = 2:4
    w = draw (n, k, [0 5]);
    p = parameters (1);
    [states, results] = add (states, results, 4, k, zeros (n, 1), w, repmat (p, n, 1),
                             vk38if_inverse_loading (w, p));
  endfor
  for nout = [-1 0 1 2 3 4 5 int64(2)^62]
    w = draw (n, 4, [0 5]);
    p = parameters (n);
    [states, results] = add (states, results, 4, double (nout), zeros (n, 1), w, p,
                             vk38if_inverse_loading (w, p, nout));
    [states, results] = add (states, results, 4, double (nout), zeros (n, 1), w,
                             repmat (p(1, :), n, 1), vk38if_inverse_loading (w, p(1, :), nout));
    [states, results] = add (states, results, 4, double (nout), zeros (n, 1),
                             repmat (w(1, :), n, 1), p, vk38if_inverse_loading (w(1, :), p, nout));
  endfor

  ## The same states through C.
  input = fullfile (work_dir, "random_states.bin");
  output = fullfile (work_dir, "random_results.bin");
  write_words (input, states);
  [status, text] = system (sprintf ("\"%s\" \"%s\" \"%s\"", oracle, input, output));
  printf ("%s", text);
  if (status != 0)
    error ("%s exited with %d", oracle, status);
  endif
  expected = reshape (read_doubles (output), 4, []).';
  if (rows (expected) != rows (states))
    error ("%s wrote %d results for %d states", oracle, rows (expected), rows (states));
  endif

  failures = 0;
  values = 0;
  names = {"molar mass", "enthalpy", "viscosity", "inverse loading"};
  for c = 1:rows (results)
    [routine, actual, where] = results{c, :};
    wanted = expected(where, 1:columns (actual));
    same = typecast (actual(:), "uint64") == typecast (wanted(:), "uint64");
    values += numel (same);
    if (! all (same))
      bad = find (! same, 1);
      s = where(mod (bad - 1, numel (where)) + 1);
      printf ("%s, call %d: %d values differ; first: state %s gives %s, C %s\n",
              names{routine}, c, sum (! same), strjoin (cellstr (dec2hex (states(s, :))).', " "),
              num2hex (actual(bad)), num2hex (wanted(bad)));
      failures += 1;
    endif
  endfor
  printf ("%d random states in %d calls, %d values, each the bits of C in %.1f s\n",
          rows (states), rows (results), values, toc (start));
  if (failures > 0)
    error ("%d calls gave other bits than C, seed %s", failures, seed);
  endif
endfunction

## 16 hex digits: VK38IF_DIGEST_SEED's, or 8 bytes of the system's entropy.
function seed = random_seed ()
  seed = getenv ("VK38IF_DIGEST_SEED");
  if (! isempty (seed))
    if (isempty (regexp (seed, '^[0-9a-fA-F]{1,16}$', "once")))
      error ("VK38IF_DIGEST_SEED is %s, not 1 to 16 hex digits", seed);
    endif
    from = "VK38IF_DIGEST_SEED";
  else
    fid = fopen ("/dev/urandom", "rb");
    if (fid < 0)
      error ("cannot open /dev/urandom for a seed");
    endif
    seed = sprintf ("%02x", fread (fid, 8, "uint8=>uint8"));
    fclose (fid);
    from = "drawn now";
  endif
  seed = lower ([repmat("0", 1, 16 - numel (seed)), seed]);
  printf ("seed %s (%s); to draw these states again: VK38IF_DIGEST_SEED=%s ctest ...\n",
          seed, from, seed);
endfunction

## n x k doubles: 70 % uniform in range, 15 % special doubles, 15 % random bit patterns.
function x = draw (n, k, range)
  special = typecast (uint64 ([0; 0x8000000000000000; 0x7FF0000000000000; 0xFFF0000000000000;
                               0x7FF8000000000000; 0xFFF8000000000000; 0x7FF8000000000123;
                               0x7FF0000000000001; 0xFFF4000000000005; 1; 0x800FFFFFFFFFFFFF;
                               0x7FEFFFFFFFFFFFFF; 0x0010000000000000]), "double");
  special = [special; 1e-300; 1e300; -1; 273.149993896484375; 0.5; 1];
  x = range(1) + (range(2) - range(1)) * rand (n, k);
  u = rand (n, k);
  pick = u >= 0.7 & u < 0.85;
  x(pick) = special(randi (numel (special), nnz (pick), 1));
  pick = u >= 0.85;
  x(pick) = typecast (bitshift (uint64 (randi ([0, 2^32 - 1], nnz (pick), 1)), 32)
                      + uint64 (randi ([0, 2^32 - 1], nnz (pick), 1)), "double");
endfunction

## n parameter rows [a1 b1 a2 b2], mostly physical.
function p = parameters (n)
  p = [draw(n, 1, [0.5 10]), draw(n, 1, [0 5]), draw(n, 1, [0.5 10]), draw(n, 1, [0 5])];
endfunction

## Appends the per-state records of one call (T, Z or W padded to 4 columns, P) and its outputs.
function [states, results] = add (states, results, routine, count, t, x, p, actual)
  m = max ([rows(t), rows(x), rows(actual)]);
  x = [x, zeros(rows (x), 4 - columns (x))];
  t = repmat (t, m / rows (t), 1);
  x = repmat (x, m / rows (x), 1);
  words = [repmat(typecast (int64 ([routine, count]), "uint64"), m, 1), bits(t), bits(x), bits(p)];
  where = rows (states) + (1:m).';
  states = [states; words];
  results(end + 1, :) = {routine, actual, where};
endfunction

function b = bits (x)
  b = reshape (typecast (x(:), "uint64"), size (x));
endfunction

## Bytes, so that no NaN passes through a conversion.
function write_words (path, words)
  fid = fopen (path, "wb");
  fwrite (fid, typecast (reshape (words.', [], 1), "uint8"), "uint8");
  fclose (fid);
endfunction

function x = read_doubles (path)
  fid = fopen (path, "rb");
  bytes = fread (fid, Inf, "uint8=>uint8");
  fclose (fid);
  x = typecast (bytes, "double");
endfunction
