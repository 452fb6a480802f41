// The viscosity's pow as the library binds it on glibc x86-64 (crt_pow: pow's core without its
// error-handling wrapper, __pow_finite@GLIBC_2.15) against the C library's pow itself: the same
// bits and the same floating-point flags on the viscosity's exponents, on exponents over the
// whole range of 10^x, and at the edges (overflow, underflow to zero and to subnormals, NaN,
// infinities, zeros, and the bases where pow divides by zero or is invalid).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "double_bits.h"
#include "props/constants.h"
#include "props/pow_import.h"
#include "random_stream.h"

namespace vk38if::test {
namespace {

constexpr int kAllFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;

struct Outcome {
  double value;
  int flags;
};

// One call from a clear set of flags; volatile operands, so that nothing is folded.
template <class Pow>
Outcome call(Pow pow_function, double x, double y) {
  volatile double vx = x;
  volatile double vy = y;
  std::feclearexcept(kAllFlags);
  const double r = pow_function(vx, vy);
  const int flags = std::fetestexcept(kAllFlags);
  return {r, flags};
}

using PowFunction = double (*)(double, double);

// pow as every other program binds it, the C library's default version, looked up at run time:
// this file's own calls of pow are bound to the library's symbol by pow_import.h, as the
// library's are.
PowFunction system_pow() {
  static const PowFunction f = reinterpret_cast<PowFunction>(dlsym(RTLD_DEFAULT, "pow"));
  return f;
}

::testing::AssertionResult same_as_pow(double x, double y) {
  const Outcome expected = call(system_pow(), x, y);
  const Outcome actual = call([](double a, double b) { return props::crt_pow(a, b); }, x, y);
  if (!host::same_bits(expected.value, actual.value) || expected.flags != actual.flags) {
    return ::testing::AssertionFailure()
           << "pow(" << host::describe(x) << ", " << host::describe(y) << "): pow gives "
           << host::describe(expected.value) << " flags 0x" << std::hex << expected.flags
           << ", the binding " << host::describe(actual.value) << " flags 0x" << actual.flags;
  }
  return ::testing::AssertionSuccess();
}

// The comparison is between two functions: pow's default version and the one the library binds.
TEST(PowBinding, ComparesTwoFunctions) {
  ASSERT_NE(system_pow(), nullptr) << dlerror();
  const void *bound = dlvsym(RTLD_DEFAULT, "__pow_finite", "GLIBC_2.15");
  ASSERT_NE(bound, nullptr) << dlerror();
  EXPECT_NE(reinterpret_cast<const void *>(system_pow()), bound);
}

TEST(PowBinding, ViscosityExponentsAndTheWholeRangeGivePowsBitsAndFlags) {
  host::RandomStream random(0x38F1);
  std::int64_t mismatches = 0;
  // The routine's exponents, (1/T - 1/VISB(i)) * VISA(i), for T from 30 K to 5000 K.
  for (int k = 0; k < 1000000; ++k) {
    const double t = 30.0 + 4970.0 * random.unit();
    const double r = 1.0 / t;
    const int i = k % 4;
    const double d = r - props::kVisBReciprocal[i];
    const double e = d * props::kVisA[i];
    const ::testing::AssertionResult same = same_as_pow(10.0, e);
    if (!same && ++mismatches <= 5) ADD_FAILURE() << same.message();
  }
  // Exponents over [-330, 310]: overflow, subnormal results and underflow to zero included.
  for (int k = 0; k < 200000; ++k) {
    const double e = -330.0 + 640.0 * random.unit();
    const ::testing::AssertionResult same = same_as_pow(10.0, e);
    if (!same && ++mismatches <= 5) ADD_FAILURE() << same.message();
  }
  EXPECT_EQ(0, mismatches);
}

TEST(PowBinding, EdgesGivePowsBitsAndFlags) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double snan = std::numeric_limits<double>::signaling_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    double x, y;
  };
  const Case cases[] = {
      {10.0, 308.25},   {10.0, 309.0},    {10.0, 400.0},    {10.0, 1e300},   // overflow
      {10.0, -307.9},   {10.0, -310.5},   {10.0, -323.3},   {10.0, -324.0},  // subnormal
      {10.0, -330.0},   {10.0, -1e300},                                      // underflow to 0
      {10.0, 0.0},      {10.0, -0.0},     {10.0, 1.0},      {10.0, 22.0},   {10.0, 23.0},
      {10.0, -1.0},     {10.0, 0x1p-60},  {10.0, -0x1p-1074},
      {10.0, inf},      {10.0, -inf},     {10.0, nan},      {10.0, -nan},   {10.0, snan},
      {nan, 0.0},       {inf, 2.0},       {-inf, 3.0},      {-inf, -3.0},   {inf, -0.5},
      {0.0, -1.0},      {-0.0, -1.0},     {0.0, -2.5},      {-0.0, 3.0},    {0.0, 0.0},
      {-8.0, 1.0 / 3},  {-1.0, inf},      {-2.0, 0.5},      {1.0, nan},     {tiny, 0.5},
      {tiny, 2.0},      {2.0, -1074.0},   {2.0, -1075.0},   {-10.0, 309.0}, {0.5, 1025.0},
  };
  for (const Case &c : cases) EXPECT_TRUE(same_as_pow(c.x, c.y));
}

}  // namespace
}  // namespace vk38if::test
