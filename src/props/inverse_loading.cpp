// inverse_loading.cpp: gas-side values in equilibrium with adsorbed loadings.
//   Y(1) = a2 w1 / (a1 (a2 - b2 w2) - a2 b1 w1)   competitive Langmuir pair of CO2 and H2O
//   Y(2) = w2 / (a2 - b2 w2)                       H2O's own Langmuir relation
//   Y(3), Y(4) = w / kInertSlope                   linear relation of N2 and O2
#include "fp_rules.h"

#include "constants.h"
#include "property_steps.h"

namespace vk38if::props {

void inverse_loading(const double *w, const double *params, const std::int64_t *leading_dim,
                     double *y, const std::int64_t *nout, std::int64_t *status) {
  const std::int64_t n = *nout;
  const std::int64_t ld = *leading_dim;
  if (n >= 1) {
    // Everything Y(1) and Y(2) need is read before Y(1) is stored.
    const double w1 = w[0];
    const double w2 = w[1];
    const double a1 = params[0];
    const double b1 = params[1];
    const double a2 = params[ld];
    const double b2 = params[ld + 1];
    const double b2w2 = b2 * w2;
    const double d = a2 - b2w2;
    // E = (a1 D) - ((a2 b1) w1), in this grouping: the last bit of Y(1) depends on it.
    const double a1d = a1 * d;
    const double a2b1 = a2 * b1;
    const double a2b1w1 = a2b1 * w1;
    const double e = a1d - a2b1w1;
    const double a2w1 = a2 * w1;
    y[0] = a2w1 / e;
    if (n >= 2) {
      y[1] = w2 / d;
    }
    // w(3) is read after Y(2) is stored, and w(4) after Y(3): the output may overlap the input.
    if (n >= 3) {
      const double w3 = w[2];
      y[2] = w3 / kInertSlope;
    }
    if (n >= 4) {
      const double w4 = w[3];
      y[3] = w4 / kInertSlope;
    }
  }
  *status = 1;
}

}  // namespace vk38if::props
