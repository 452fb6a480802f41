// odd_even_sum.h: the fixed summation order of the molar mass and the viscosity.
#ifndef VK38IF_PROPS_ODD_EVEN_SUM_H
#define VK38IF_PROPS_ODD_EVEN_SUM_H

#include <cstdint>

#include "fp_rules.h"
#include "portability.h"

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

// sum of mu(i) * z(i) for four components, in the odd/even order of odd_even_sum written out
// for n = 4 (the viscosity's routine and the array library's lanes). z element by element: a host's z was stored so, and a 16-byte load of two
// elements would wait for both stores to retire.
VK38IF_ALWAYS_INLINE double weighted_sum4(double mu1, double mu2, double mu3, double mu4,
                                          const double *z) {
  const double t1 = mu1 * z[0];
  const double t2 = mu2 * z[1];
  const double t3 = mu3 * z[2];
  const double t4 = mu4 * z[3];
  // The running sums start from +0.0, as in odd_even_sum: -0.0 terms then sum to +0.0.
  double s_odd = 0.0;
  double s_even = 0.0;
  s_odd = s_odd + t1;
  s_even = s_even + t2;
  s_odd = s_odd + t3;
  s_even = s_even + t4;
  const double s = s_odd + s_even;
  return s;
}

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_ODD_EVEN_SUM_H
