/* V = vk38if_viscosity(T, Z): mixture viscosity in Pa s, one state per row.
 * T: n x 1 temperatures in K, or a scalar for every state. Z: n x k mole fractions of CO2,
 * H2O, N2, O2 (k <= 4), or one row for every state. V: n x 1. */
#include "vk38if_mex.h"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  vk38if_mex_mixture(nlhs, plhs, nrhs, prhs, vk38if_viscosity_many, VK38IF_PUGVISC,
                     "V = vk38if_viscosity(T, Z)");
}
