// portability.h: what GCC, clang and MSVC spell differently, in one place, so that the property
// steps compile with each: the 64 x 64-bit products kept to 128 bits, the absolute value as one
// instruction, and the inlining and visibility attributes, and one compiler barrier. Nothing here
// changes an operation.
#ifndef VK38IF_PROPS_PORTABILITY_H
#define VK38IF_PROPS_PORTABILITY_H

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>

#include <cmath>
#endif

// VK38IF_ALWAYS_INLINE: inlined into every caller. VK38IF_NOINLINE: kept out of line, so that
// the caller's common case saves no registers for it. VK38IF_COLD: out of line and rarely run.
// VK38IF_INTERNAL: never visible outside the library or program it is linked into (a DLL exports
// only what its .def file names, so Windows needs nothing).
#if defined(_MSC_VER) && !defined(__clang__)
#define VK38IF_ALWAYS_INLINE __forceinline
#define VK38IF_NOINLINE __declspec(noinline)
#define VK38IF_COLD __declspec(noinline)
#else
#define VK38IF_ALWAYS_INLINE inline __attribute__((always_inline))
#define VK38IF_NOINLINE __attribute__((noinline))
#define VK38IF_COLD __attribute__((noinline, cold))
#endif
// VK38IF_FORM_HERE(v): on Windows, the SSE register v is formed before this point, not moved
// past a later branch into the one path that uses it (that kept its inputs alive across the
// test, spilled beside the saved xmm6 to xmm15). An empty asm statement: it emits nothing and
// changes no operation. Elsewhere nothing: GCC's own placement measured as fast or faster there.
#if defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#define VK38IF_FORM_HERE(v) __asm__("" : "+x"(v))
#else
#define VK38IF_FORM_HERE(v) ((void)0)
#endif
#if defined(_WIN32)
#define VK38IF_INTERNAL
#else
#define VK38IF_INTERNAL __attribute__((visibility("hidden")))
#endif

namespace vk38if::props {

// |x|: clears the sign bit (andpd), for NaNs too.
inline double absolute(double x) {
#if defined(_MSC_VER) && !defined(__clang__)
  return std::fabs(x);
#else
  return __builtin_fabs(x);
#endif
}

#if defined(__SIZEOF_INT128__) && !defined(VK38IF_NO_INT128)
// GCC and clang: the compiler's own 128-bit integer.
__extension__ typedef unsigned __int128 u128;
#else
// MSVC (or a build with VK38IF_NO_INT128, which the tests use to check this class against the
// compiler's type): unsigned 128-bit integers modulo 2^128, with the operators exp10 uses.
class u128 {
 public:
  constexpr u128() = default;
  constexpr u128(std::uint64_t low) : high_(0), low_(low) {}  // NOLINT: converts like an integer
  explicit constexpr operator std::uint64_t() const { return low_; }

  friend constexpr u128 operator+(u128 a, u128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return u128(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr u128 operator-(u128 a, u128 b) {
    return u128(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
  }
  friend u128 operator*(u128 a, u128 b) {
    std::uint64_t high = 0;
    const std::uint64_t low = multiply_64(a.low_, b.low_, &high);
    return u128(high + a.low_ * b.high_ + a.high_ * b.low_, low);
  }
  friend constexpr u128 operator>>(u128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return u128(0, a.high_ >> (n - 64));
    return u128(a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n)));
  }
  friend constexpr u128 operator<<(u128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return u128(a.low_ << (n - 64), 0);
    return u128((a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n);
  }
  friend constexpr u128 operator&(u128 a, u128 b) {
    return u128(a.high_ & b.high_, a.low_ & b.low_);
  }
  friend constexpr u128 operator|(u128 a, u128 b) {
    return u128(a.high_ | b.high_, a.low_ | b.low_);
  }
  friend constexpr bool operator<(u128 a, u128 b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }
  friend constexpr bool operator>(u128 a, u128 b) { return b < a; }
  friend constexpr bool operator<=(u128 a, u128 b) { return !(b < a); }
  friend constexpr bool operator>=(u128 a, u128 b) { return !(a < b); }

 private:
  constexpr u128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

  // a * b: the low 64 bits returned, the high 64 in *high.
  static std::uint64_t multiply_64(std::uint64_t a, std::uint64_t b, std::uint64_t *high) {
#if defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
    return _umul128(a, b, high);
#else
    // Four 32 x 32-bit products, summed with their carries.
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    *high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return (middle << 32) | (p00 & 0xFFFFFFFFu);
#endif
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};
#endif

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_PORTABILITY_H
