// viscosity_crt.cpp: mixture viscosity, 0.001 * sum of z(i) * 10^(VISA(i) * (1/T - 1/VISB(i))),
// Pa s, with the C runtime's pow(10.0, e) (VK38IF_POW10=crt, the default).
#include "fp_rules.h"

#include "pow_import.h"
#include "viscosity_common.h"

namespace vk38if::props {

namespace {

inline double power_of_ten(double e) { return pow(10.0, e); }

// Two calls of pow, e0's first.
inline TwoPowers power_of_ten_two(double e0, double e1) {
  const double first = pow(10.0, e0);
  const double second = pow(10.0, e1);
  return {first, second};
}

// All four components, straight through: the four exponents are formed from one 1/T before the
// first pow, so that nothing but the exponents and the mole fractions waits across the calls,
// and the sum is the odd/even order of odd_even_sum written out for n = 4.
double viscosity_sum4(double t, const double *z) {
  const double r = 1.0 / t;  // a true division, formed once per call
  // The difference first, then the product: VISA*r - VISA/VISB differs in the last bit.
  const double d1 = r - kVisBReciprocal[0];
  const double d2 = r - kVisBReciprocal[1];
  const double d3 = r - kVisBReciprocal[2];
  const double d4 = r - kVisBReciprocal[3];
  const double e1 = d1 * kVisA[0];
  const double e2 = d2 * kVisA[1];
  const double e3 = d3 * kVisA[2];
  const double e4 = d4 * kVisA[3];
  const double mu1 = power_of_ten(e1);  // mPa s
  const double mu2 = power_of_ten(e2);
  const double mu3 = power_of_ten(e3);
  const double mu4 = power_of_ten(e4);
  return weighted_sum4(mu1, mu2, mu3, mu4, z);
}

}  // namespace

void viscosity(const double *temperature, const double *z, const std::int64_t *count,
               double *out, std::int64_t *status) {
  viscosity_for_count(temperature, z, count, out, status);
}

}  // namespace vk38if::props
