// exp10_lanes_avx2.h: exp10's double path on the four lanes of an AVX2 register, for callers
// that have checked at run time that the processor and the system support AVX2 (cpuid and
// xgetbv). Every function is compiled for AVX2 alone (target("avx2"): no FMA), so nothing here
// runs on a processor without it unless its caller does; the including file compiles with the
// library's settings, so nothing is contracted either.
//
// Each lane performs double_path_value's operations (exp10.cpp) in the same order, as the SSE2
// lanes of exp10_lanes.h do; where a lane's rounding test decides, it gives exp10's bits.
#ifndef VK38IF_EXP10_LANES_AVX2_H
#define VK38IF_EXP10_LANES_AVX2_H

#include <immintrin.h>

#include <cstdint>

#include "exp10_lanes.h"
#include "exp10_paths.h"
#include "exp10_tables.h"

// Inlined into its caller, which must itself be compiled for AVX2.
#define VK38IF_AVX2_INLINE inline __attribute__((always_inline, target("avx2")))

namespace vk38if::props::lanes_avx2 {

// All ones in each 64-bit lane whose x the double path takes, zeros elsewhere: the test of
// lanes::taken on the high 32 bits of each x (the odd 32-bit elements; the even ones compute
// nothing that is kept), compared as integers so that a NaN raises no flag.
VK38IF_AVX2_INLINE __m256i taken(__m256d x) {
  constexpr int range_shift = lanes::shift_to_min(lanes::kTwiceHighFrom);
  constexpr int range_limit = lanes::shifted_limit(lanes::kTwiceHighFrom, lanes::kTwiceHighTo);
  constexpr std::uint32_t one = detail::kExactPowersFromHigh;
  constexpr std::uint32_t past_22 = detail::kExactPowersToHigh + 1;
  constexpr int one_shift = lanes::shift_to_min(one);
  constexpr int one_limit = lanes::shifted_limit(one, past_22);
  const __m256i high = _mm256_castpd_si256(x);
  const __m256i twice = _mm256_slli_epi32(high, 1);
  const __m256i range_offset = _mm256_add_epi32(twice, _mm256_set1_epi32(range_shift));
  const __m256i in_range = _mm256_cmpgt_epi32(_mm256_set1_epi32(range_limit), range_offset);
  const __m256i one_offset = _mm256_add_epi32(high, _mm256_set1_epi32(one_shift));
  const __m256i one_to_22 = _mm256_cmpgt_epi32(_mm256_set1_epi32(one_limit), one_offset);
  const __m256i verdict = _mm256_andnot_si256(one_to_22, in_range);
  return _mm256_shuffle_epi32(verdict, _MM_SHUFFLE(3, 3, 1, 1));
}

// x where mask's lane is all ones, else a stand-in that the double path takes (10^0.5), so
// that an infinity or a NaN in an unused lane raises no flag.
VK38IF_AVX2_INLINE __m256d or_stand_in(__m256d x, __m256i mask) {
  return _mm256_blendv_pd(_mm256_set1_pd(0.5), x, _mm256_castsi256_pd(mask));
}

// The double path on four lanes: each lane's y 2^e rounded, valid where the lane of *decided
// is all ones. Every lane must hold an x that the double path takes.
VK38IF_AVX2_INLINE __m256d double_path(__m256d x, __m256d *decided) {
  namespace tb = exp10_tables;
  const __m256d shifter = _mm256_set1_pd(tb::kShifter);
  const __m256d t = _mm256_mul_pd(x, _mm256_set1_pd(tb::kScaledLog2Of10));
  const __m256d shifted = _mm256_add_pd(t, shifter);
  const __m256d kd = _mm256_sub_pd(shifted, shifter);
  const __m256i k_bits =
      _mm256_sub_epi64(_mm256_castpd_si256(shifted), _mm256_castpd_si256(shifter));
  const __m256i j = _mm256_and_si256(k_bits, _mm256_set1_epi64x(255));
  // Each lane's table row {T_hi, T_lo, A_hi, A_lo} in one 32-byte load, then transposed.
  alignas(32) std::int64_t offset[4];
  _mm256_store_si256(reinterpret_cast<__m256i *>(offset), _mm256_slli_epi64(j, 5));
  const char *table = reinterpret_cast<const char *>(tb::kExp2Ln10);
  const __m256d row0 = _mm256_loadu_pd(reinterpret_cast<const double *>(table + offset[0]));
  const __m256d row1 = _mm256_loadu_pd(reinterpret_cast<const double *>(table + offset[1]));
  const __m256d row2 = _mm256_loadu_pd(reinterpret_cast<const double *>(table + offset[2]));
  const __m256d row3 = _mm256_loadu_pd(reinterpret_cast<const double *>(table + offset[3]));
  const __m256d his01 = _mm256_unpacklo_pd(row0, row1);  // T_hi0 T_hi1 A_hi0 A_hi1
  const __m256d los01 = _mm256_unpackhi_pd(row0, row1);  // T_lo0 T_lo1 A_lo0 A_lo1
  const __m256d his23 = _mm256_unpacklo_pd(row2, row3);
  const __m256d los23 = _mm256_unpackhi_pd(row2, row3);
  const __m256d t_hi = _mm256_permute2f128_pd(his01, his23, 0x20);
  const __m256d a_hi = _mm256_permute2f128_pd(his01, his23, 0x31);
  const __m256d t_lo = _mm256_permute2f128_pd(los01, los23, 0x20);
  const __m256d a_lo = _mm256_permute2f128_pd(los01, los23, 0x31);
  const __m256d k1 = _mm256_mul_pd(kd, _mm256_set1_pd(tb::kStep1));
  const __m256d r1 = _mm256_sub_pd(x, k1);
  const __m256d k2 = _mm256_mul_pd(kd, _mm256_set1_pd(tb::kStep2));
  const __m256d k3 = _mm256_mul_pd(kd, _mm256_set1_pd(tb::kStep3));
  const __m256d kk = _mm256_add_pd(k2, k3);
  const __m256d rs = _mm256_sub_pd(r1, kk);
  const __m256d head_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(-(std::int64_t{1} << 26)));
  const __m256d rh = _mm256_and_pd(r1, head_mask);
  const __m256d rl = _mm256_sub_pd(r1, rh);
  const __m256d r_rest = _mm256_sub_pd(rl, kk);
  const __m256d m = _mm256_mul_pd(a_hi, rh);
  const __m256d s = _mm256_add_pd(t_hi, m);
  const __m256d m_part = _mm256_sub_pd(s, t_hi);
  const __m256d m_error = _mm256_sub_pd(m, m_part);
  const __m256d a_hi_rest = _mm256_mul_pd(a_hi, r_rest);
  const __m256d a_lo_r = _mm256_mul_pd(a_lo, rs);
  const __m256d small_1 = _mm256_add_pd(t_lo, m_error);
  const __m256d small_2 = _mm256_add_pd(a_hi_rest, a_lo_r);
  const __m256d small = _mm256_add_pd(small_1, small_2);
  const __m256d r2 = _mm256_mul_pd(rs, rs);
  const __m256d t_r2 = _mm256_mul_pd(t_hi, r2);
  const __m256d c3r = _mm256_mul_pd(_mm256_set1_pd(tb::kC[3]), rs);
  const __m256d q0 = _mm256_add_pd(_mm256_set1_pd(tb::kC[2]), c3r);
  const __m256d c5r = _mm256_mul_pd(_mm256_set1_pd(tb::kC[5]), rs);
  const __m256d q1 = _mm256_add_pd(_mm256_set1_pd(tb::kC[4]), c5r);
  const __m256d c6r2 = _mm256_mul_pd(_mm256_set1_pd(tb::kC[6]), r2);
  const __m256d q12 = _mm256_add_pd(q1, c6r2);
  const __m256d q12r2 = _mm256_mul_pd(q12, r2);
  const __m256d q = _mm256_add_pd(q0, q12r2);
  const __m256d tq = _mm256_mul_pd(t_r2, q);
  const __m256d lo = _mm256_add_pd(tq, small);
  const __m256d bound = _mm256_mul_pd(s, _mm256_set1_pd(detail::kDoublePathBound));
  const __m256d lo_up = _mm256_add_pd(lo, bound);
  const __m256d lo_down = _mm256_sub_pd(lo, bound);
  const __m256d up = _mm256_add_pd(s, lo_up);
  const __m256d down = _mm256_add_pd(s, lo_down);
  // k's bits above j's 8 into the exponent field: the same bits as (k - j) << 44.
  const __m256i e_field = _mm256_slli_epi64(_mm256_srli_epi64(k_bits, 8), 52);
  const __m256d scale = _mm256_castsi256_pd(
      _mm256_add_epi64(e_field, _mm256_set1_epi64x(std::int64_t{1023} << 52)));
  // A quiet compare: no lane holds a NaN here, and none may raise a flag that exp10 would not.
  *decided = _mm256_cmp_pd(up, down, _CMP_EQ_OQ);
  return _mm256_mul_pd(up, scale);
}

}  // namespace vk38if::props::lanes_avx2

#endif  // VK38IF_EXP10_LANES_AVX2_H
