// exp10.cpp: 10^x correctly rounded to nearest for every double x, without FMA and without
// libm, so every build and every platform gives the same bits.
//
// Three paths, each with a proven error bound and a rounding test; the first that decides gives
// the result.
// 1. Double path (2^-60 <= |x| < 307, all but about 1 call in 15,000): IEEE-754 double
//    operations only, every product that must be exact made exact by its operands' bit counts
//    (no FMA, no Dekker splitting). 10^x = 2^e T 10^r, k = 256 e + j nearest to 256 x log2(10),
//    T = 2^(j/256) from a table, r = x - k log10(2)/256 by Cody and Waite's reduction,
//    10^r = 1 + r ln 10 + Q(r) with the linear term in double-double and Q (degree 6) in plain
//    doubles. Error below 2^-69.3 y (y = T 10^r, bound below); decided when both ends of
//    +-2^-68 s round alike.
// 2. Integer path (also the whole range 307 <= |x| where results overflow or are subnormal):
//    t = |x| log2(10) as an integer part and a 64-bit fraction of 128 t: 10^x = 2^e * y with
//    y = 2^(j/128) * 2^(u/128) in [1, 2), 128 t = 128 e + j + u, 0 <= u < 1; y in 128-bit fixed
//    point from a table of 2^(j/128) and the degree-7 Taylor polynomial of 2^(u/128) - 1 in
//    64-bit fixed point, with a proven error below 2^-69 y (bound below), returned only when y
//    is more than 2^59 units of 2^-126 (at least 2^-68 y) from the rounding midpoint.
// 3. Otherwise (about 1 call in 15,000, and the exact case 10^23) the accurate path recomputes
//    10^x in 256-bit fixed point, then 512, 1024 and 2048 bits (Ziv's strategy), each with its
//    own error bound, until the rounding is decided. For x not an integer, 10^x is irrational
//    and lies on no midpoint; for integer x, 10^x is a double (x <= 22), a midpoint (x = 23, kept
//    in a table) or neither.
//
// Double-path error bound, absolute, for T_hi in [1, 2) (y >= 0.9986 T_hi):
//   |r| <= (1/2 + 2^-35) log10(2)/256 < 5.8795e-4: k is off the nearest integer by < 2^-35.
//   r1 = x - k kStep1 exact (k < 2^18 and kStep1's 34 bits; r1 a multiple of ulp(x) below 2^-10,
//     or x itself, k = 0, for |x| < 2^-11); A_hi rh exact (26 + 27 bits); Fast2Sum exact.
//   kk = k (kStep2 + kStep3) and rl - kk: the reduction's constant and two roundings,
//     times A < 4.61 ................................................................. < 2^-78.7
//   A's and T's table roundings (2^-78 |r|, 2^-106); A_hi r_rest, A_lo rs and the three sums
//     into `small` (all below 2^-26.5) ................................................. < 2^-78
//   Q at rs, not r: |rs - r| < 2^-64 + 2^-81, |Q'| < 2^-8.29 ........................ < 2^-72.3 T
//   Q's evaluation: c2, q0 and q rounded (3 * 2^-52 of P = Q / r^2 >= 2.649), r^2, T_hi r^2
//     and the product (2^-53 each), the Taylor tail (< 2^-59 of P): 5.85e-16 of
//     T Q < 9.64e-7 T ................................................................ < 2^-70.6 T
//   T_lo Q left out ................................................................. < 2^-73.0 T
//   lo = tq + small rounded, |lo| < 2^-18.98 ............................................ < 2^-72
//   total: 1.075e-21 T_hi, below 2^-69.3 y. The test's bound s 2^-68 (exact) exceeds it and the
//   rounding of lo +- bound (< 2^-72) by a factor 2.6, so fl(s + fl(lo + bound)) and
//   fl(s + fl(lo - bound)) enclose y; when they are equal, rounding is monotonic and y rounds
//   to that double too. Scaling by 2^e (-1020 <= e <= 1019, the result normal) is exact.
//
// Integer-path error bound, in y (y >= 1; mulhi truncates, so each product loses below 1 unit):
//   128 t from log2(10) * 2^126 (rounded) and the dropped bits: u below 2^-64 + 2^-99 off (the
//     dropped limb is worth up to 2^-(55 + 44) for |x| >= 256),
//     so y off by a factor 2^(2^-64/128) ........................................ < 2^-71.5 y
//   Taylor truncation, a_8 u^8 = (ln 2 / 128)^8 / 8! .................................. < 2^-75
//   q from a_2..a_7 in units of 2^-80: 6 truncations, u^2's, 6 roundings; times u^2 .. < 2^-76
//   S = a_1 + u q in units of 2^-71: the shift, kA1's rounding; p = u S: one truncation
//     ............................................................................... < 2^-69.6
//   y = T (1 + p): T's rounding (2^-128), two truncations in units of 2^-134 and one of 2^-126,
//     and p's error times T / y <= 1 ............................................ < 2^-69.5 y
//   total ........................................................................ < 2^-69.3 y
// So |Y - y 2^126| < 2^57.7 for y < 2; the test's 2^59 leaves a factor 2.5. And y < 2, so that
// y >> 74 is below 2^53: every step is non-decreasing in u and in the row, and at row 127 with
// u = 2^64 - 1 the integer steps give y = 2 - 2^-69.74 (intervals alone give only 2 + 2^-67.4).
// tools/exp10/proof proves these bounds (Sollya, Gappa, Coq; test exp10_proofs): 2^-69.99 y for
// the double path, 2^-69.45 y and 2^57.52 units for the integer path; it evaluates y at row 127
// and u = 2^64 - 1 exactly and requires y < 2 there. tools/exp10 measures the largest error
// against a 320-bit oracle.
#include "../props/fp_rules.h"

