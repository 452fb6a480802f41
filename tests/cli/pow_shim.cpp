// pow_shim.cpp: an LD_PRELOAD library whose pow is the C library's, except that for a few
// exponents chosen from the vector files (hard cases: 10^e within 0.0002 ulp of a midpoint, and
// above the correctly rounded power) it returns the neighbour above, as a C runtime that rounds
// those cases the other way would. Both the library and `vk38if check` then see this pow; on
// glibc x86-64, where the library calls pow's core __pow_finite, the shim gives that one too.
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using PowFunction = double (*)(double, double);

// Bit patterns of the exponents, from CMake (tests/cli/CMakeLists.txt).
constexpr std::uint64_t kFlipped[] = {VK38IF_SHIM_EXPONENTS};

PowFunction next_pow() {
  static const PowFunction real = reinterpret_cast<PowFunction>(dlsym(RTLD_NEXT, "pow"));
  return real;
}

// pow's result r for 10^y, or its neighbour above for the chosen exponents.
double flipped(double x, double y, double r) {
  std::uint64_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  if (x == 10.0) {
    for (const std::uint64_t chosen : kFlipped) {
      if (bits == chosen) return std::nextafter(r, INFINITY);
    }
  }
  return r;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) double pow(double x, double y) {
  return flipped(x, y, next_pow()(x, y));
}

#if defined(__GLIBC__) && defined(__x86_64__)
extern "C" __attribute__((visibility("default"))) double __pow_finite(double x, double y) {
  using PowFunction = double (*)(double, double);
  static const PowFunction real =
      reinterpret_cast<PowFunction>(dlvsym(RTLD_NEXT, "__pow_finite", "GLIBC_2.15"));
  return flipped(x, y, real(x, y));
}
#endif
