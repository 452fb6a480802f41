/* M = vk38if_molar_mass(Z): mean molar mass in g/mol, one state per row.
 * Z: n x k mole fractions of CO2, H2O, N2, O2 (k <= 4 columns; k < 4 evaluates the first k
 * components, k = 0 gives +0). M: n x 1. */
#include "vk38if_mex.h"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  vk38if_mex_molar_mass(nlhs, plhs, nrhs, prhs);
}
