// double_bits.h: bit patterns of doubles and their comparison. Same bits, except that any NaN
// equals any NaN; +0 and -0 differ. A mismatch is described by both values as %a, decimal and
// hex bits, and their distance in units in the last place.
#ifndef VK38IF_TOOLS_DOUBLE_BITS_H
#define VK38IF_TOOLS_DOUBLE_BITS_H

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vk38if::host {

inline std::uint64_t bits_of(double x) {
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

inline double from_bits(std::uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

// The same bit pattern, NaN payload and sign included: for values that must be left alone.
inline bool same_bits(double a, double b) { return bits_of(a) == bits_of(b); }

// The comparison of results: same bits, except that any NaN equals any NaN.
inline bool same_result(double expected, double actual) {
  if (std::isnan(expected) && std::isnan(actual)) return true;
  return bits_of(expected) == bits_of(actual);
}

// The same length and the same bits, element by element (NaN payloads included): an input
// array that must come back untouched.
inline bool same_array_bits(const std::vector<double> &a, const std::vector<double> &b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (bits_of(a[k]) != bits_of(b[k])) return false;
  }
  return true;
}

// Units in the last place between two doubles, on the line of all doubles ordered by value
// (-0 and +0 are one apart). NaN gives UINT64_MAX.
inline std::uint64_t ulp_distance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return UINT64_MAX;
  auto key = [](double x) {
    const std::uint64_t u = bits_of(x);
    // Negative doubles below the positives, in value order.
    return (u >> 63) ? ~u : (u | (std::uint64_t{1} << 63));
  };
  const std::uint64_t ka = key(a);
  const std::uint64_t kb = key(b);
  return ka > kb ? ka - kb : kb - ka;
}

inline std::string describe(double x) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%a (%.17g, 0x%016" PRIX64 ")", x, x, bits_of(x));
  return buf;
}

inline std::string describe_mismatch(double expected, double actual) {
  std::string s = "expected " + describe(expected) + "\n  actual   " + describe(actual);
  const std::uint64_t d = ulp_distance(expected, actual);
  if (d != UINT64_MAX) s += "\n  distance " + std::to_string(d) + " ulp";
  return s;
}

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_DOUBLE_BITS_H
