// viscosity_crt.cpp: mixture viscosity, 0.001 * sum of z(i) * 10^(VISA(i) * (1/T - 1/VISB(i))),
// Pa s, with the C runtime's pow(10.0, e) (VK38IF_POW10=crt, the default).
#include "fp_rules.h"

#include "pow_import.h"
#include "viscosity_common.h"

namespace vk38if::props {

namespace {

inline double power_of_ten(double e) { return crt_pow(10.0, e); }

// Two calls of pow, e0's first.
inline TwoPowers power_of_ten_two(double e0, double e1) {
  const double first = crt_pow(10.0, e0);
  const double second = crt_pow(10.0, e1);
  return {first, second};
}

// All four components, one pow after another (viscosity_common.h).
double viscosity_sum4(double t, const double *z) { return viscosity_sum4_one_by_one(t, z); }

}  // namespace

void viscosity(const double *temperature, const double *z, const std::int64_t *count,
               double *out, std::int64_t *status) {
  viscosity_for_count(temperature, z, count, out, status);
}

}  // namespace vk38if::props
