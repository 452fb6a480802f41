// odd_even_sum.h: the fixed summation order of the molar mass and the viscosity.
#ifndef VK38IF_PROPS_ODD_EVEN_SUM_H
#define VK38IF_PROPS_ODD_EVEN_SUM_H

#include <cstdint>

#include "fp_rules.h"

namespace vk38if::props {

// Sums t[0..n-1], 1 <= n <= 4, as two running sums, odd- and even-numbered components apart,
// then joined, with a lone last term added after: n = 4 gives (t1 + t3) + (t2 + t4), not the
// left-to-right sum, which differs in the last bit for ordinary compositions.
inline double odd_even_sum(const double *t, std::int64_t n) {
  const std::int64_t pairs = n / 2;
  double s = 0.0;
  if (pairs >= 1) {
    double s_odd = 0.0;
    double s_even = 0.0;
    for (std::int64_t k = 0; k < pairs; ++k) {
      s_odd = s_odd + t[2 * k];
      s_even = s_even + t[2 * k + 1];
    }
    s = s_odd + s_even;
  }
  if (n % 2 != 0) {
    s = s + t[n - 1];
  }
  return s;
}

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_ODD_EVEN_SUM_H
