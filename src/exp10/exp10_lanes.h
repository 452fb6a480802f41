// exp10_lanes.h: the viscosity's powers of ten with exp10's bits, the double path evaluated on
// the two lanes of an SSE2 register (baseline x86-64: no CPU check, no FMA, no state).
//
// Each lane performs double_path_value's operations (exp10.cpp) in the same order, so it rounds
// exactly as the scalar code does; and a correctly rounded result is unique, so where a lane's
// rounding test decides, it gives exp10's bits. exp10 itself computes every lane that the
// double path does not take (outside 2^-60 <= |x| < 307, or 1 <= x <= 22.x, where exp10 looks
// for the exact powers first) or leaves undecided.
//
// Without SSE2 (ARM64), or with VK38IF_PORTABLE_LANES defined (the tests' x86-64 build of that
// path), the portable path below calls exp10 once per power instead: each lane's operations
// are exp10's own, in the same order, so the bits and the flags are the same.
#ifndef VK38IF_EXP10_LANES_H
#define VK38IF_EXP10_LANES_H

#include "../props/fp_rules.h"

// VK38IF_SSE2_LANES: 1 where the powers go two at a time on SSE2 lanes, 0 on the portable path.
#if !defined(VK38IF_PORTABLE_LANES) && (defined(__SSE2__) || defined(_M_X64))
#define VK38IF_SSE2_LANES 1
#else
#define VK38IF_SSE2_LANES 0
#endif

#if VK38IF_SSE2_LANES
#include <emmintrin.h>
#endif

#include <cstdint>

#include "exp10.h"
#include "exp10_paths.h"
#include "exp10_tables.h"
#include "../props/portability.h"

