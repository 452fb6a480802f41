// viscosity_lanes.cpp: the exact variant's viscosity with states on SIMD lanes (see
// viscosity_lanes.h): SSE2, two states a register, on every x86-64 processor; AVX2, four, where
// the processor has it, in functions compiled for AVX2 alone (no FMA). Each of the four
// components has a register of its own, lane i holding state i's value, and every register
// operation is the routine's scalar operation on each lane.
#include "../props/fp_rules.h"

#include "viscosity_lanes.h"

#include <cpuid.h>
#include <immintrin.h>

#include "../exp10/exp10_lanes.h"
#include "../exp10/exp10_lanes_avx2.h"
#include "../props/constants.h"
#include "../props/odd_even_sum.h"

namespace vk38if::arrays {

namespace {

using props::kMilli;
using props::kVisA;
using props::kVisBReciprocal;

constexpr int kComponents = 4;

// The viscosity from a state's four powers mu (mPa s) and its mole fractions: the routine's
// products, its odd/even sum from +0.0 (so that -0.0 terms sum to +0.0) and its scaling.
double weighted_viscosity(const double *mu, const double *z) {
  return props::weighted_sum4(mu[0], mu[1], mu[2], mu[3], z) * kMilli;
}

// A block whose lanes are not all decided: the decided states (bit i of decided: lane i) from
// their powers one by one, with the same operations as on the lanes; returns the others, and
// those whose viscosity is a NaN (see stored_unless_nan).
std::uint64_t finish_block(const ViscosityStates &s, std::int64_t k, const double (*mu)[4],
                           int lanes, int decided, double *out) {
  std::uint64_t left = 0;
  for (int i = 0; i < lanes; ++i) {
    if (((decided >> i) & 1) != 0) {
      const double state_mu[kComponents] = {mu[0][i], mu[1][i], mu[2][i], mu[3][i]};
      const double v = weighted_viscosity(state_mu, s.z + (k + i) * s.z_stride);
      if (v == v) {  // a quiet compare: a NaN raises no flag, and is left to the routine
        out[k + i] = v;
        continue;
      }
    }
    left |= std::uint64_t{1} << i;
  }
  return left;
}

// A block's viscosities into out[k..], except those that are NaN, which it returns (bit i: lane
// i) for the routine: a NaN's sign and payload are those of the first operand of the sum that
// has two NaNs (a NaN mole fraction of each sign, say), and which operand comes first is the
// compiler's choice, the routine's own as well as the lanes'.
std::uint64_t stored_unless_nan(const double *v, int lanes, int nan_lanes, std::int64_t k,
                                double *out) {
  for (int i = 0; i < lanes; ++i) {
    if (((nan_lanes >> i) & 1) == 0) out[k + i] = v[i];
  }
  return static_cast<std::uint64_t>(nan_lanes);
}

// ---- SSE2: two states a register ----

__m128d temperatures2(const ViscosityStates &s, std::int64_t k) {
  if (s.t_stride == 1) return _mm_loadu_pd(s.t + k);
  return _mm_set_pd(s.t[(k + 1) * s.t_stride], s.t[k * s.t_stride]);
}

__m128d fractions2(const ViscosityStates &s, std::int64_t k, int i) {
  return _mm_set_pd(s.z[(k + 1) * s.z_stride + i], s.z[k * s.z_stride + i]);
}

// States k and k + 1: the states left to the routine, bits 0 and 1.
VK38IF_ALWAYS_INLINE std::uint64_t block2(const ViscosityStates &s, std::int64_t k,
                                          double *out) {
  namespace lanes = props::lanes;
  const __m128d r = _mm_div_pd(_mm_set1_pd(1.0), temperatures2(s, k));  // 1/T, a true division
  __m128d e[kComponents];
  __m128i taken[kComponents];
  __m128i all_taken = _mm_set1_epi32(-1);
  for (int i = 0; i < kComponents; ++i) {
    // The difference first, then the product, as the routine forms them.
    const __m128d d = _mm_sub_pd(r, _mm_set1_pd(kVisBReciprocal[i]));
    e[i] = _mm_mul_pd(d, _mm_set1_pd(kVisA[i]));
    // lanes::taken's verdicts for lanes 0 and 1 widened to 64 bits.
    taken[i] = _mm_shuffle_epi32(lanes::taken(e[i], e[i]), _MM_SHUFFLE(1, 1, 0, 0));
    all_taken = _mm_and_si128(all_taken, taken[i]);
  }
  const int taken_states = _mm_movemask_pd(_mm_castsi128_pd(all_taken));
  if (taken_states == 0) return 3;  // nothing to compute: no lane raises a flag of its own
  __m128d mu[kComponents];  // mPa s
  __m128d all_decided = _mm_castsi128_pd(all_taken);
  for (int i = 0; i < kComponents; ++i) {
    // A lane the double path does not take computes 10^0.5 instead, raising no flag of its own.
    const __m128d x = taken_states == 3 ? e[i] : lanes::or_stand_in(e[i], taken[i]);
    __m128d decided;
    mu[i] = lanes::double_path(x, &decided);
    all_decided = _mm_and_pd(all_decided, decided);
  }
  const int decided_states = _mm_movemask_pd(all_decided);
  if (decided_states != 3) {
    double mu_lanes[kComponents][4];
    for (int i = 0; i < kComponents; ++i) _mm_storeu_pd(mu_lanes[i], mu[i]);
    return finish_block(s, k, mu_lanes, 2, decided_states, out);
  }
  const __m128d zero = _mm_setzero_pd();
  __m128d terms[kComponents];
  for (int i = 0; i < kComponents; ++i) {
    const __m128d z = s.z_stride == 0 ? _mm_set1_pd(s.z[i]) : fractions2(s, k, i);
    terms[i] = _mm_mul_pd(mu[i], z);
  }
  __m128d s_odd = _mm_add_pd(zero, terms[0]);
  __m128d s_even = _mm_add_pd(zero, terms[1]);
  s_odd = _mm_add_pd(s_odd, terms[2]);
  s_even = _mm_add_pd(s_even, terms[3]);
  const __m128d sum = _mm_add_pd(s_odd, s_even);
  const __m128d v = _mm_mul_pd(sum, _mm_set1_pd(kMilli));
  const int nan_states = _mm_movemask_pd(_mm_cmpunord_pd(v, v));  // quiet
  if (nan_states != 0) {
    double values[2];
    _mm_storeu_pd(values, v);
    return stored_unless_nan(values, 2, nan_states, k, out);
  }
  _mm_storeu_pd(out + k, v);
  return 0;
}

std::uint64_t chunk_sse2(const ViscosityStates &s, std::int64_t first, int count, double *out) {
  std::uint64_t left = 0;
  int i = 0;
  for (; i + 2 <= count; i += 2) left |= block2(s, first + i, out) << i;
  for (; i < count; ++i) left |= std::uint64_t{1} << i;
  return left;
}

// ---- AVX2: four states a register ----

#define VK38IF_AVX2 __attribute__((target("avx2")))

VK38IF_AVX2_INLINE __m256d temperatures4(const ViscosityStates &s, std::int64_t k) {
  if (s.t_stride == 1) return _mm256_loadu_pd(s.t + k);
  const std::int64_t st = s.t_stride;
  return _mm256_set_pd(s.t[(k + 3) * st], s.t[(k + 2) * st], s.t[(k + 1) * st], s.t[k * st]);
}

VK38IF_AVX2_INLINE __m256d fractions4(const ViscosityStates &s, std::int64_t k, int i) {
  const std::int64_t sz = s.z_stride;
  return _mm256_set_pd(s.z[(k + 3) * sz + i], s.z[(k + 2) * sz + i], s.z[(k + 1) * sz + i],
                       s.z[k * sz + i]);
}

// States k .. k + 3: the states left to the routine, bits 0 to 3.
VK38IF_AVX2_INLINE std::uint64_t block4(const ViscosityStates &s, std::int64_t k, double *out) {
  namespace lanes = props::lanes_avx2;
  const __m256d r = _mm256_div_pd(_mm256_set1_pd(1.0), temperatures4(s, k));
  __m256d e[kComponents];
  __m256i taken[kComponents];
  __m256i all_taken = _mm256_set1_epi32(-1);
  for (int i = 0; i < kComponents; ++i) {
    const __m256d d = _mm256_sub_pd(r, _mm256_set1_pd(kVisBReciprocal[i]));
    e[i] = _mm256_mul_pd(d, _mm256_set1_pd(kVisA[i]));
    taken[i] = lanes::taken(e[i]);
    all_taken = _mm256_and_si256(all_taken, taken[i]);
  }
  const int taken_states = _mm256_movemask_pd(_mm256_castsi256_pd(all_taken));
  if (taken_states == 0) return 15;
  __m256d mu[kComponents];
  __m256d all_decided = _mm256_castsi256_pd(all_taken);
  for (int i = 0; i < kComponents; ++i) {
    const __m256d x = taken_states == 15 ? e[i] : lanes::or_stand_in(e[i], taken[i]);
    __m256d decided;
    mu[i] = lanes::double_path(x, &decided);
    all_decided = _mm256_and_pd(all_decided, decided);
  }
  const int decided_states = _mm256_movemask_pd(all_decided);
  if (decided_states != 15) {
    double mu_lanes[kComponents][4];
    for (int i = 0; i < kComponents; ++i) _mm256_storeu_pd(mu_lanes[i], mu[i]);
    return finish_block(s, k, mu_lanes, 4, decided_states, out);
  }
  const __m256d zero = _mm256_setzero_pd();
  __m256d terms[kComponents];
  for (int i = 0; i < kComponents; ++i) {
    const __m256d z = s.z_stride == 0 ? _mm256_set1_pd(s.z[i]) : fractions4(s, k, i);
    terms[i] = _mm256_mul_pd(mu[i], z);
  }
  __m256d s_odd = _mm256_add_pd(zero, terms[0]);
  __m256d s_even = _mm256_add_pd(zero, terms[1]);
  s_odd = _mm256_add_pd(s_odd, terms[2]);
  s_even = _mm256_add_pd(s_even, terms[3]);
  const __m256d sum = _mm256_add_pd(s_odd, s_even);
  const __m256d v = _mm256_mul_pd(sum, _mm256_set1_pd(kMilli));
  const int nan_states = _mm256_movemask_pd(_mm256_cmp_pd(v, v, _CMP_UNORD_Q));
  if (nan_states != 0) {
    double values[4];
    _mm256_storeu_pd(values, v);
    return stored_unless_nan(values, 4, nan_states, k, out);
  }
  _mm256_storeu_pd(out + k, v);
  return 0;
}

VK38IF_AVX2 std::uint64_t chunk_avx2(const ViscosityStates &s, std::int64_t first, int count,
                                     double *out) {
  std::uint64_t left = 0;
  int i = 0;
  for (; i + 4 <= count; i += 4) left |= block4(s, first + i, out) << i;
  for (; i < count; ++i) left |= std::uint64_t{1} << i;
  _mm256_zeroupper();  // no AVX-SSE transition penalty in the caller's SSE code
  return left;
}

// Whether the processor has AVX2 and the system saves the YMM registers (XCR0 bits 1 and 2).
// Two cpuid instructions: a processor with AVX and XSAVE has leaf 7 (XSAVE's own is 13), and
// under a hypervisor each one costs about a microsecond.
bool avx2_usable() {
#if defined(VK38IF_ARRAYS_SSE2_ONLY)
  return false;
#else
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid(1, a, b, c, d);
  constexpr unsigned kOsXsave = 1u << 27, kAvx = 1u << 28;
  if ((c & kOsXsave) == 0 || (c & kAvx) == 0) return false;
  unsigned xcr0_low = 0, xcr0_high = 0;
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & 6u) != 6u) return false;
  __cpuid_count(7, 0, a, b, c, d);
  constexpr unsigned kAvx2 = 1u << 5;
  return (b & kAvx2) != 0;
#endif
}

}  // namespace

ViscosityChunk viscosity_chunk(std::int64_t n) {
  return n >= kAvx2From && avx2_usable() ? chunk_avx2 : chunk_sse2;
}

}  // namespace vk38if::arrays
