// viscosity_exact.cpp: mixture viscosity, 0.001 * sum of z(i) * 10^(VISA(i) * (1/T - 1/VISB(i))),
// Pa s, with the library's own correctly rounded 10^x (VK38IF_POW10=exact), which gives the same
// bits on every platform and imports nothing.
#include "fp_rules.h"

#include "../exp10/exp10_lanes.h"
#include "viscosity_common.h"

namespace vk38if::props {

namespace {

inline double power_of_ten(double e) { return exp10(e); }

// The double path on one pair of SSE2 lanes (exp10_lanes.h), or two exp10 calls on the portable
// path.
inline TwoPowers power_of_ten_two(double e0, double e1) {
  TwoPowers mu;
  exp10_two(e0, e1, &mu.first, &mu.second);
  return mu;
}

#if VK38IF_SSE2_LANES

// The four exponents two at a time on the lanes of SSE2 registers (components 1 and 2 in one,
// 3 and 4 in the other), each lane with the steps of the crt build in the same order, so the
// same bits.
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
  __m128d mu12;  // mPa s
  __m128d mu34;
  exp10_lanes(e12, e34, &mu12, &mu34);
  return weighted_lanes(mu12, mu34, z);
}

#else  // the portable path: the crt build's steps, with exp10 for pow

double viscosity_sum4(double t, const double *z) { return viscosity_sum4_one_by_one(t, z); }

#endif  // VK38IF_SSE2_LANES

// The viscosity for any count, out of line: the common case below tail-calls it.
VK38IF_NOINLINE void viscosity_any(const double *temperature, const double *z,
                                   const std::int64_t *count, double *out, std::int64_t *status) {
  viscosity_for_count(temperature, z, count, out, status);
}

}  // namespace

void viscosity(const double *temperature, const double *z, const std::int64_t *count,
               double *out, std::int64_t *status) {
#if VK38IF_SSE2_LANES && !defined(_WIN32)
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
