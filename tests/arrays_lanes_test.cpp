// The exact build's viscosity over many states on SIMD lanes (src/arrays/viscosity_lanes.cpp):
// vk38if_viscosity_many against one call of the routine per state, to the last bit, in the
// product (AVX2 where this processor has it) and in the test-only build that never chooses
// AVX2, on a million random states and on every case that the lanes leave to the routine:
// exponents that the double path leaves undecided, temperatures that are NaN, infinite, zero,
// negative or far out of range, counts 0 to 5, strides 0 and above 1, and counts of states that
// are not a multiple of the lanes. A routine other than the viscosity gives its own values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "double_bits.h"
#include "exp10_paths.h"
#include "library_loader.h"
#include "props/constants.h"
#include "random_stream.h"
#include "vk38if_arrays.h"

namespace vk38if::test {
namespace {

using MixtureMany = decltype(&vk38if_viscosity_many);

struct ArrayLibrary {
  const char *name;
  const host::Library *library;
  MixtureMany viscosity_many;
};

struct Libraries {
  host::Library vk38if{host::default_library_path()};
  host::Routines routines = vk38if.routines();
  host::Library product{host::executable_directory() + VK38IF_ARRAYS_FILE};
  host::Library sse2_only{host::executable_directory() + VK38IF_ARRAYS_SSE2_FILE};
  ArrayLibrary arrays[2] = {{"product", &product, viscosity_many_of(product)},
                            {"SSE2 only", &sse2_only, viscosity_many_of(sse2_only)}};

  static MixtureMany viscosity_many_of(const host::Library &l) {
    return reinterpret_cast<MixtureMany>(l.symbol("vk38if_viscosity_many"));
  }
};

const Libraries &libraries() {
  static const Libraries loaded;
  return loaded;
}

// One call of a mixture routine as a host makes it: XIN = (T, 0, z(1..nc)).
double one_call(vk38if_routine7 routine, double t, const double *z, std::int64_t nc) {
  double xin[6] = {t, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (std::int64_t i = 0; i < nc && i < 4; ++i) xin[2 + i] = z[i];
  const std::int64_t iin[1] = {nc}, nout = 1, ipxin[3] = {1, 2, 3}, ipyout[1] = {1};
  std::int64_t istat = 0;
  double y = 0.0;
  routine(xin, iin, &y, &nout, ipxin, ipyout, &istat);
  return y;
}

// The states of one array call and the call itself, checked against one routine call each.
struct Layout {
  std::int64_t n, t_stride, z_stride, nc;
};

::testing::AssertionResult matches_one_call_per_state(const ArrayLibrary &a,
                                                      vk38if_routine7 routine, const Layout &l,
                                                      const std::vector<double> &t,
                                                      const std::vector<double> &z) {
  // A guard element on each side of the output, which the call must leave alone.
  const double guard = -12345.0;
  std::vector<double> out(static_cast<std::size_t>(l.n) + 2, guard);
  const std::int64_t bad =
      a.viscosity_many(routine, l.n, t.data(), l.t_stride, z.data(), l.z_stride, l.nc,
                       out.data() + 1);
  if (bad != 0) return ::testing::AssertionFailure() << "returned " << bad;
  if (!host::same_bits(guard, out.front()) || !host::same_bits(guard, out.back())) {
    return ::testing::AssertionFailure() << "wrote outside out[0..n-1]";
  }
  for (std::int64_t k = 0; k < l.n; ++k) {
    const double expected = one_call(routine, t[k * l.t_stride], z.data() + k * l.z_stride, l.nc);
    if (!host::same_bits(expected, out[k + 1])) {
      return ::testing::AssertionFailure()
             << "state " << k << " (T " << host::describe(t[k * l.t_stride])
             << "): " << host::describe_mismatch(expected, out[k + 1]);
    }
  }
  return ::testing::AssertionSuccess();
}

class ArraysOnLanes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.routines.complete()) << lib.vk38if.error();
    for (const ArrayLibrary &a : lib.arrays) {
      ASSERT_NE(nullptr, a.viscosity_many) << a.library->path() << ": " << a.library->error();
    }
  }
  const Libraries &lib = libraries();
};

// Whether the double path leaves 10^e undecided for one of the exponents at T.
bool some_power_undecided(double t) {
  const double r = 1.0 / t;
  for (int i = 0; i < 4; ++i) {
    const double d = r - props::kVisBReciprocal[i];
    const double e = d * props::kVisA[i];
    if (!props::detail::double_path(e).decided) return true;
  }
  return false;
}

