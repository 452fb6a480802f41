// viscosity.cpp: mixture viscosity, 0.001 * sum of z(i) * 10^(VISA(i) * (1/T - 1/VISB(i))), Pa s.
#include "constants.h"
#include "fp_rules.h"
#include "odd_even_sum.h"
#include "power_of_ten.h"
#include "property_steps.h"

namespace vk38if::props {

void viscosity(const double *temperature, const double *z, const std::int64_t *count,
               double *out, std::int64_t *status) {
  const std::int64_t nc = *count;
  double s = 0.0;  // a zero or negative count reads nothing and calls no pow
  if (nc >= 1) {
    const double t = *temperature;
    const std::int64_t n = nc < kComponents ? nc : kComponents;
    const double r = 1.0 / t;  // a true division, formed once per call
    double terms[4];
    for (std::int64_t i = 0; i < n; ++i) {
      const double q = kVisBReciprocal[i];
      // The difference first, then the product: VISA*r - VISA/VISB differs in the last bit.
      const double d = r - q;
      const double e = d * kVisA[i];
      const double mu = power_of_ten(e);  // mPa s
      terms[i] = mu * z[i];
    }
    s = odd_even_sum(terms, n);
  }
  const double v = s * kMilli;  // mPa s -> Pa s
  *out = v;
  *status = 1;
}

}  // namespace vk38if::props
