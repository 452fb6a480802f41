// exp10.h: the library's own 10^x, correctly rounded to nearest for every double x.
#ifndef VK38IF_PROPS_EXP10_H
#define VK38IF_PROPS_EXP10_H

namespace vk38if::props {

// 10^x rounded to the nearest double (ties to even), as IEEE-754 rounds one operation:
// 10^n exact for n = 0..22, overflow to +inf, gradual underflow through the subnormals to +0,
// 10^(+-0) = 1, 10^+inf = +inf, 10^-inf = +0, NaN in NaN out. Pure: no state, no table built
// at run time. Assumes the default rounding mode (to nearest), as the whole library does.
double exp10(double x);

namespace exp10_detail {

// The fast path's value y * 2^e, y = hi + lo in [1, 2), within 2^-69 * y of 10^x for
// 2^-60 <= |x|, -330 < x < 309; decided says whether its rounding test settled the result
// (then result holds it). Exposed for the proof tool, which measures the bound against an oracle.
struct Fast {
  double hi, lo;
  int e;
  bool decided;
  double result;
};
Fast fast(double x);

// The double path alone (the first one tried, for 2^-60 <= |x| < 307): the same fields, its
// hi + lo within 2^-69 * y of 10^x / 2^e.
Fast first(double x);

// The accurate path alone (Ziv's strategy over 256..2048-bit fixed point), for any x with
// 2^-60 <= |x|, -330 < x < 309; levels says how many precisions it tried.
double accurate(double x, int *levels);

}  // namespace exp10_detail

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_EXP10_H
