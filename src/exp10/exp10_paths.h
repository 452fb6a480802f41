// exp10_paths.h: the double path's range, rounding-test bound and value, written once for the
// scalar routine (exp10.cpp) and the lanes (exp10_lanes.h); and the three paths of exp10 one at
// a time, for the proof tool and the benchmark, which measure each path's error and rounding
// test against an oracle. Not part of the library's interface: hidden, and unused by the
// library itself except through exp10.
#ifndef VK38IF_EXP10_PATHS_H
#define VK38IF_EXP10_PATHS_H

#include <cstdint>

#include "../props/portability.h"

namespace vk38if::props::detail {

// The double path's range, 2^-60 <= |x| < 307, as the bits of |x|. Both ends have low 32 bits
// 0, so the high 32 bits of x decide (the lanes' test compares those alone).
inline constexpr std::uint64_t kDoublePathFromBits = 0x3C30000000000000;  // 2^-60
inline constexpr std::uint64_t kDoublePathToBits = 0x4073300000000000;    // 307
static_assert((kDoublePathFromBits & 0xFFFFFFFFu) == 0 && (kDoublePathToBits & 0xFFFFFFFFu) == 0,
              "the high 32 bits of x must decide the double path's range");
// Not 1 <= x <= 22.x, where exp10 looks for the exact powers 10^1..10^22 first: the high
// 32 bits of x from that of 1.0 to that of 22.0 (which covers [22, 22 + 2^-16)).
inline constexpr std::uint32_t kExactPowersFromHigh = 0x3FF00000;  // 1.0
inline constexpr std::uint32_t kExactPowersToHigh = 0x40360000;    // 22.0
// The double path's rounding test: its value y lies within kDoublePathBound * s of s + lo, s its
// leading part (the error bound is below 2^-69.3 y, and lo's own rounding below is covered).
inline constexpr double kDoublePathBound = 0x1p-68;

// A path's value y * 2^e, y = hi + lo in [1, 2), and whether its rounding test settled the
// result (then result holds it).
struct PathValue {
  double hi, lo;
  int e;
  bool decided;
  double result;
};

// The double path (the first one tried, in the range above): hi + lo within 2^-69 * y of
// 10^x / 2^e.
VK38IF_INTERNAL PathValue double_path(double x);

// The integer path (2^-60 <= |x|, -330 < x < 309): y within 2^-69 * y of 10^x / 2^e.
VK38IF_INTERNAL PathValue integer_path(double x);

// The accurate path alone (Ziv's strategy over 256..2048-bit fixed point), for any x with
// 2^-60 <= |x|, -330 < x < 309; levels says how many precisions it tried.
VK38IF_INTERNAL double accurate_path(double x, int *levels);

// The accurate path started at level first_level (0: 256 bits, 1: 512, 2: 1024, 3: 2048), so
// that the tests reach the levels that no known input needs. Defined only where
// VK38IF_EXP10_LEVEL_ENTRY is (the tests' and tools' exp10, never the library's).
VK38IF_INTERNAL double accurate_path_from_level(double x, int first_level, int *levels);

}  // namespace vk38if::props::detail

#endif  // VK38IF_EXP10_PATHS_H
