/* Y = vk38if_inverse_loading(W, P) or vk38if_inverse_loading(W, P, nout): the gas-side values
 * in equilibrium with adsorbed loadings, one state per row.
 * W: n x k loadings of CO2, H2O, N2, O2 (2 <= k <= 4), or one row for every state.
 * P: n x 4 rows [a1 b1 a2 b2] (component c's column (a(c), b(c)) of the routine's parameter
 * array), or one row for every state. nout: outputs wanted, k if omitted; 1 and 2 read two
 * loadings, 3 three, 4 or more four; <= 0 none. Y: n x min(max(nout, 0), 4). */
#include "vk38if_mex.h"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  vk38if_mex_inverse_loading(nlhs, plhs, nrhs, prhs);
}
