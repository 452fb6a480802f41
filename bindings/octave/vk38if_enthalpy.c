/* H = vk38if_enthalpy(T, Z): molar enthalpy in kJ/mol relative to 273.15 K, one state per row.
 * T: n x 1 temperatures in K, or a scalar for every state. Z: n x k mole fractions of CO2,
 * H2O, N2, O2 (k <= 4), or one row for every state. H: n x 1. */
#include "vk38if_mex.h"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  vk38if_mex_mixture(nlhs, plhs, nrhs, prhs, vk38if_enthalpy_many, VK38IF_PUGENTHM,
                     "H = vk38if_enthalpy(T, Z)");
}
