// power_of_ten.h: 10^e for the viscosity, chosen when the library is built (VK38IF_POW10):
// crt, the C runtime's pow(10.0, e) (the default), or exact, the library's own correctly
// rounded exp10, which gives the same bits on every platform and imports nothing.
#ifndef VK38IF_PROPS_POWER_OF_TEN_H
#define VK38IF_PROPS_POWER_OF_TEN_H

#if defined(VK38IF_POW10_EXACT)
#include "exp10.h"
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

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_POWER_OF_TEN_H
