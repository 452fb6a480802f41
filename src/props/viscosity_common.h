// viscosity_common.h: what the viscosity's two variants share (viscosity_crt.cpp and
// viscosity_exact.cpp, one of which the library is built with): the sums, the one-to-three-
// component path and the count dispatch. Included by that one file only; the variant's file
// defines the powers of ten and the four-component sum declared here.
#ifndef VK38IF_PROPS_VISCOSITY_COMMON_H
#define VK38IF_PROPS_VISCOSITY_COMMON_H

#include <cstdint>

#include "constants.h"
#include "fp_rules.h"
#include "odd_even_sum.h"
#include "portability.h"
#include "property_steps.h"

namespace vk38if::props {

namespace {

struct TwoPowers {
  double first, second;
};

// Defined by the variant's file. 10^e itself, never exp(e * ln 10), which differs in the last
// bit for ordinary exponents; 10^e0 and 10^e1, each with power_of_ten's bits, e0's first.
inline double power_of_ten(double e);
inline TwoPowers power_of_ten_two(double e0, double e1);
// The sum of mu(i) * z(i) (mPa s) for all four components.
double viscosity_sum4(double t, const double *z);

// All four components, straight through, one power at a time (the crt build, and the exact
// build's portable path): the four exponents are formed from one 1/T before the first power,
// so that nothing but the exponents and the mole fractions waits across the calls, and the sum
// is the odd/even order of odd_even_sum written out for n = 4.
VK38IF_ALWAYS_INLINE double viscosity_sum4_one_by_one(double t, const double *z) {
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

// One to three components: the same steps, component by component. Out of line, so that the
// four-component path saves only the registers it needs itself (3 instead of 6 on Linux, and
// 3 general and 5 vector registers instead of 8 and 5 on Windows).
VK38IF_NOINLINE double viscosity_sum(double t, const double *z, std::int64_t n) {
  const double r = 1.0 / t;  // a true division, formed once per call
  double e[3];
  for (std::int64_t i = 0; i < n; ++i) {
    const double q = kVisBReciprocal[i];
    const double d = r - q;
    e[i] = d * kVisA[i];
  }
  // The first two powers as a pair, a third alone.
  double mu[3];
  std::int64_t done = 0;
  if (n >= 2) {
    const TwoPowers mu01 = power_of_ten_two(e[0], e[1]);  // mPa s
    mu[0] = mu01.first;
    mu[1] = mu01.second;
    done = 2;
  }
  for (std::int64_t i = done; i < n; ++i) {
    mu[i] = power_of_ten(e[i]);
  }
  double terms[4];
  for (std::int64_t i = 0; i < n; ++i) {
    terms[i] = mu[i] * z[i];
  }
  return odd_even_sum(terms, n);
}

// The viscosity for any count.
VK38IF_ALWAYS_INLINE void viscosity_for_count(const double *temperature, const double *z,
                                              const std::int64_t *count, double *out,
                                              std::int64_t *status) {
  const std::int64_t nc = *count;
  double s = 0.0;  // a zero or negative count reads nothing and calls no pow
  if (nc >= kComponents) {  // a larger count is taken as four
    s = viscosity_sum4(*temperature, z);
  } else if (nc >= 1) {
    s = viscosity_sum(*temperature, z, nc);
  }
  const double v = s * kMilli;  // mPa s -> Pa s
  *out = v;
  *status = 1;
}

}  // namespace

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_VISCOSITY_COMMON_H