#include "exp10.h"

#include <cstdint>

#include "exp10_paths.h"
#include "exp10_tables.h"
#include "../props/portability.h"

namespace vk38if::props {

namespace {

namespace tb = exp10_tables;

double from_bits(std::uint64_t b) { return __builtin_bit_cast(double, b); }
std::uint64_t to_bits(double d) { return __builtin_bit_cast(std::uint64_t, d); }

// The ends of the finite range, as the bits of |x| (the double path's range: exp10_paths.h).
constexpr std::uint64_t kBits309 = 0x4073500000000000;
constexpr std::uint64_t kBits330 = 0x4074A00000000000;

// The flags of a result formed from integers (the integer and the accurate path, and the ends),
// raised by one product of doubles: the compiler would fold a product of two constants, with no
// flag at all, so one operand is read from a volatile and the product stored into one.
void raise_by_product(double a, double b) {
  volatile double operand = a;
  volatile double product = operand * b;
  static_cast<void>(product);
}
constexpr double kHuge = 0x1p1023;
constexpr double kTiny = 0x1p-1022;
// +inf from a finite x: overflow and inexact.
double overflow() {
  raise_by_product(kHuge, kHuge);
  return from_bits(0x7FF0000000000000);
}
// result, an inexact power of ten: underflow and inexact if it is subnormal or zero, inexact if
// it is normal, overflow and inexact if it is +inf (never a NaN here).
double with_flags(double result) {
  const std::uint64_t bits = to_bits(result);
  if (bits < 0x0010000000000000) {
    raise_by_product(kTiny, kTiny);
  } else if (bits == 0x7FF0000000000000) {
    raise_by_product(kHuge, kHuge);
  } else {
    raise_by_product(1.0 + 0x1p-52, 1.0 + 0x1p-52);  // 1 + 2^-51 + 2^-104, rounded
  }
  return result;
}

// Special inputs: NaN, +-inf, x >= 309 (10^x > 2^1026) and x <= -330 (10^x < 2^-1096).
double outside_range(double x, std::uint64_t magnitude) {
  if (magnitude > 0x7FF0000000000000) {
    return x + x;  // NaN in, quiet NaN out: a signalling NaN raises invalid, a quiet one nothing
  }
  const bool negative = to_bits(x) != magnitude;
  if (magnitude == 0x7FF0000000000000) {
    return negative ? 0.0 : x;  // 10^-inf = +0 and 10^+inf = +inf, exact: no flag
  }
  if (!negative) {
    return overflow();
  }
  raise_by_product(kTiny, kTiny);  // +0, with underflow and inexact
  return 0.0;
}

// ---- accurate path: unsigned fixed point, 64-bit limbs, most significant first ----

constexpr int kMaxLimbs = 32;
static_assert(tb::kConstLimbs >= kMaxLimbs + 3, "the constants must outlast the working limbs");

// The high 64 bits of a * b: a * b * 2^-64 truncated, below it by less than 1.
std::uint64_t mulhi(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>((static_cast<u128>(a) * b) >> 64);
}

// out[0..n) = the fraction limbs of a * b truncated to n limbs, a and b fractions of n limbs.
// Error below one unit of the last limb.
void multiply(const std::uint64_t *a, const std::uint64_t *b, int n, std::uint64_t *out) {
  std::uint64_t wide[2 * kMaxLimbs] = {};
  for (int i = n - 1; i >= 0; --i) {
    std::uint64_t carry = 0;
    for (int j = n - 1; j >= 0; --j) {
      const u128 p = static_cast<u128>(a[i]) * b[j] + wide[i + j + 1] + carry;
      wide[i + j + 1] = static_cast<std::uint64_t>(p);
      carry = static_cast<std::uint64_t>(p >> 64);
    }
    wide[i] = carry;
  }
  for (int i = 0; i < n; ++i) {
    out[i] = wide[i];
  }
}

// a /= d for a small divisor 2 <= d < 2^32, truncated (error below one unit of the last limb).
// Works in 32-bit halves so that no 128-bit division (a compiler runtime call) is needed.
void divide(std::uint64_t *a, int n, std::uint64_t d) {
  std::uint64_t rem = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t high = (rem << 32) | (a[i] >> 32);
    const std::uint64_t qh = high / d;
    rem = high % d;
    const std::uint64_t low = (rem << 32) | (a[i] & 0xFFFFFFFFu);
    const std::uint64_t ql = low / d;
    rem = low % d;
    a[i] = (qh << 32) | ql;
  }
}

// a += b over n limbs; returns the carry out of the top limb.
std::uint64_t add(std::uint64_t *a, const std::uint64_t *b, int n) {
  std::uint64_t carry = 0;
  for (int i = n - 1; i >= 0; --i) {
    const u128 s = static_cast<u128>(a[i]) + b[i] + carry;
    a[i] = static_cast<std::uint64_t>(s);
    carry = static_cast<std::uint64_t>(s >> 64);
  }
  return carry;
}

bool is_zero(const std::uint64_t *a, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i] != 0) {
      return false;
    }
  }
  return true;
}

