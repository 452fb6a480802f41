// exp10_paths.h: the three paths of exp10 one at a time, for the proof tool and the benchmark,
// which measure each path's error and rounding test against an oracle. Not part of the
// library's interface: hidden, and unused by the library itself except through exp10.
#ifndef VK38IF_EXP10_PATHS_H
#define VK38IF_EXP10_PATHS_H

#include "../props/portability.h"

namespace vk38if::props::detail {

// A path's value y * 2^e, y = hi + lo in [1, 2), and whether its rounding test settled the
// result (then result holds it).
struct PathValue {
  double hi, lo;
  int e;
  bool decided;
  double result;
};

// The double path (the first one tried, for 2^-60 <= |x| < 307): hi + lo within 2^-69 * y of
// 10^x / 2^e.
VK38IF_INTERNAL PathValue double_path(double x);

// The integer path (2^-60 <= |x|, -330 < x < 309): y within 2^-69 * y of 10^x / 2^e.
VK38IF_INTERNAL PathValue integer_path(double x);

// The accurate path alone (Ziv's strategy over 256..2048-bit fixed point), for any x with
// 2^-60 <= |x|, -330 < x < 309; levels says how many precisions it tried.
VK38IF_INTERNAL double accurate_path(double x, int *levels);

}  // namespace vk38if::props::detail

#endif  // VK38IF_EXP10_PATHS_H
