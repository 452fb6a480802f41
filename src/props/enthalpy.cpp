// enthalpy.cpp: molar enthalpy relative to kTRef, 0.001 * sum of z(i) * (T - TREF) * Cp_i(T), kJ/mol.
// Cp is evaluated at T and multiplied by the difference, not integrated from TREF.
#include "fp_rules.h"

#include "constants.h"
#include "property_steps.h"

namespace vk38if::props {

void enthalpy(const double *temperature, const double *z, const std::int64_t *count, double *out,
              std::int64_t *status) {
  const std::int64_t nc = *count;
  double s = 0.0;
  if (nc >= 1) {  // T is read only here: a zero or negative count reads nothing of XIN
    const double t = *temperature;
    const std::int64_t n = nc < kComponents ? nc : kComponents;
    const double d = t - kTRef;
    for (std::int64_t i = 0; i < n; ++i) {
      // Nested from the T^3 coefficient down, one rounding per step.
      double p = kCpD[i] * t;
      p = p + kCpC[i];
      p = p * t;
      p = p + kCpB[i];
      p = p * t;
      p = p + kCpA[i];
      // (z * d) * p, in that grouping: z * (d * p) differs in the last bit.
      const double w = z[i] * d;
      const double term = w * p;
      s = s + term;
    }
  }
  const double h = s * kMilli;
  *out = h;
  *status = 1;
}

}  // namespace vk38if::props
