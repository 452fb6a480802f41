// exp10.h: the library's own 10^x, correctly rounded to nearest for every double x.
#ifndef VK38IF_EXP10_H
#define VK38IF_EXP10_H

namespace vk38if::props {

// 10^x rounded to the nearest double (ties to even), as IEEE-754 rounds one operation:
// 10^n exact for n = 0..22, overflow to +inf, gradual underflow through the subnormals to +0,
// 10^(+-0) = 1, 10^+inf = +inf, 10^-inf = +0, NaN in NaN out. Pure: no state, no table built
// at run time. Assumes the default rounding mode (to nearest), as the whole library does.
double exp10(double x);

}  // namespace vk38if::props

#endif  // VK38IF_EXP10_H
