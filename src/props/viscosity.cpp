// viscosity.cpp: mixture viscosity, 0.001 * sum of z(i) * 10^(VISA(i) * (1/T - 1/VISB(i))), Pa s.
#include "constants.h"
#include "fp_rules.h"
#include "odd_even_sum.h"
#include "portability.h"
#include "power_of_ten.h"
#include "property_steps.h"

namespace vk38if::props {

namespace {

// sum of mu(i) * z(i) for four components, in the odd/even order of odd_even_sum written out
// for n = 4. z element by element: a host's z was stored so, and a 16-byte load of two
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

#if defined(VK38IF_POW10_EXACT)
// The four exponents two at a time on the lanes of SSE2 registers (components 1 and 2 in one,
// 3 and 4 in the other), each lane with the steps of the crt build below in the same order, so
// the same bits.
VK38IF_ALWAYS_INLINE void exponents4(double t, __m128d *e12, __m128d *e34) {
  const double r = 1.0 / t;  // a true division, formed once per call
  const __m128d rr = _mm_set1_pd(r);
  // The difference first, then the product: VISA*r - VISA/VISB differs in the last bit.
  const __m128d d12 = _mm_sub_pd(rr, _mm_loadu_pd(kVisBReciprocal));
  const __m128d d34 = _mm_sub_pd(rr, _mm_loadu_pd(kVisBReciprocal + 2));
  *e12 = _mm_mul_pd(d12, _mm_loadu_pd(kVisA));
  *e34 = _mm_mul_pd(d34, _mm_loadu_pd(kVisA + 2));
}

// The products and sums of the four powers (mPa s) as in the crt build.
VK38IF_ALWAYS_INLINE double weighted_lanes(__m128d mu12, __m128d mu34, const double *z) {
  const double mu1 = _mm_cvtsd_f64(mu12);
  const double mu2 = _mm_cvtsd_f64(_mm_unpackhi_pd(mu12, mu12));
  const double mu3 = _mm_cvtsd_f64(mu34);
  const double mu4 = _mm_cvtsd_f64(_mm_unpackhi_pd(mu34, mu34));
  return weighted_sum4(mu1, mu2, mu3, mu4, z);
}

// All four components, any case.
double viscosity_sum4(double t, const double *z) {
  __m128d e12;
  __m128d e34;
  exponents4(t, &e12, &e34);
  // 10^e itself, never exp(e * ln 10), which differs in the last bit for ordinary exponents.
  __m128d mu12;  // mPa s
  __m128d mu34;
  exp10_lanes(e12, e34, &mu12, &mu34);
  return weighted_lanes(mu12, mu34, z);
}
#else
// All four components, straight through: the four exponents are formed from one 1/T before the
// first pow, so that nothing but the exponents and the mole fractions waits across the calls,
// and the sum is the odd/even order of odd_even_sum written out for n = 4.
double viscosity_sum4(double t, const double *z) {
  const double r = 1.0 / t;  // a true division, formed once per call
  // The difference first, then the product: VISA*r - VISA/VISB differs in the last bit.
  const double d1 = r - kVisBReciprocal[0];
  const double d2 = r - kVisBReciprocal[1];
  const double d3 = r - kVisBReciprocal[2];
  const double d4 = r - kVisBReciprocal[3];
  const double e1 = d1 * kVisA[0];
  const double e2 = d2 * kVisA[1];
  const double e3 = d3 * kVisA[2];
  const double e4 = d4 * kVisA[3];
  // 10^e itself, never exp(e * ln 10), which differs in the last bit for ordinary exponents.
  const double mu1 = power_of_ten(e1);  // mPa s
  const double mu2 = power_of_ten(e2);
  const double mu3 = power_of_ten(e3);
  const double mu4 = power_of_ten(e4);
  return weighted_sum4(mu1, mu2, mu3, mu4, z);
}

#endif

// One to three components: the same steps, component by component. Out of line, so that the
// four-component path saves only the registers it needs itself (3 instead of 6 on Linux, and
// 3 general and 5 vector registers instead of 8 and 5 on Windows).
VK38IF_NOINLINE double viscosity_sum(double t, const double *z, std::int64_t n) {
  const double r = 1.0 / t;  // a true division, formed once per call
  double e[3];
  for (std::int64_t i = 0; i < n; ++i) {
    const double q = kVisBReciprocal[i];
    const double d = r - q;
    e[i] = d * kVisA[i];
  }
  // The first two powers as a pair, a third alone.
  double mu[3];
  std::int64_t done = 0;
  if (n >= 2) {
    const TwoPowers mu01 = power_of_ten_two(e[0], e[1]);  // mPa s
    mu[0] = mu01.first;
    mu[1] = mu01.second;
    done = 2;
  }
  for (std::int64_t i = done; i < n; ++i) {
    mu[i] = power_of_ten(e[i]);
  }
  double terms[4];
  for (std::int64_t i = 0; i < n; ++i) {
    terms[i] = mu[i] * z[i];
  }
  return odd_even_sum(terms, n);
}

// The viscosity for any count.
#if defined(VK38IF_POW10_EXACT)
VK38IF_NOINLINE
#else
VK38IF_ALWAYS_INLINE
#endif
void viscosity_any(const double *temperature, const double *z, const std::int64_t *count,
                   double *out, std::int64_t *status) {
  const std::int64_t nc = *count;
  double s = 0.0;  // a zero or negative count reads nothing and calls no pow
  if (nc >= kComponents) {  // a larger count is taken as four
    s = viscosity_sum4(*temperature, z);
  } else if (nc >= 1) {
    s = viscosity_sum(*temperature, z, nc);
  }
  const double v = s * kMilli;  // mPa s -> Pa s
  *out = v;
  *status = 1;
}

}  // namespace

void viscosity(const double *temperature, const double *z, const std::int64_t *count,
               double *out, std::int64_t *status) {
#if defined(VK38IF_POW10_EXACT) && !defined(_WIN32)
  // Four components with every power decided on the lanes, straight through and with no
  // registers to save; any other case starts again in viscosity_any (a tail call), which
  // repeats the same operations, so the same bits and flags. Not on Windows, where the
  // routine saves xmm6 to xmm15 either way and this measured 7 % slower in latency.
  if (*count >= kComponents) {  // a larger count is taken as four
    __m128d e12;
    __m128d e34;
    exponents4(*temperature, &e12, &e34);
    __m128d mu12;  // mPa s
    __m128d mu34;
    if (exp10_lanes_decided(e12, e34, &mu12, &mu34)) {
      const double s = weighted_lanes(mu12, mu34, z);
      const double v = s * kMilli;  // mPa s -> Pa s
      *out = v;
      *status = 1;
      return;
    }
  }
#endif
  viscosity_any(temperature, z, count, out, status);
}

}  // namespace vk38if::props