// Bit p (1 = the first after the binary point) of the fraction a.
unsigned bit(const std::uint64_t *a, int p) {
  const int index = (p - 1) / 64;
  const int shift = 63 - (p - 1) % 64;
  return static_cast<unsigned>(a[index] >> shift) & 1u;
}

// One accurate attempt with n limbs, for 2^-60 <= |x| and -330 < x < 309, x not 0..23.
// Stores the rounding of its approximation and returns true when that rounding is decided.
//
// t = |x| log2(10) comes from 36-limb log2(10): its error is below 2^(10 - 64*36). The
// fraction f of +-t, truncated to n limbs, is off by less than d = 2^-64n; g = f ln 2 by less
// than 2d (ln 2 to n limbs and the product's truncation). exp(g) = sum g^m/m!: each term's
// error stays below B = 3d (it shrinks by g/m < 0.35 and gains 1.5d per step), and at most
// 300 terms plus the tail leave |y~ - y| < 1024 B < 2^12 d, with y = exp(g) in [1, 2).
bool accurate_attempt(double x, int n, double *result) {
  const std::uint64_t bits = to_bits(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // |x| = mantissa * 2^-shift, 44 <= shift <= 113 here

  // p = mantissa * log2(10): an integer limb and kConstLimbs fraction limbs.
  constexpr int kc = tb::kConstLimbs;
  std::uint64_t p[kc + 1];
  std::uint64_t carry = 0;
  for (int i = kc - 1; i >= 0; --i) {
    const u128 m = static_cast<u128>(mantissa) * tb::kLog2Of10Fraction[i] + carry;
    p[i + 1] = static_cast<std::uint64_t>(m);
    carry = static_cast<std::uint64_t>(m >> 64);
  }
  p[0] = mantissa * tb::kLog2Of10Integer + carry;

  // t = p * 2^-shift: integer part and the first n fraction limbs.
  const int limb_shift = shift / 64;
  const int bit_shift = shift % 64;
  std::uint64_t t[kMaxLimbs + 1] = {};
  for (int i = 0; i <= n; ++i) {
    const int src = i - limb_shift;
    const std::uint64_t here = src >= 0 ? p[src] : 0;
    const std::uint64_t above = src >= 1 ? p[src - 1] : 0;
    t[i] = bit_shift == 0 ? here : (here >> bit_shift) | (above << (64 - bit_shift));
  }
  std::int64_t e = static_cast<std::int64_t>(t[0]);
  std::uint64_t *f = t + 1;
  if (negative) {
    // -t = -(integer + f) = -(integer + 1) + (1 - f), unless f is zero.
    if (!is_zero(f, n)) {
      e = -e - 1;
      std::uint64_t borrow = 1;  // 1 - f = ~f + one unit of the last limb
      for (int i = n - 1; i >= 0; --i) {
        const std::uint64_t complement = ~f[i];
        f[i] = complement + borrow;
        borrow = (borrow != 0 && f[i] == 0) ? 1 : 0;
      }
    } else {
      e = -e;
    }
  }

  // y = exp(f ln 2) = 1 + sum of g^m / m!, g = f ln 2 < ln 2.
  std::uint64_t g[kMaxLimbs];
  multiply(f, tb::kLn2Fraction, n, g);
  std::uint64_t y[kMaxLimbs];
  std::uint64_t term[kMaxLimbs];
  for (int i = 0; i < n; ++i) {
    y[i] = g[i];
    term[i] = g[i];
  }
  std::uint64_t y_integer = 1;
  for (std::uint64_t m = 2; m < 1000; ++m) {
    multiply(term, g, n, term);
    divide(term, n, m);
    if (is_zero(term, n)) {
      break;
    }
    y_integer += add(y, term, n);
  }
  if (y_integer != 1) {
    *result = from_bits(static_cast<std::uint64_t>(e + 1024) << 52);  // 2^(e+1)
    return false;  // within the error bound of 2: not decided at this precision
  }

  // Rounding: keep `kept` fraction bits of y (52 for a normal result, fewer in the
  // subnormal range), then bit kept+1 is the rounding bit. The midpoint has it 1 and zeros
  // after, its neighbours below have it 0 and ones after. So the rounding is decided if some
  // bit from kept+2 to 64n-13 equals the rounding bit: then y is more than 2^(13-64n) > 2^12 d
  // away from the midpoint, on the rounding bit's side.
  if (e < -1075) {
    *result = 0.0;  // y 2^e < 2^-1075: below half the least subnormal
    return true;
  }
  if (e == -1075) {
    *result = from_bits(1);  // 2^-1075 < y 2^e < 2^-1074 (y > 1 for x != 0)
    return true;
  }
  const int kept = e >= -1022 ? 52 : static_cast<int>(1074 + e);
  const unsigned round_bit = bit(y, kept + 1);
  bool decided = false;
  for (int q = kept + 2; q <= 64 * n - 13; ++q) {
    if (bit(y, q) == round_bit) {
      decided = true;
      break;
    }
  }
  std::uint64_t significand = std::uint64_t{1} << kept;
  if (kept > 0) {
    significand |= y[0] >> (64 - kept);
  }
  significand += round_bit;
  if (e >= -1022) {
    if (significand == (std::uint64_t{1} << 53)) {
      significand >>= 1;
      e += 1;
    }
    if (e > 1023) {
      *result = from_bits(0x7FF0000000000000);  // +inf (the caller raises the flags)
      return decided;
    }
    const std::uint64_t exponent_field = static_cast<std::uint64_t>(e + 1023) << 52;
    *result = from_bits(exponent_field | (significand - (std::uint64_t{1} << 52)));
    return decided;
  }
  *result = from_bits(significand);  // significand * 2^-1074; 2^52 is the least normal
  return decided;
}

// The integer path's Y = y 2^126 and its verdict.
struct IntegerPathValue {
  u128 y;
  int e;
  bool decided;
  double result;
};

// The integer path, inlined into exp10 (detail::integer_path is the same for the proof tool).
VK38IF_ALWAYS_INLINE IntegerPathValue integer_path_value(double x) {
  const std::uint64_t bits = to_bits(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // |x| = m 2^-s, 44 <= s <= 112; 128 t = P 2^-(119 + s), P = m * log2(10) 2^126 in 3 limbs
  // (the lowest, below the fraction's last bit, is dropped).
  const int sh = 1075 - biased + 119;  // 163..231
  const u128 low = static_cast<u128>(m) * tb::kLog2Of10Fixed[1];
  const u128 high = static_cast<u128>(m) * tb::kLog2Of10Fixed[0];
  const u128 mid = (low >> 64) + static_cast<std::uint64_t>(high);
  const std::uint64_t p1 = static_cast<std::uint64_t>(mid);
  const std::uint64_t p2 = static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(mid >> 64);
  // integer = P >> sh (below 2^18), fraction = the 64 bits of P below it, truncated. Without
  // branches: the signs and exponents of successive calls are not predictable.
  const u128 top = (static_cast<u128>(p2) << 64) | p1;
  std::uint64_t fraction = static_cast<std::uint64_t>(top >> (sh - 128));  // shift 35..103
  const int k_shift = sh - 128 < 63 ? sh - 128 : 63;  // p2 < 2^53: p2 >> 63 = 0
  const std::int64_t magnitude = static_cast<std::int64_t>(p2 >> k_shift);
  // -(k + f) = -(k + 1) + (1 - f) for f > 0, and -k for f = 0: negate under a mask.
  const std::uint64_t sign_mask = 0 - static_cast<std::uint64_t>(negative);
  const std::int64_t borrow = static_cast<std::int64_t>(sign_mask & (fraction != 0 ? 1 : 0));
  const std::int64_t k_sign = -static_cast<std::int64_t>(negative);
  const std::int64_t k = ((magnitude + borrow) ^ k_sign) - k_sign;
  fraction = (fraction ^ sign_mask) - sign_mask;
  const std::int64_t j = k & 127;
  const int e = static_cast<int>((k - j) / 128);

  // 2^(u/128) - 1 = u (a1 + u q), q = b0 + u^2 (b1 + u^2 b2), b0 = a2 + a3 u, b1 = a4 + a5 u,
  // b2 = a6 + a7 u, u = fraction 2^-64 (Estrin's scheme: the products overlap).
  const std::uint64_t u = fraction;
  const std::uint64_t u2 = mulhi(u, u);
  const std::uint64_t b0 = tb::kA[2] + mulhi(tb::kA[3], u);  // units of 2^-80
  const std::uint64_t b1 = tb::kA[4] + mulhi(tb::kA[5], u);
  const std::uint64_t b2 = tb::kA[6] + mulhi(tb::kA[7], u);
  const std::uint64_t b12 = b1 + mulhi(u2, b2);
  const std::uint64_t q = b0 + mulhi(u2, b12);
  const std::uint64_t s = tb::kA1 + (mulhi(q, u) >> 9);  // units of 2^-71
  const std::uint64_t p = mulhi(s, u);                   // p = 2^(u/128) - 1, units of 2^-71

  // Y = y 2^126 = T (1 + p), T = 2^(j/128) 2^127 from the table in two limbs.
  const std::uint64_t t_high = tb::kExp2Fixed[j][0];
  const std::uint64_t t_low = tb::kExp2Fixed[j][1];
  const u128 tp = static_cast<u128>(t_high) * p + mulhi(t_low, p);  // units of 2^-134
  const u128 t126 = (static_cast<u128>(t_high) << 63) | (t_low >> 1);
  const u128 y = t126 + (tp >> 8);

  IntegerPathValue out{y, e, false, 0.0};
  if (e >= -1022) {
    // Normal result: 53 bits (y >> 74) and the rest below, compared with the midpoint at the
    // top of its 74 bits (the rest's lowest 10 bits are left out: 2^10 << 2^59).
    const std::uint64_t rest = static_cast<std::uint64_t>(y >> 10);  // y's bits 10..73
    const std::uint64_t half = std::uint64_t{1} << 63;
    const std::uint64_t distance = rest >= half ? rest - half : half - rest;
    if (distance <= (std::uint64_t{1} << 49)) {
      return out;  // too near the midpoint to decide here
    }
    std::uint64_t significand = static_cast<std::uint64_t>(y >> 74);
    significand += rest > half ? 1 : 0;
    int exponent = e;
    if (significand == (std::uint64_t{1} << 53)) {
      significand >>= 1;
      exponent += 1;
    }
    out.decided = true;
    if (exponent > 1023) {
      out.result = from_bits(0x7FF0000000000000);  // +inf (exp10 raises the flags)
      return out;
    }
    const std::uint64_t exponent_field = static_cast<std::uint64_t>(exponent + 1023) << 52;
    out.result = from_bits(exponent_field | (significand - (std::uint64_t{1} << 52)));
    return out;
  }
  if (e < -1075) {
    out.decided = true;  // y 2^e < 2^-1075: rounds to +0
    out.result = 0.0;
    return out;
  }
  // Subnormal range: keep 1074 + e fraction bits (-1 for e = -1075, where the result is 0 or
  // the least subnormal).
  const int shift = 126 - (1074 + e);  // 75..127
  const u128 half = u128{1} << (shift - 1);
  const u128 rest = y & ((u128{1} << shift) - 1);
  const u128 distance = rest >= half ? rest - half : half - rest;
  if (distance <= (u128{1} << 59)) {
    return out;
  }
  out.decided = true;
  std::uint64_t significand = static_cast<std::uint64_t>(y >> shift);
  significand += rest > half ? 1 : 0;
  out.result = from_bits(significand);  // significand * 2^-1074; 2^52 is the least normal
  return out;
}

// The double path (see the header comment), inlined into exp10 (detail::double_path is the
// same for the proof tool). Every product that must be exact is exact by the operands' bit
// counts, so nothing relies on FMA, and each step is one IEEE-754 double operation.
VK38IF_ALWAYS_INLINE detail::PathValue double_path_value(double x) {
  // k = nearest integer to x 256 log2(10) (|k| < 2^18), from the shifter's bits; j = k mod 256.
  const double t = x * tb::kScaledLog2Of10;
  const double shifted = t + tb::kShifter;
  const double kd = shifted - tb::kShifter;
  const std::uint64_t k_bits = to_bits(shifted) - to_bits(tb::kShifter);  // k mod 2^64
  const std::uint64_t j = k_bits & 255;
  // r = x - k L = r1 - kk. r1 = x - k kStep1 is exact: k kStep1 is (19 + 34 bits), and r1 is a
  // multiple of ulp(x) below 2^-10 in magnitude (x itself when k = 0). k kStep2 is exact too;
  // kk = k (kStep2 + kStep3), below 2^-28, is rounded.
  const double k1 = kd * tb::kStep1;
  const double r1 = x - k1;
  const double k2 = kd * tb::kStep2;
  const double k3 = kd * tb::kStep3;
  const double kk = k2 + k3;
  const double rs = r1 - kk;
  // r1 = rh + rl, rh its top 27 bits, so that A_hi rh (26 + 27 bits) is exact.
  const double rh = from_bits(to_bits(r1) & 0xFFFFFFFFFC000000u);
  const double rl = r1 - rh;
  const double r_rest = rl - kk;
  const double *row = tb::kExp2Ln10[j];
  const double t_hi = row[0];
  const double t_lo = row[1];
  const double a_hi = row[2];
  const double a_lo = row[3];
  // y = T 10^r = T + A r + T Q(r), Q(r) = 10^r - 1 - r ln 10. Leading part T_hi + A_hi rh
  // exactly (Fast2Sum, |T_hi| > |A_hi rh|), the rest, below 2^-18, in plain doubles.
  const double m = a_hi * rh;
  const double s = t_hi + m;
  const double m_part = s - t_hi;
  const double m_error = m - m_part;
  const double a_hi_rest = a_hi * r_rest;
  const double a_lo_r = a_lo * rs;
  const double small_1 = t_lo + m_error;
  const double small_2 = a_hi_rest + a_lo_r;
  const double small = small_1 + small_2;
  // T_hi Q(rs) = (T_hi rs^2) ((c2 + c3 rs) + rs^2 ((c4 + c5 rs) + rs^2 c6)) (Estrin's scheme).
  const double r2 = rs * rs;
  const double t_r2 = t_hi * r2;
  const double c3r = tb::kC[3] * rs;
  const double q0 = tb::kC[2] + c3r;
  const double c5r = tb::kC[5] * rs;
  const double q1 = tb::kC[4] + c5r;
  const double c6r2 = tb::kC[6] * r2;
  const double q12 = q1 + c6r2;
  const double q12r2 = q12 * r2;
  const double q = q0 + q12r2;
  const double tq = t_r2 * q;
  const double lo = tq + small;
  // Rounding test (kDoublePathBound): if both ends round alike, so does y.
  const double bound = s * detail::kDoublePathBound;
  const double lo_up = lo + bound;
  const double lo_down = lo - bound;
  const double up = s + lo_up;
  const double down = s + lo_down;
  // 2^e, e = (k - j) / 256 in -1020..1019: the result stays normal, and scaling by it is exact.
  const std::uint64_t e_field = (k_bits - j) << 44;  // e 2^52 mod 2^64
  const double scale = from_bits(e_field + (std::uint64_t{1023} << 52));
  const double result = up * scale;
  const int e = static_cast<int>(static_cast<std::int64_t>(k_bits - j) / 256);
  return detail::PathValue{s, lo, e, up == down, result};
}

}  // namespace

namespace detail {

PathValue double_path(double x) { return double_path_value(x); }

PathValue integer_path(double x) {
  const IntegerPathValue v = integer_path_value(x);
  const std::uint64_t y_top = static_cast<std::uint64_t>(v.y >> 74);
  const std::uint64_t y_rest = static_cast<std::uint64_t>((v.y & ((u128{1} << 74) - 1)) >> 10);
  const double hi = static_cast<double>(y_top) * 0x1p-52;   // exact: 53 bits
  const double lo = static_cast<double>(y_rest) * 0x1p-116;  // within 2^-105 y of the rest
  return {hi, lo, v.e, v.decided, v.result};
}

}  // namespace detail

namespace {

// The accurate path from its level first_limbs on (4, 8, 16 or 32 limbs of 64 bits).
VK38IF_ALWAYS_INLINE double accurate_path_from_limbs(double x, int first_limbs, int *levels) {
  double result = 0.0;
  int tried = 0;
  for (int n = first_limbs; n <= kMaxLimbs; n *= 2) {
    ++tried;
    if (accurate_attempt(x, n, &result)) {
      break;
    }
  }
  // Should 2048 bits ever not decide, the last attempt's rounding stands (no double input is
  // known to come near; the proof tool reports the closest cases it finds).
  *levels = tried;
  return result;
}

}  // namespace

namespace detail {

VK38IF_COLD double accurate_path(double x, int *levels) {
  return accurate_path_from_limbs(x, 4, levels);
}

#if defined(VK38IF_EXP10_LEVEL_ENTRY)
// Compiled only into the tests' and tools' copy of exp10: no input reaches the deeper levels.
double accurate_path_from_level(double x, int first_level, int *levels) {
  return accurate_path_from_limbs(x, 4 << first_level, levels);
}
#endif

}  // namespace detail

namespace {

// Everything but the double path's decided results: the ends, tiny |x|, the exact powers, the
// integer path and the accurate path. Kept out of line so that exp10's common case saves no
// registers. double_path_tried: the double path has left x undecided already.
VK38IF_NOINLINE double other_paths(double x, std::uint64_t magnitude, bool double_path_tried) {
  // -330 < x < 309, compared as integers (a NaN is above both and raises no flag here).
  const bool negative = to_bits(x) != magnitude;
  if (magnitude >= (negative ? kBits330 : kBits309)) {
    return outside_range(x, magnitude);  // NaN, +-inf, and beyond either end of the finite range
  }
  if (magnitude < detail::kDoublePathFromBits) {
    return 1.0 + x;  // |10^x - 1| < 2^-58: 1 is the nearest double (and the exact 1 at +-0)
  }
  if (x >= 1.0 && x <= 22.0) {
    // 10^1 .. 10^22 are doubles: given exactly, with no flag, for an integer x.
    const int biased = static_cast<int>(magnitude >> 52);
    const int fraction_bits = 52 - (biased - 1023);  // 48..52
    const std::uint64_t significand = (magnitude & ((std::uint64_t{1} << 52) - 1)) |
                                      (std::uint64_t{1} << 52);
    if ((significand & ((std::uint64_t{1} << fraction_bits) - 1)) == 0) {
      return tb::kPowersOfTen[significand >> fraction_bits];
    }
  }
  if (!double_path_tried && magnitude < detail::kDoublePathToBits) {
    const detail::PathValue d = double_path_value(x);  // 1 < x < 22.x, not an integer
    if (d.decided) {
      return d.result;
    }
  }
  const IntegerPathValue f = integer_path_value(x);
  if (f.decided) {
    return with_flags(f.result);
  }
  const double n = static_cast<double>(static_cast<int>(x));
  if (n == x && x >= 0.0 && x <= 23.0) {
    return with_flags(tb::kPowersOfTen[static_cast<int>(x)]);  // 10^23: the midpoint case
  }
  int levels = 0;
  return with_flags(detail::accurate_path(x, &levels));
}

}  // namespace

double exp10(double x) {
  // 2^-60 <= |x| < 307 and not 1 <= x <= 22.x (where the exact powers are): one unsigned compare
  // of the bits each, so that a NaN raises no flag.
  const std::uint64_t magnitude = to_bits(x) & ~(std::uint64_t{1} << 63);
  const std::uint64_t from = detail::kDoublePathFromBits;
  const bool in_range = magnitude - from < detail::kDoublePathToBits - from;
  const std::uint64_t from_high = detail::kExactPowersFromHigh;
  const bool one_to_22 = (to_bits(x) >> 32) - from_high <= detail::kExactPowersToHigh - from_high;
  const bool double_path_first = in_range && !one_to_22;
  if (double_path_first) {
    const detail::PathValue d = double_path_value(x);  // the common case first
    if (d.decided) {
      return d.result;
    }
  }
  return other_paths(x, magnitude, double_path_first);
}

}  // namespace vk38if::props
