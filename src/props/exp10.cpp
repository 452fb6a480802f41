// exp10.cpp: 10^x correctly rounded to nearest for every double x, in plain double and
// integer arithmetic (no FMA, no libm), so every build gives the same bits.
//
// Method. t = x * log2(10) = k/128 + r with |r| <= 2^-8, so 10^x = 2^(k>>7) * 2^((k&127)/128)
// * 2^r. The fast path forms y = 2^((k&127)/128) * 2^r as a double-double from a table and a
// degree-6 polynomial, with a proven relative error below 2^-69 (bound below), and returns
// its rounding only if every value within 2^-67 * y of it rounds the same way. Otherwise
// (about 1 call in 10^4, and the exact case 10^23) the accurate path recomputes 10^x in
// 256-bit fixed point, then 512, 1024 and 2048 bits (Ziv's strategy), each with its own error
// bound, until the rounding is decided. For x not an integer, 10^x is irrational and lies on
// no midpoint; for integer x, 10^x is a double (x <= 22), a midpoint (x = 23, kept in a
// table) or neither.
//
// Fast-path error bound (relative to y, |r| <= 2^-8 + 2^-42):
//   reduction: log2(10) beyond 106 bits, x * kLog2Of10Low and its sum with the product's
//     error, times |x| < 330 .................................................... < 2^-93
//   polynomial truncation, c7 |r|^7 * 1.01 ........................................ < 2^-71.9
//   Horner in double: |q~ - q| < 2^-55.5, h = q r: < 2^-62.7 absolute; times |r| .... < 2^-70.7
//   h formed from r's high part only: |r_lo| c2 |r| * |r| < 2^-61 * 2^-2 * 2^-8 ....... < 2^-71
//   the double-double products and sums, and the table's 2^-106 ................... < 2^-100
//   total, times 1/(1+p) < 1.003 .................................................. < 2^-69.4
// The test uses 2^-67 * y, and covers the rounding of yl +- d (< 2^-105 y) four times over.
// The proof tool (tools/exp10-proof) measures the largest error against a 300-bit oracle.
#include "exp10.h"

#include <cstdint>

#include "exp10_tables.h"
#include "fp_rules.h"

namespace vk38if::props {

namespace {

namespace tb = exp10_tables;

double from_bits(std::uint64_t b) { return __builtin_bit_cast(double, b); }
std::uint64_t to_bits(double d) { return __builtin_bit_cast(std::uint64_t, d); }

// 2^n for -1022 <= n <= 1023.
double power_of_two(int n) {
  return from_bits(static_cast<std::uint64_t>(n + 1023) << 52);
}

struct DoubleDouble {
  double hi, lo;
};

// a + b = s + err exactly, any a and b (Knuth).
DoubleDouble two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  const double ab = s - bb;
  const double eb = b - bb;
  const double ea = a - ab;
  const double err = ea + eb;
  return {s, err};
}

// a + b = s + err exactly, where a is zero or the exponent of a is at least that of b (Dekker).
DoubleDouble fast_two_sum(double a, double b) {
  const double s = a + b;
  const double z = s - a;
  const double err = b - z;
  return {s, err};
}

// a = upper + lower, upper with at most 26 significant bits (Veltkamp, 2^27 + 1).
void split(double a, double *upper, double *lower) {
  const double c = a * 134217729.0;
  const double d = c - a;
  const double u = c - d;
  *upper = u;
  *lower = a - u;
}

// a * b = p + err exactly (Dekker), given a's and b's splits, without underflow or overflow:
// the four partial products are exact, so no FMA is needed and none is used.
DoubleDouble two_product(double a, double a_upper, double a_lower, double b, double b_upper,
                         double b_lower) {
  const double p = a * b;
  const double uu = a_upper * b_upper;
  const double ul = a_upper * b_lower;
  const double lu = a_lower * b_upper;
  const double ll = a_lower * b_lower;
  const double e1 = uu - p;
  const double e2 = e1 + ul;
  const double e3 = e2 + lu;
  const double err = e3 + ll;
  return {p, err};
}

DoubleDouble two_product(double a, double b) {
  double au, al, bu, bl;
  split(a, &au, &al);
  split(b, &bu, &bl);
  return two_product(a, au, al, b, bu, bl);
}

// Special inputs: NaN, x >= 309 (10^x > 2^1026) and x <= -330 (10^x < 2^-1096).
double outside_range(double x) {
  if (x != x) {
    return x + x;  // NaN in, quiet NaN out
  }
  if (x > 0.0) {
    const double huge = 0x1p1023;
    return huge * huge;  // +inf, with the overflow flag
  }
  const double tiny = 0x1p-1022;
  return tiny * tiny;  // +0, with the underflow flag
}

// ---- accurate path: unsigned fixed point, 64-bit limbs, most significant first ----

constexpr int kMaxLimbs = 32;
static_assert(tb::kConstLimbs >= kMaxLimbs + 3, "the constants must outlast the working limbs");

__extension__ typedef unsigned __int128 u128;  // GCC and clang: 64x64-bit products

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
      const double huge = 0x1p1023;
      *result = huge * huge;
      return decided;
    }
    const std::uint64_t exponent_field = static_cast<std::uint64_t>(e + 1023) << 52;
    *result = from_bits(exponent_field | (significand - (std::uint64_t{1} << 52)));
    return decided;
  }
  *result = from_bits(significand);  // significand * 2^-1074; 2^52 is the least normal
  return decided;
}

}  // namespace

