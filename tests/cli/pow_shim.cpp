// pow_shim.cpp: an LD_PRELOAD library whose pow is the C library's, except that for a few
// exponents chosen from the vector files (hard cases: 10^e within 0.0002 ulp of a midpoint, and
// above the correctly rounded power) it returns the neighbour above, as a C runtime that rounds
// those cases the other way would. Both the library and `vk38if check` then see this pow.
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

}  // namespace

extern "C" __attribute__((visibility("default"))) double pow(double x, double y) {
  const double r = next_pow()(x, y);
  std::uint64_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  if (x == 10.0) {
    for (const std::uint64_t flipped : kFlipped) {
      if (bits == flipped) return std::nextafter(r, INFINITY);
    }
  }
  return r;
}
