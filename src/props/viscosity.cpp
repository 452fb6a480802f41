// viscosity.cpp: mixture viscosity, 0.001 * sum of z(i) * 10^(VISA(i) * (1/T - 1/VISB(i))), Pa s.
#include "constants.h"
#include "fp_rules.h"
#include "odd_even_sum.h"
#include "property_steps.h"

#if defined(_WIN32)
// The C runtime DLL's pow, bound through its import entry (__imp_pow). mingw-w64's static
// libmingwex pow computes in x87 long double under the host's precision control, and at the
// Windows default of 53 bits (control word 0x27F) it is off by up to 42 units in the last place.
extern "C" __declspec(dllimport) double pow(double, double);
#else
#include <math.h>
#endif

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
      // pow itself, never exp(e * ln 10), which differs in the last bit for ordinary exponents.
      const double mu = pow(10.0, e);  // mPa s
      terms[i] = mu * z[i];
    }
    s = odd_even_sum(terms, n);
  }
  const double v = s * kMilli;  // mPa s -> Pa s
  *out = v;
  *status = 1;
}

}  // namespace vk38if::props
