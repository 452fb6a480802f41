## errors_test ()
## Arguments that the MEX functions refuse, each with its error id and before anything is
## evaluated, and the edge shapes they take; after every refusal the next call still works.
function errors_test ()
  z = [0.1 0.2 0.3 0.4];
  z2 = [z; 0.12 0.10 0.75 0.03];
  w = [1 1 1 0];
  p = [3 1 4 2];
  refused = {
    ## function, inputs, outputs wanted, error id
    "vk38if_molar_mass", {}, 1, "vk38if:nargin"
    "vk38if_molar_mass", {z, z}, 1, "vk38if:nargin"
    "vk38if_enthalpy", {500}, 1, "vk38if:nargin"
    "vk38if_viscosity", {500, z, z}, 1, "vk38if:nargin"
    "vk38if_inverse_loading", {w}, 1, "vk38if:nargin"
    "vk38if_inverse_loading", {w, p, 4, 4}, 1, "vk38if:nargin"
    "vk38if_molar_mass", {z}, 2, "vk38if:nargout"
    "vk38if_enthalpy", {500, z}, 2, "vk38if:nargout"
    "vk38if_inverse_loading", {w, p}, 4, "vk38if:nargout"
    "vk38if_molar_mass", {single(z)}, 1, "vk38if:type"
    "vk38if_molar_mass", {int32([0 1 0 0])}, 1, "vk38if:type"
    "vk38if_molar_mass", {complex(z)}, 1, "vk38if:type"
    "vk38if_molar_mass", {sparse(z)}, 1, "vk38if:type"
    "vk38if_molar_mass", {logical([1 0 0 0])}, 1, "vk38if:type"
    "vk38if_molar_mass", {"abcd"}, 1, "vk38if:type"
    "vk38if_molar_mass", {{0.1, 0.2}}, 1, "vk38if:type"
    "vk38if_molar_mass", {struct("z", z)}, 1, "vk38if:type"
    "vk38if_enthalpy", {single(500), z}, 1, "vk38if:type"
    "vk38if_enthalpy", {500 + 1i, z}, 1, "vk38if:type"
    "vk38if_viscosity", {sparse(500), z}, 1, "vk38if:type"
    "vk38if_viscosity", {500, single(z)}, 1, "vk38if:type"
    "vk38if_inverse_loading", {int8(w), p}, 1, "vk38if:type"
    "vk38if_inverse_loading", {w, sparse(p)}, 1, "vk38if:type"
    "vk38if_inverse_loading", {w, p, "4"}, 1, "vk38if:type"
    "vk38if_inverse_loading", {w, p, [2 3]}, 1, "vk38if:type"
    "vk38if_inverse_loading", {w, p, 2i}, 1, "vk38if:type"
    "vk38if_inverse_loading", {w, p, true}, 1, "vk38if:type"
    "vk38if_molar_mass", {[z 0]}, 1, "vk38if:shape"
    "vk38if_molar_mass", {ones(2, 4, 2)}, 1, "vk38if:shape"
    "vk38if_enthalpy", {[300 400], z}, 1, "vk38if:shape"
    "vk38if_enthalpy", {ones(2, 2), z2}, 1, "vk38if:shape"
    "vk38if_enthalpy", {zeros(0, 0), z}, 1, "vk38if:shape"
    "vk38if_viscosity", {300, [z2, z2(:, 1)]}, 1, "vk38if:shape"
    "vk38if_viscosity", {ones(1, 1, 2), z}, 1, "vk38if:shape"
    "vk38if_inverse_loading", {[1], p}, 1, "vk38if:shape"
    "vk38if_inverse_loading", {[w 0], p}, 1, "vk38if:shape"
    "vk38if_inverse_loading", {zeros(1, 0), p, 0}, 1, "vk38if:shape"
    "vk38if_inverse_loading", {w, [3 1 4]}, 1, "vk38if:shape"
    "vk38if_inverse_loading", {w, [3 1; 4 2]}, 1, "vk38if:shape"
    "vk38if_inverse_loading", {w, [p 0]}, 1, "vk38if:shape"
    "vk38if_enthalpy", {[300; 400; 500], z2}, 1, "vk38if:rows"
    "vk38if_viscosity", {[300; 400], [z; z; z]}, 1, "vk38if:rows"
    "vk38if_enthalpy", {zeros(0, 1), z2}, 1, "vk38if:rows"
    "vk38if_inverse_loading", {[w; w], [p; p; p]}, 1, "vk38if:rows"
    "vk38if_inverse_loading", {w, p, 2.5}, 1, "vk38if:nout"
    "vk38if_inverse_loading", {w, p, NaN}, 1, "vk38if:nout"
    "vk38if_inverse_loading", {w, p, Inf}, 1, "vk38if:nout"
    "vk38if_inverse_loading", {w, p, 2^63}, 1, "vk38if:nout"
    "vk38if_inverse_loading", {w(1:2), p, 3}, 1, "vk38if:nout"
    "vk38if_inverse_loading", {w(1:3), p, 4}, 1, "vk38if:nout"
    "vk38if_inverse_loading", {w(1:3), p, 100}, 1, "vk38if:nout"
  };
  failures = 0;
  for c = 1:rows (refused)
    [name, inputs, wanted, id] = refused{c, :};
    outputs = cell (1, wanted);
    try
      [outputs{:}] = feval (name, inputs{:});
      printf ("case %d, %s: no error, expected %s\n", c, name, id);
      failures += 1;
    catch err
      if (! strcmp (err.identifier, id) || isempty (err.message))
        printf ("case %d, %s: %s (%s), expected %s\n", c, name, err.identifier, err.message, id);
        failures += 1;
      endif
    end_try_catch
    ## The refusal left nothing behind: the next call gives the worked result.
    if (vk38if_molar_mass (z) != 29.2075)
      printf ("case %d: the call after the refusal gave another molar mass\n", c);
      failures += 1;
    endif
  endfor
  printf ("%d refusals, each with its id\n", rows (refused));

  ## Taken: no states, no components, no outputs, and counts as the routine takes them.
  taken = {
    ## what, result, expected size
    "no states", vk38if_molar_mass(zeros(0, 4)), [0 1]
    "no states of T", vk38if_enthalpy(zeros(0, 1), z), [0 1]
    "no states of Z", vk38if_viscosity(300, zeros(0, 4)), [0 1]
    "no states of W", vk38if_inverse_loading(zeros(0, 4), p), [0 4]
    "no states of P", vk38if_inverse_loading(w, zeros(0, 4)), [0 4]
    "no components", vk38if_molar_mass(zeros(3, 0)), [3 1]
    "nout 0", vk38if_inverse_loading([w; w], p, 0), [2 0]
    "nout -5", vk38if_inverse_loading(w, p, -5), [1 0]
    "nout 1", vk38if_inverse_loading(w(1:2), p, 1), [1 1]
    "nout 7", vk38if_inverse_loading(w, p, 7), [1 4]
    "nout int8(3)", vk38if_inverse_loading(w, p, int8(3)), [1 3]
  };
  for c = 1:rows (taken)
    [what, result, expected] = taken{c, :};
    if (! isequal (size (result), expected) || ! strcmp (class (result), "double"))
      printf ("%s: %s %s, expected %s\n", what, class (result), mat2str (size (result)),
              mat2str (expected));
      failures += 1;
    endif
  endfor
  ## No components give +0 for every state, as the routine gives for NC <= 0.
  if (any (typecast (vk38if_enthalpy ([NaN; 300], zeros (1, 0)), "uint64") != 0))
    printf ("no components: not +0\n");
    failures += 1;
  endif
  printf ("%d edge shapes taken\n", rows (taken) + 1);
  if (failures > 0)
    error ("%d cases failed", failures);
  endif
endfunction