TEST_F(ArraysOnLanes, AMillionRandomStatesGiveTheRoutinesBits) {
  constexpr std::int64_t kStates = 1000003;  // not a multiple of any lane count
  host::RandomStream random(0x1A4E5);
  std::vector<double> t(kStates), z(4 * kStates);
  for (double &x : t) x = 30.0 + 4970.0 * random.unit();
  for (double &x : z) x = -0.5 + 2.0 * random.unit();
  for (const ArrayLibrary &a : lib.arrays) {
    SCOPED_TRACE(a.name);
    EXPECT_TRUE(matches_one_call_per_state(a, lib.routines.viscosity, {kStates, 1, 4, 4}, t, z));
    EXPECT_TRUE(matches_one_call_per_state(a, lib.routines.viscosity, {kStates, 1, 0, 4}, t, z));
  }
}

TEST_F(ArraysOnLanes, StatesLeftToTheRoutineGiveItsBits) {
  // Temperatures that the lanes leave to the routine, among ordinary ones: exponents that the
  // double path leaves undecided (found here with exp10's own double path), and temperatures
  // whose exponents it does not take.
  std::vector<double> special;
  host::RandomStream random(0x5EED);
  while (special.size() < 40) {
    const double t = 30.0 + 4970.0 * random.unit();
    if (some_power_undecided(t)) special.push_back(t);
  }
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double t : {nan, -nan, inf, -inf, 0.0, -0.0, -300.0, -1.0, 1e-300, 5e-324, 1e-5,
                         0.5, 1e300, 185.24, 283.16, 46.14, 51.5, 1.0}) {
    special.push_back(t);
  }
  // Up to 1031 states (AVX2 is looked for from 256 on), the special temperatures at every lane
  // position, the rest ordinary.
  std::vector<double> t(1031 * 3), z(1031 * 5);
  for (std::size_t k = 0; k < t.size(); ++k) t[k] = 100.0 + 7.0 * static_cast<double>(k);
  for (std::size_t k = 0; k < special.size(); ++k) t[(k * 3) % t.size()] = special[k];
  for (std::size_t k = 0; k < z.size(); ++k) z[k] = 0.05 * static_cast<double>(k % 11) - 0.1;
  // Mole fractions that make the viscosity a NaN, and states with a NaN of each sign, whose sum
  // gives the NaN of whichever operand comes first: the routine's.
  const double z_special[] = {nan, -nan, inf, -inf, 0.0, -0.0, 1e308, -1e308};
  for (std::size_t k = 0; k < 64; ++k) z[(k * 13) % z.size()] = z_special[k % 8];
  const double two_nans[4][4] = {{nan, -nan, 0.5, 0.5},
                                 {-nan, nan, 0.5, 0.5},
                                 {0.5, nan, 0.5, -nan},
                                 {-nan, 0.5, nan, 0.5}};
  for (std::size_t r = 0; r < 40; ++r) {
    for (std::size_t i = 0; i < 4; ++i) z[5 * (7 + 19 * r) + i] = two_nans[r % 4][i];
  }
  for (const ArrayLibrary &a : lib.arrays) {
    for (const std::int64_t nc : {-1, 0, 1, 2, 3, 4, 5}) {
      for (const Layout &l :
           {Layout{1031, 1, 5, nc}, Layout{301, 3, 5, nc}, Layout{1031, 1, 0, nc},
            Layout{257, 0, 4, nc}, Layout{256, 1, 4, nc}, Layout{255, 1, 4, nc},
            Layout{259, 2, 1, nc}, Layout{131, 1, 5, nc}, Layout{43, 3, 5, nc},
            Layout{9, 0, 4, nc}, Layout{8, 1, 4, nc}, Layout{7, 1, 4, nc}, Layout{1, 1, 4, nc}}) {
        SCOPED_TRACE(std::string(a.name) + ", nc " + std::to_string(nc) + ", n " +
                     std::to_string(l.n) + ", strides " + std::to_string(l.t_stride) + " and " +
                     std::to_string(l.z_stride));
        EXPECT_TRUE(matches_one_call_per_state(a, lib.routines.viscosity, l, t, z));
      }
    }
    // One T for every state: an ordinary one, an undecided one, then two that are not taken.
    for (const double one_t : {500.0, special[0], nan, 0.0}) {
      const std::vector<double> t_one(1, one_t);
      SCOPED_TRACE(std::string(a.name) + ", one T " + host::describe(one_t));
      for (const std::int64_t n : {64, 300}) {
        EXPECT_TRUE(matches_one_call_per_state(a, lib.routines.viscosity, {n, 0, 4, 4}, t_one, z));
      }
    }
  }
}

TEST_F(ArraysOnLanes, AnotherRoutineGivesItsOwnValues) {
  std::vector<double> t(300), z(4, 0.25);
  for (std::size_t k = 0; k < t.size(); ++k) t[k] = 250.0 + 3.0 * static_cast<double>(k);
  for (const ArrayLibrary &a : lib.arrays) {
    for (const vk38if_routine7 routine : {lib.routines.enthalpy, lib.routines.molar_mass}) {
      SCOPED_TRACE(a.name);
      EXPECT_TRUE(matches_one_call_per_state(a, routine, {300, 1, 0, 4}, t, z));
    }
  }
}

}  // namespace
}  // namespace vk38if::test