namespace vk38if::props {

#if VK38IF_SSE2_LANES

namespace lanes {

// The double path's constants in both lanes, 16-byte aligned: one load each.
struct alignas(16) Both {
  double lane[2];
};
inline constexpr Both kScaledLog2Of10{
    {exp10_tables::kScaledLog2Of10, exp10_tables::kScaledLog2Of10}};
inline constexpr Both kShifter{{exp10_tables::kShifter, exp10_tables::kShifter}};
inline constexpr Both kStep1{{exp10_tables::kStep1, exp10_tables::kStep1}};
inline constexpr Both kStep2{{exp10_tables::kStep2, exp10_tables::kStep2}};
inline constexpr Both kStep3{{exp10_tables::kStep3, exp10_tables::kStep3}};
inline constexpr Both kC2{{exp10_tables::kC[2], exp10_tables::kC[2]}};
inline constexpr Both kC3{{exp10_tables::kC[3], exp10_tables::kC[3]}};
inline constexpr Both kC4{{exp10_tables::kC[4], exp10_tables::kC[4]}};
inline constexpr Both kC5{{exp10_tables::kC[5], exp10_tables::kC[5]}};
inline constexpr Both kC6{{exp10_tables::kC[6], exp10_tables::kC[6]}};
inline constexpr Both kBound{{detail::kDoublePathBound, detail::kDoublePathBound}};
inline constexpr Both kStandIn{{0.5, 0.5}};

inline __m128d load(const Both &c) { return _mm_load_pd(c.lane); }

// A range test lo <= v < hi on 32-bit lanes as one signed compare: v + shift_to_min(lo)
// (mod 2^32), shift_to_min(lo) = 2^31 - lo, below shifted_limit(lo, hi) = INT32_MIN + (hi - lo).
constexpr int shift_to_min(std::uint32_t lo) { return static_cast<int>(0x80000000u - lo); }
constexpr int shifted_limit(std::uint32_t lo, std::uint32_t hi) {
  return INT32_MIN + static_cast<int>(hi - lo);
}
// The double path's range as twice the high 32 bits h of x (2h drops the sign):
// 2h(2^-60) = 0x78600000, 2h(307) = 0x80E66000.
constexpr auto kTwiceHighFrom = static_cast<std::uint32_t>(detail::kDoublePathFromBits >> 31);
constexpr auto kTwiceHighTo = static_cast<std::uint32_t>(detail::kDoublePathToBits >> 31);

// All ones in each 32-bit lane i whose x_i the double path takes, zeros elsewhere, from the high
// 32 bits h of each x = {x0, x1, x2, x3}, compared as integers so that a NaN raises no flag:
// in the double path's range, and not 1 <= x <= 22.x, where exp10 looks for the exact powers
// 10^1..10^22 first (exp10_paths.h).
VK38IF_ALWAYS_INLINE __m128i taken(__m128d x01, __m128d x23) {
  const __m128i high = _mm_castps_si128(
      _mm_shuffle_ps(_mm_castpd_ps(x01), _mm_castpd_ps(x23), _MM_SHUFFLE(3, 1, 3, 1)));
  const __m128i twice = _mm_slli_epi32(high, 1);
  const __m128i range_offset =
      _mm_add_epi32(twice, _mm_set1_epi32(shift_to_min(kTwiceHighFrom)));
  const __m128i in_range = _mm_cmpgt_epi32(
      _mm_set1_epi32(shifted_limit(kTwiceHighFrom, kTwiceHighTo)), range_offset);
  constexpr std::uint32_t one = detail::kExactPowersFromHigh;
  constexpr std::uint32_t past_22 = detail::kExactPowersToHigh + 1;
  const __m128i one_offset = _mm_add_epi32(high, _mm_set1_epi32(shift_to_min(one)));
  const __m128i one_to_22 =
      _mm_cmpgt_epi32(_mm_set1_epi32(shifted_limit(one, past_22)), one_offset);
  return _mm_andnot_si128(one_to_22, in_range);
}

// The double path on both lanes: each lane's y 2^e rounded, valid where the lane of *decided is
// all ones. Every lane must hold an x that the double path takes.
VK38IF_ALWAYS_INLINE __m128d double_path(__m128d x, __m128d *decided) {
  namespace tb = exp10_tables;
  const __m128d t = _mm_mul_pd(x, load(kScaledLog2Of10));
  const __m128d shifted = _mm_add_pd(t, load(kShifter));
  const __m128d kd = _mm_sub_pd(shifted, load(kShifter));
  const __m128i k_bits = _mm_sub_epi64(_mm_castpd_si128(shifted), _mm_castpd_si128(load(kShifter)));
  const __m128i j = _mm_and_si128(k_bits, _mm_set1_epi64x(255));
  // Each lane's table row {T_hi, T_lo, A_hi, A_lo} (32 bytes): two 16-byte loads per row and
  // four unpacks, fewer operations than eight 8-byte loads into half registers.
  const __m128i offset = _mm_slli_epi64(j, 5);
  const char *table = reinterpret_cast<const char *>(tb::kExp2Ln10);
  const double *row0 = reinterpret_cast<const double *>(table + _mm_cvtsi128_si64(offset));
  const double *row1 = reinterpret_cast<const double *>(
      table + _mm_cvtsi128_si64(_mm_unpackhi_epi64(offset, offset)));
  // The statements below in an order that keeps few values live at once (the compiler mostly
  // keeps it): each operand still reaches each operation as before.
  const __m128d k1 = _mm_mul_pd(kd, load(kStep1));
  const __m128d r1 = _mm_sub_pd(x, k1);
  const __m128d k2 = _mm_mul_pd(kd, load(kStep2));
  const __m128d k3 = _mm_mul_pd(kd, load(kStep3));
  const __m128d kk = _mm_add_pd(k2, k3);
  const __m128d rs = _mm_sub_pd(r1, kk);
  const __m128d head_mask = _mm_castsi128_pd(_mm_set1_epi64x(-(std::int64_t{1} << 26)));
  const __m128d rh = _mm_and_pd(r1, head_mask);
  const __m128d rl = _mm_sub_pd(r1, rh);
  const __m128d r_rest = _mm_sub_pd(rl, kk);
  const __m128d t0 = _mm_loadu_pd(row0);  // {T_hi, T_lo} of lane 0
  const __m128d t1 = _mm_loadu_pd(row1);
  const __m128d a0 = _mm_loadu_pd(row0 + 2);  // {A_hi, A_lo} of lane 0
  const __m128d a1 = _mm_loadu_pd(row1 + 2);
  const __m128d a_hi = _mm_unpacklo_pd(a0, a1);
  const __m128d m = _mm_mul_pd(a_hi, rh);
  const __m128d t_hi = _mm_unpacklo_pd(t0, t1);
  const __m128d s = _mm_add_pd(t_hi, m);
  const __m128d m_part = _mm_sub_pd(s, t_hi);
  const __m128d m_error = _mm_sub_pd(m, m_part);
  const __m128d a_hi_rest = _mm_mul_pd(a_hi, r_rest);
  const __m128d a_lo = _mm_unpackhi_pd(a0, a1);
  const __m128d a_lo_r = _mm_mul_pd(a_lo, rs);
  const __m128d t_lo = _mm_unpackhi_pd(t0, t1);
  const __m128d small_1 = _mm_add_pd(t_lo, m_error);
  const __m128d small_2 = _mm_add_pd(a_hi_rest, a_lo_r);
  const __m128d small = _mm_add_pd(small_1, small_2);
  const __m128d r2 = _mm_mul_pd(rs, rs);
  const __m128d t_r2 = _mm_mul_pd(t_hi, r2);
  const __m128d c3r = _mm_mul_pd(load(kC3), rs);
  const __m128d q0 = _mm_add_pd(load(kC2), c3r);
  const __m128d c5r = _mm_mul_pd(load(kC5), rs);
  const __m128d q1 = _mm_add_pd(load(kC4), c5r);
  const __m128d c6r2 = _mm_mul_pd(load(kC6), r2);
  const __m128d q12 = _mm_add_pd(q1, c6r2);
  const __m128d q12r2 = _mm_mul_pd(q12, r2);
  const __m128d q = _mm_add_pd(q0, q12r2);
  const __m128d tq = _mm_mul_pd(t_r2, q);
  const __m128d lo = _mm_add_pd(tq, small);
  const __m128d bound = _mm_mul_pd(s, load(kBound));
  const __m128d lo_up = _mm_add_pd(lo, bound);
  const __m128d lo_down = _mm_sub_pd(lo, bound);
  const __m128d up = _mm_add_pd(s, lo_up);
  const __m128d down = _mm_add_pd(s, lo_down);
  // k's bits above j's 8 into the exponent field: the same bits as (k - j) << 44.
  const __m128i e_field = _mm_slli_epi64(_mm_srli_epi64(k_bits, 8), 52);
  const __m128d scale =
      _mm_castsi128_pd(_mm_add_epi64(e_field, _mm_set1_epi64x(std::int64_t{1023} << 52)));
  // A quiet compare: no lane holds a NaN here, and none may raise a flag that exp10 would not.
  *decided = _mm_cmpeq_pd(up, down);
  return _mm_mul_pd(up, scale);
}

// x where mask's 64-bit lane is all ones, else a stand-in that the double path takes (10^0.5),
// so that an infinity or a NaN in an unused lane raises no flag.
VK38IF_ALWAYS_INLINE __m128d or_stand_in(__m128d x, __m128i mask) {
  const __m128d m = _mm_castsi128_pd(mask);
  return _mm_or_pd(_mm_and_pd(m, x), _mm_andnot_pd(m, load(kStandIn)));
}

// exp10(x[i]) into y[i] for each i < n whose bit of decided is clear. Out of line, so that the
// common case saves no registers for the calls.
VK38IF_NOINLINE inline void complete(const double *x, double *y, int decided, int n) {
  for (int i = 0; i < n; ++i) {
    if (((decided >> i) & 1) == 0) {
      y[i] = exp10(x[i]);
    }
  }
}

// exp10_lanes for any four x: lanes that the double path does not take compute a stand-in and
// are left to exp10, as are lanes that it leaves undecided. Out of line, so that the common case
// below saves no registers for it and branches past it.
VK38IF_NOINLINE inline void any_four(__m128d x01, __m128d x23, __m128d *y01, __m128d *y23) {
  const __m128i taken_lanes = taken(x01, x23);
  const int taken_bits = _mm_movemask_ps(_mm_castsi128_ps(taken_lanes));
  int decided = 0;
  __m128d p01 = _mm_setzero_pd();
  __m128d p23 = _mm_setzero_pd();
  if (taken_bits != 0) {  // else no lane computes, so none raises a flag of its own
    const __m128d t01 =
        or_stand_in(x01, _mm_shuffle_epi32(taken_lanes, _MM_SHUFFLE(1, 1, 0, 0)));
    const __m128d t23 =
        or_stand_in(x23, _mm_shuffle_epi32(taken_lanes, _MM_SHUFFLE(3, 3, 2, 2)));
    __m128d decided01;
    __m128d decided23;
    p01 = double_path(t01, &decided01);
    p23 = double_path(t23, &decided23);
    decided =
        (_mm_movemask_pd(decided01) | (_mm_movemask_pd(decided23) << 2)) & taken_bits;
  }
  double xs[4];
  double ys[4];
  _mm_storeu_pd(xs, x01);
  _mm_storeu_pd(xs + 2, x23);
  _mm_storeu_pd(ys, p01);
  _mm_storeu_pd(ys + 2, p23);
  complete(xs, ys, decided, 4);
  *y01 = _mm_loadu_pd(ys);
  *y23 = _mm_loadu_pd(ys + 2);
}

}  // namespace lanes

// 10^x for the four x in the lanes of x01 and x23 in the common case, all four lanes taken and
// decided (one mask test for both registers): true, with exp10's bits in *y01 and *y23. False
// in any other case, with *y01 and *y23 unset; the caller then starts again in exp10_lanes,
// which repeats the same operations, so the results and the flags raised are the same.
VK38IF_ALWAYS_INLINE bool exp10_lanes_decided(__m128d x01, __m128d x23, __m128d *y01,
                                              __m128d *y23) {
  const __m128i taken = lanes::taken(x01, x23);
  if (_mm_movemask_ps(_mm_castsi128_ps(taken)) == 15) {
    __m128d decided01;
    __m128d decided23;
    __m128d p01 = lanes::double_path(x01, &decided01);
    __m128d p23 = lanes::double_path(x23, &decided23);
    // The scaled results before the test (on Windows; see portability.h).
    VK38IF_FORM_HERE(p01);
    VK38IF_FORM_HERE(p23);
    if (_mm_movemask_pd(_mm_and_pd(decided01, decided23)) == 3) {
      *y01 = p01;
      *y23 = p23;
      return true;
    }
  }
  return false;
}

// 10^x for the four x in the lanes of x01 and x23, each with exp10's bits, into *y01 and *y23.
// The common case straight through; any other case starts again in lanes::any_four, which
// repeats the same operations on the taken lanes.
VK38IF_ALWAYS_INLINE void exp10_lanes(__m128d x01, __m128d x23, __m128d *y01, __m128d *y23) {
  if (!exp10_lanes_decided(x01, x23, y01, y23)) {
    lanes::any_four(x01, x23, y01, y23);
  }
}

// 10^x0 and 10^x1, each with exp10's bits, into *y0 and *y1: one pair of lanes.
VK38IF_ALWAYS_INLINE void exp10_two(double x0, double x1, double *y0, double *y1) {
  const __m128d x = _mm_unpacklo_pd(_mm_set_sd(x0), _mm_set_sd(x1));
  const __m128i taken = lanes::taken(x, x);
  const int taken_bits = _mm_movemask_ps(_mm_castsi128_ps(taken)) & 3;
  int decided = 0;
  __m128d p = _mm_setzero_pd();
  if (taken_bits != 0) {  // else no lane computes, so none raises a flag of its own
    const __m128d t = lanes::or_stand_in(x, _mm_shuffle_epi32(taken, _MM_SHUFFLE(1, 1, 0, 0)));
    __m128d decided_lanes;
    p = lanes::double_path(t, &decided_lanes);
    decided = _mm_movemask_pd(decided_lanes) & taken_bits;
  }
  double ys[2];
  _mm_storeu_pd(ys, p);
  if (decided != 3) {
    const double xs[2] = {x0, x1};
    lanes::complete(xs, ys, decided, 2);
  }
  *y0 = ys[0];
  *y1 = ys[1];
}

// exp10(x[i]) into y[i] for i < 4, on the lanes of exp10_lanes (for the tests).
inline void exp10_four(const double *x, double *y) {
  __m128d y01;
  __m128d y23;
  exp10_lanes(_mm_loadu_pd(x), _mm_loadu_pd(x + 2), &y01, &y23);
  _mm_storeu_pd(y, y01);
  _mm_storeu_pd(y + 2, y23);
}

#else  // the portable path: one exp10 call per power, x0's first

VK38IF_ALWAYS_INLINE void exp10_two(double x0, double x1, double *y0, double *y1) {
  const double first = exp10(x0);
  const double second = exp10(x1);
  *y0 = first;
  *y1 = second;
}

inline void exp10_four(const double *x, double *y) {
  for (int i = 0; i < 4; ++i) {
    y[i] = exp10(x[i]);
  }
}

#endif  // VK38IF_SSE2_LANES

}  // namespace vk38if::props

#endif  // VK38IF_EXP10_LANES_H
