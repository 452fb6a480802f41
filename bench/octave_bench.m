## octave_bench (repetitions)
## What one state costs through the MEX functions, over the states of bench/arrays_bench.cpp
## (T from 250 K to 900 K with one flue gas, rows of compositions that vary, rows of loadings
## that vary, one parameter row), at 10^3, 10^5 and 10^6 states, the fastest of several calls;
## and one state per call in an Octave loop. One line per case, in ns per state:
##   octave_bench: ROUTINE STATES mex NS
## Run from the source tree after `cmake --build --preset linux`:
##   octave-cli --norc --eval "addpath('build/linux/octave', 'bench'); octave_bench(9)"
function octave_bench (repetitions = 7)
  flue = [0.12 0.10 0.75 0.03];
  p = [3 1 4 2];
  for n = [1e3 1e5 1e6]
    k = (0:n - 1).';
    t = 250 + 650 * k / (n - 1);
    z = [0.12 + 1e-7 * mod(k, 1000), repmat(flue(2:4), n, 1)];
    w = [1 + k / 4096, repmat([1 1 0], n, 1)];
    reps = repetitions * (1 + 2 * (n < 1e6));
    show ("molar_mass", n, fastest (reps, n, @() vk38if_molar_mass (z)));
    show ("enthalpy", n, fastest (reps, n, @() vk38if_enthalpy (t, flue)));
    show ("viscosity", n, fastest (reps, n, @() vk38if_viscosity (t, flue)));
    show ("inverse_loading", n, fastest (reps, n, @() vk38if_inverse_loading (w, p)));
  endfor
  ## One state per call: the cost of a call from the interpreter.
  n = 1e4;
  t = 250 + 650 * (0:n - 1).' / (n - 1);
  best = Inf;
  for r = 1:repetitions
    start = tic ();
    for s = 1:n
      vk38if_enthalpy (t(s), flue);
    endfor
    best = min (best, toc (start));
  endfor
  printf ("octave_bench: enthalpy, one state per call in a loop, %d calls: %.0f ns per call\n",
          n, best / n * 1e9);
endfunction

function ns = fastest (repetitions, n, work)
  best = Inf;
  for r = 1:repetitions
    start = tic ();
    work ();
    best = min (best, toc (start));
  endfor
  ns = best / n * 1e9;
endfunction

function show (name, n, ns)
  printf ("octave_bench: %s %d mex %.2f\n", name, n, ns);
endfunction
