// molar_mass.cpp: mean molar mass of the mixture, sum of z(i) * MW(i), in g/mol.
#include "fp_rules.h"

#include "constants.h"
#include "odd_even_sum.h"
#include "property_steps.h"

namespace vk38if::props {

void molar_mass(const double *z, const std::int64_t *count, double *out, std::int64_t *status) {
  const std::int64_t nc = *count;
  double s = 0.0;  // a zero or negative count reads no mole fraction and stores +0.0
  if (nc >= 1) {
    const std::int64_t n = nc < kComponents ? nc : kComponents;
    double t[4];
    for (std::int64_t i = 0; i < n; ++i) {
      t[i] = z[i] * kMolarMass[i];
    }
    s = odd_even_sum(t, n);
  }
  *out = s;
  *status = 1;
}

}  // namespace vk38if::props