namespace exp10_detail {

Fast fast(double x) {
  // t = x log2(10) as th + tl: Dekker's product with the high part of log2(10), plus x times
  // its low part. |x| < 330, so nothing overflows, and |x| >= 2^-60 keeps the product's error
  // term clear of the subnormals.
  double xu, xl;
  split(x, &xu, &xl);
  const DoubleDouble xt = two_product(x, xu, xl, tb::kLog2Of10, tb::kLog2Of10Upper,
                                      tb::kLog2Of10Lower);
  const double x_low = x * tb::kLog2Of10Low;
  const double tl = xt.lo + x_low;
  const double th = xt.hi;

  // k = nearest integer to 128 th (the shifter 1.5 * 2^52 rounds it; |128 th| < 2^18).
  const double scaled = th * 128.0;
  const double shifted = scaled + 0x1.8p52;
  const double kd = shifted - 0x1.8p52;
  const double kd_128 = kd * 0x1p-7;
  // th - k/128 is exact: both are multiples of ulp(th) and the difference is below 2^-8.
  const double r0 = th - kd_128;
  const DoubleDouble r = two_sum(r0, tl);
  const std::int64_t k = static_cast<std::int64_t>(kd);
  const std::int64_t j = k & 127;
  const int e = static_cast<int>((k - j) / 128);

  // 2^r - 1 = r (c1 + h), h = r (c2 + c3 r + c4 r^2 + c5 r^3 + c6 r^4), h from r's high part.
  const double rh = r.hi;
  double q = tb::kC6 * rh;
  q = q + tb::kC5;
  q = q * rh;
  q = q + tb::kC4;
  q = q * rh;
  q = q + tb::kC3;
  q = q * rh;
  q = q + tb::kC2;
  const double h = q * rh;
  const DoubleDouble s0 = two_sum(tb::kC1, h);
  const double s_lo = s0.lo + tb::kC1Low;
  // p = (rh + rl) (s0.hi + s_lo), dropping rl * s_lo (< 2^-115).
  const DoubleDouble p0 = two_product(rh, s0.hi);
  const double p_hs = rh * s_lo;
  const double p_lh = r.lo * s0.hi;
  const double p_mid = p_hs + p_lh;
  const double p_lo = p0.lo + p_mid;
  const double ph = p0.hi;

  // y = T (1 + p) = Th + (Th ph + (Tl + (Th p_lo + Tl ph))), T = Th + Tl from the table.
  const tb::Exp2Entry &entry = tb::kExp2[j];
  double phu, phl;
  split(ph, &phu, &phl);
  const DoubleDouble m = two_product(entry.hi, entry.hi_upper, entry.hi_lower, ph, phu, phl);
  const double t_plo = entry.hi * p_lo;
  const double tl_ph = entry.lo * ph;
  const double small = t_plo + tl_ph;
  const double m_lo = m.lo + small;
  const double low = entry.lo + m_lo;
  const DoubleDouble y0 = fast_two_sum(entry.hi, m.hi);
  const double y0_lo = y0.lo + low;
  const DoubleDouble y = fast_two_sum(y0.hi, y0_lo);

  Fast out{y.hi, y.lo, e, false, 0.0};
  if (e > -1022 || (e == -1022 && y.hi >= 1.0)) {
    // Normal result: every value in [y - d, y + d] rounds to the same double iff its ends do
    // (rounding is monotone), and yl +- d is within 2^-105 y of its exact value.
    const double d = y.hi * 0x1p-67;
    const double up_lo = y.lo + d;
    const double down_lo = y.lo - d;
    const double up = y.hi + up_lo;
    const double down = y.hi + down_lo;
    if (up == down) {
      out.decided = true;
      double scaled_result = up;
      int scale = e;
      if (scale > 1000) {
        scaled_result = scaled_result * 0x1p64;  // exact; then 2^(e-64) overflows if it must
        scale -= 64;
      }
      const double scale_factor = power_of_two(scale);
      out.result = scaled_result * scale_factor;
    }
    return out;
  }
  if (e < -1075) {
    out.decided = true;  // y 2^e < 2^-1075: rounds to +0
    out.result = 0.0;
    return out;
  }
  // Subnormal range: the result is y rounded to a multiple of quantum = 2^(-1074-e) (between
  // 2^-52 and 2), times 2^e. c = 2^52 quantum exceeds y and has ulp quantum, so c + yh
  // rounds yh to that multiple; y - rounded = sl + yl exactly but for sl + yl's own rounding.
  const int c_exponent = -1022 - e;  // 0..53
  const double c = power_of_two(c_exponent);
  const double quantum = power_of_two(c_exponent - 52);
  const DoubleDouble sum = fast_two_sum(c, y.hi);
  const double rounded = sum.hi - c;
  const double rest = sum.lo + y.lo;
  const double abs_rest = rest < 0.0 ? -rest : rest;
  // Margin quantum * 2^-13 >= 2^-65 covers the error bound (< 2^-68.4 for y < 2) and the
  // rounding of sl + yl (below quantum * 2^-53).
  const double limit = quantum * (0.5 - 0x1p-13);
  if (abs_rest < limit) {
    out.decided = true;
    const double partial = rounded * power_of_two(e + 200);
    out.result = partial * 0x1p-200;  // a multiple of 2^-1074: exact
  }
  return out;
}

double accurate(double x, int *levels) {
  double result = 0.0;
  int tried = 0;
  for (int n = 4; n <= kMaxLimbs; n *= 2) {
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

}  // namespace exp10_detail

double exp10(double x) {
  if (!(x > -330.0 && x < 309.0)) {
    return outside_range(x);  // NaN, +-inf, and beyond either end of the finite range
  }
  const double ax = x < 0.0 ? -x : x;
  if (ax < 0x1p-60) {
    return 1.0 + x;  // |10^x - 1| < 2^-58: 1 is the nearest double (and the exact 1 at +-0)
  }
  const exp10_detail::Fast f = exp10_detail::fast(x);
  if (f.decided) {
    return f.result;
  }
  const double n = static_cast<double>(static_cast<int>(x));
  if (n == x && x >= 0.0 && x <= 23.0) {
    return tb::kPowersOfTen[static_cast<int>(x)];  // 10^23: the midpoint case
  }
  int levels = 0;
  return exp10_detail::accurate(x, &levels);
}

}  // namespace vk38if::props
