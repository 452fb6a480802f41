// power_of_ten.h: 10^e for the viscosity, chosen when the library is built (VK38IF_POW10):
// crt, the C runtime's pow(10.0, e) (the default), or exact, the library's own correctly
// rounded exp10, which gives the same bits on every platform and imports nothing.
#ifndef VK38IF_PROPS_POWER_OF_TEN_H
#define VK38IF_PROPS_POWER_OF_TEN_H

#if defined(VK38IF_POW10_EXACT)
#include "exp10_lanes.h"
#else
#include "pow_import.h"
#endif

namespace vk38if::props {

inline double power_of_ten(double e) {
#if defined(VK38IF_POW10_EXACT)
  return exp10(e);
#else
  return pow(10.0, e);
#endif
}

// 10^e0 and 10^e1, each with power_of_ten's bits: in the exact build the double path on SSE2
// lanes (exp10_lanes.h, which the four-component viscosity calls directly), in the crt build
// two calls of pow, e0's first.
#if defined(VK38IF_POW10_EXACT)
inline TwoPowers power_of_ten_two(double e0, double e1) { return exp10_two(e0, e1); }
#else
struct TwoPowers {
  double first, second;
};
inline TwoPowers power_of_ten_two(double e0, double e1) {
  const double first = pow(10.0, e0);
  const double second = pow(10.0, e1);
  return {first, second};
}
#endif

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_POWER_OF_TEN_H
