// viscosity_with_pow.h: the mixture viscosity that the library must return when its pow is a
// given function. Everything around the powers is fixed IEEE-754 double arithmetic, written here
// from the formula alone (not from the library's sources): e(i) = (1/T - 1/VISB(i)) * VISA(i),
// t(i) = pow(10, e(i)) * z(i), the odd components and the even ones summed apart and then
// added, an odd last one after them, times 0.001. Only pow's last bits vary between C runtimes.
// VISA, VISB and 0.001 are the reference model's (model_constants.h, generated from it).
//
// Every consumer compiles this with -ffp-contract=off (vk38if::host sets it): a fused
// multiply-add of t(i) into its sum would change the last bit.
#ifndef VK38IF_TOOLS_VISCOSITY_WITH_POW_H
#define VK38IF_TOOLS_VISCOSITY_WITH_POW_H

#include <algorithm>
#include <cstdint>

#include "double_bits.h"
#include "find_crt_pow.h"
#include "model_constants.h"

namespace vk38if::host {

// Components a count evaluates: none for NC <= 0, at most four.
inline int viscosity_components(std::int64_t nc) {
  return static_cast<int>(std::clamp<std::int64_t>(nc, 0, 4));
}

// The exponents e(0..n-1) at temperature t for n = viscosity_components(nc); returns n. No pow.
inline int viscosity_exponents(double t, std::int64_t nc, double (&e)[4]) {
  const int n = viscosity_components(nc);
  if (n == 0) return 0;
  const double r = 1.0 / t;
  for (int i = 0; i < n; ++i) {
    const double q = 1.0 / from_bits(model::kVISB[i]);  // correctly rounded, as the routine's
    const double d = r - q;
    e[i] = d * from_bits(model::kVISA[i]);
  }
  return n;
}

// 0.001 * the paired sum of mu(i) * z(i) over the n components evaluated (+0 for n = 0).
inline double viscosity_from_powers(int n, const double *mu, const double *z) {
  double t[4];
  for (int i = 0; i < n; ++i) t[i] = mu[i] * z[i];
  const int pairs = n / 2;
  double s = 0.0;
  if (pairs >= 1) {
    double odd = 0.0;   // components 1, 3
    double even = 0.0;  // components 2, 4
    for (int k = 0; k < pairs; ++k) {
      odd = odd + t[2 * k];
      even = even + t[2 * k + 1];
    }
    s = odd + even;
  }
  if (n % 2 == 1) s = s + t[n - 1];
  return s * from_bits(model::kFactor[0]);  // mPa s -> Pa s
}

// The viscosity of a call (T, NC, z) when every power comes from pow_function(10, e(i)).
inline double viscosity_with_pow(PowFunction pow_function, double t, std::int64_t nc,
                                 const double *z) {
  double e[4];
  double mu[4];
  const int n = viscosity_exponents(t, nc, e);
  for (int i = 0; i < n; ++i) mu[i] = pow_function(10.0, e[i]);
  return viscosity_from_powers(n, mu, z);
}

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_VISCOSITY_WITH_POW_H
