// power_of_ten.h: 10^e for the viscosity, chosen when the library is built (VK38IF_POW10):
// crt, the C runtime's pow(10.0, e) (the default), or exact, the library's own correctly
// rounded exp10, which gives the same bits on every platform and imports nothing.
#ifndef VK38IF_PROPS_POWER_OF_TEN_H
#define VK38IF_PROPS_POWER_OF_TEN_H

#if defined(VK38IF_POW10_EXACT)
#include "exp10.h"
#elif defined(_WIN32)
// The C runtime DLL's pow, bound through its import entry (__imp_pow). mingw-w64's static
// libmingwex pow computes in x87 long double under the host's precision control, and at the
// Windows default of 53 bits (control word 0x27F) it is off by up to 42 units in the last place.
extern "C" __declspec(dllimport) double pow(double, double);
#else
#include <math.h>
#endif

namespace vk38if::props {

inline double power_of_ten(double e) {
#if defined(VK38IF_POW10_EXACT)
  return exp10(e);
#else
  // pow itself, never exp(e * ln 10), which differs in the last bit for ordinary exponents.
  return pow(10.0, e);
#endif
}

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_POWER_OF_TEN_H
