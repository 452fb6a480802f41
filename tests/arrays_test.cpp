// The array library (vk38if_arrays), loaded by file name as a caller loads it and handed the
// routines of the vk38if library loaded beside it: its results are the bits of one call of the
// routine per state; it reads and writes only the elements of its arrays, under guard pages;
// and it refuses NULL pointers, negative counts and strides, too few loadings and sizes past an
// offset's range with their statuses, touching nothing.
#include "support/guard_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "double_bits.h"
#include "library_loader.h"
#include "vk38if_arrays.h"

namespace vk38if::test {
namespace {

using MixtureMany = decltype(&vk38if_enthalpy_many);
using MolarMassMany = decltype(&vk38if_molar_mass_many);
using LoadingMany = decltype(&vk38if_inverse_loading_many);

// The two libraries, loaded once for all cases.
struct Libraries {
  // Members initialise in the order they are declared, so both libraries must stay above the
  // routines and symbols taken from them. Moving a pointer above its library would look it up in
  // an object not yet constructed.
  host::Library vk38if{host::default_library_path()};
  host::Library arrays{host::executable_directory() + VK38IF_ARRAYS_FILE};
  host::Routines routines = vk38if.routines();
  MolarMassMany molar_mass_many =
      reinterpret_cast<MolarMassMany>(arrays.symbol("vk38if_molar_mass_many"));
  MixtureMany enthalpy_many = reinterpret_cast<MixtureMany>(arrays.symbol("vk38if_enthalpy_many"));
  MixtureMany viscosity_many =
      reinterpret_cast<MixtureMany>(arrays.symbol("vk38if_viscosity_many"));
  LoadingMany inverse_loading_many =
      reinterpret_cast<LoadingMany>(arrays.symbol("vk38if_inverse_loading_many"));
  bool complete() const {
    return routines.complete() && molar_mass_many && enthalpy_many && viscosity_many &&
           inverse_loading_many;
  }
};

// The function-local static is built on the first call and lives until the program exits, so the
// function pointers inside it stay usable in every test case.
const Libraries &libraries() {
  static const Libraries loaded;
  return loaded;
}

// One call of a mixture routine, as a host makes it: XIN = (T, 0, z(1..nc)).
double one_mixture_call(vk38if_routine7 routine, bool with_temperature, double t, const double *z,
                        std::int64_t nc) {
  double xin[6] = {t, 0.0, 0.0, 0.0, 0.0, 0.0};
  // The bound of 4 keeps a larger nc from writing past xin, and fractions beyond nc stay 0.0.
  for (std::int64_t i = 0; i < nc && i < 4; ++i) xin[2 + i] = z[i];
  const std::int64_t iin[1] = {nc}, nout = 1, ipyout[1] = {1};
  // Positions count from 1: T is at 1, the zero at 2 and the first fraction at 3, which is xin[2].
  // A routine without T gets only the position of the fractions.
  const std::int64_t ipxin_tz[3] = {1, 2, 3}, ipxin_z[1] = {3};
  std::int64_t istat = 0;
  double y = 0.0;
  routine(xin, iin, &y, &nout, with_temperature ? ipxin_tz : ipxin_z, ipyout, &istat);
  return y;
}

// One call of the inverse loading: XIN = (w(1..4), a1, b1, a2, b2); outputs y[0..3].
void one_loading_call(const double *w, std::int64_t nw, const double *p, std::int64_t nout,
                      double *y) {
  // The loadings fill xin[0..3] and the four parameters follow, so p[0] sits at position 5 counted
  // from 1, the 5 in ipxin.
  double xin[8] = {0, 0, 0, 0, p[0], p[1], p[2], p[3]};
  // With nw below 4 the remaining loadings are zero. The guard-page test passes 3, so the array
  // call must give the bits that a fourth loading of 0 gives.
  for (std::int64_t i = 0; i < nw && i < 4; ++i) xin[i] = w[i];
  const std::int64_t iin[2] = {0, 2}, ipxin[5] = {1, 1, 1, 5, 1}, ipyout[1] = {1};
  std::int64_t istat = 0;
  libraries().routines.inverse_loading(xin, iin, y, &nout, ipxin, ipyout, &istat, nullptr,
                                       nullptr, nullptr, nullptr);
}

::testing::AssertionResult same_bits_everywhere(const std::vector<double> &expected,
                                                const std::vector<double> &actual) {
  // The length comes from expected, so actual must be at least as long. Comparing bits instead of
  // using == lets equal NaNs pass and tells 0.0 from -0.0, and the first mismatch ends the scan.
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (!host::same_bits(expected[k], actual[k])) {
      return ::testing::AssertionFailure()
             << "element " << k << ": " << host::describe_mismatch(expected[k], actual[k]);
    }
  }
  return ::testing::AssertionSuccess();
}

class Arrays : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so the cases can call these
    // pointers without checking them for null.
    ASSERT_TRUE(libraries().complete())
        << "vk38if: " << libraries().vk38if.error() << "; arrays: " << libraries().arrays.error();
  }
  const Libraries &lib = libraries();
};

constexpr std::int64_t kStates = 100000;

// Random states: T from 150 K to 2000 K, fractions and loadings from -0.5 to 5 (negative,
// above one and unnormalised included: the library takes whatever it is given).
struct RandomStates {
  // Rows of z and w are four elements wide, the most a state can use. One engine fills t, then z,
  // then w, so changing that order or the seed changes every state that follows.
  explicit RandomStates(std::int64_t n, unsigned seed) : t(n), z(4 * n), w(4 * n) {
    std::mt19937_64 engine(seed);
    std::uniform_real_distribution<double> temperature(150.0, 2000.0), amount(-0.5, 5.0);
    for (auto &x : t) x = temperature(engine);
    for (auto &x : z) x = amount(engine);
    for (auto &x : w) x = amount(engine);
  }
  std::vector<double> t, z, w;
};

TEST_F(Arrays, MixtureRoutinesGiveTheBitsOfOneCallPerState) {
  const RandomStates s(kStates, 38);
  struct Routine {
    const char *name;
    vk38if_routine7 scalar;
    MixtureMany many;  // null: the molar mass, which takes no T
  };
  // The null in the molar mass row is tested twice below: it selects the array function without T,
  // and it makes the scalar call leave T out.
  const Routine routines[] = {{"molar mass", lib.routines.molar_mass, nullptr},
                              {"enthalpy", lib.routines.enthalpy, lib.enthalpy_many},
                              {"viscosity", lib.routines.viscosity, lib.viscosity_many}};
  for (const Routine &r : routines) {
    // Rows of every count the routines take, one z for all states, one T for all states.
    for (std::int64_t nc = 1; nc <= 4; ++nc) {
      for (int layout = 0; layout < 3; ++layout) {
        // Layout 0 gives each state its own T and row, layout 1 repeats the first row through
        // stride 0, and layout 2 repeats the first T. Rows are packed to nc, so with nc 3 state 5
        // reads z[15] to z[17].
        const std::int64_t z_stride = layout == 1 ? 0 : nc;
        const std::int64_t t_stride = layout == 2 ? 0 : 1;
        SCOPED_TRACE(std::string(r.name) + ", nc " + std::to_string(nc) + ", layout " +
                     std::to_string(layout));
        std::vector<double> expected(kStates), actual(kStates);
        for (std::int64_t k = 0; k < kStates; ++k) {
          expected[k] = one_mixture_call(r.scalar, r.many != nullptr, s.t[k * t_stride],
                                         s.z.data() + k * z_stride, nc);
        }
        // The molar mass call has no T stride to vary, so its layout 2 repeats layout 0.
        const std::int64_t bad = r.many
            ? r.many(r.scalar, kStates, s.t.data(), t_stride, s.z.data(), z_stride, nc,
                     actual.data())
            : lib.molar_mass_many(r.scalar, kStates, s.z.data(), z_stride, nc, actual.data());
        EXPECT_EQ(0, bad);
        EXPECT_TRUE(same_bits_everywhere(expected, actual));
      }
    }
  }
}

TEST_F(Arrays, InverseLoadingGivesTheBitsOfOneCallPerState) {
  const RandomStates s(kStates, 83);
  const double p[4] = {3.0, 1.0, 4.0, 2.0};
  // The values below 1 ask for no output, and 6 asks for more than the four there are.
  for (std::int64_t nout : {-1, 0, 1, 2, 3, 4, 6}) {
    // This is both the outputs expected per state and the row stride: nout -1 gives 0, 2 gives 2
    // and 6 gives 4.
    const std::int64_t written = nout <= 0 ? 0 : (nout < 4 ? nout : 4);
    SCOPED_TRACE("nout " + std::to_string(nout));
    // Both buffers hold four elements per state whatever nout is. With nout 2 the rows fill the
    // first 200000 of 400000 elements, and the rest must still be 0.0, so a write beyond the rows
    // shows as a mismatch.
    std::vector<double> expected(kStates * 4, 0.0), actual(kStates * 4, 0.0);
    for (std::int64_t k = 0; k < kStates; ++k) {
      double y[4] = {0, 0, 0, 0};
      one_loading_call(s.w.data() + 4 * k, 4, p, nout, y);
      for (std::int64_t j = 0; j < written; ++j) expected[k * written + j] = y[j];
    }
    // For nout -1 and 0 the output stride passed is 0, which must be accepted with status 0 and
    // leave actual untouched.
    EXPECT_EQ(0, lib.inverse_loading_many(lib.routines.inverse_loading, kStates, s.w.data(), 4,
                                          4, p, nout, actual.data(), written));
    EXPECT_TRUE(same_bits_everywhere(expected, actual));
  }
}

// An array of `count` doubles in guarded pages, with its last element at the end of a page
// before a no-access one (flush_after), or its first at the start of a page after one; filled
// with `values`, or a pattern without them, then given `access`.
class GuardedArray {
 public:
  // Of the four extra pages two are the outer guards and two make up for the division rounding
  // down. For 333 doubles, 2664 bytes, this gives 0 + 4 pages, two of them open.
  GuardedArray(std::size_t count, bool flush_after, PageAccess access,
               const double *values = nullptr)
      : pages_(count * sizeof(double) / 4096 + 4) {
    const std::size_t open = pages_.pages() - 2;
    // The pages are opened for writing first because the fill below needs it; the requested access
    // is set only afterwards.
    for (std::size_t i = 1; i <= open; ++i) pages_.set(i, PageAccess::kReadWrite);
    const std::size_t bytes = open * pages_.page_size();
    // Flush to the end, one double in two open pages of 4096 bytes starts at offset 8184, so
    // reading the next element hits the guard page.
    data_ = reinterpret_cast<double *>(
        pages_.page(1) + (flush_after ? bytes - count * sizeof(double) : 0));
    // The pattern runs from 1.0 to 2.5 and repeats every 7 elements. As 7 is no multiple of the
    // row width 4, neighbouring rows differ: the first starts at 1.0, the second at 2.0, and a
    // wrong row offset shows in the results.
    for (std::size_t i = 0; i < count; ++i) {
      data_[i] = values ? values[i] : 1.0 + 0.25 * static_cast<double>(i % 7);
    }
    for (std::size_t i = 1; i <= open; ++i) pages_.set(i, access);
  }
  bool ok() const { return pages_.ok(); }
  double *data() const { return data_; }

 private:
  GuardedPages pages_;
  double *data_ = nullptr;
};

std::string fault_text(const Fault &f) {
  return std::string(f.write ? "a write" : "a read") + " at 0x" + std::to_string(f.address);
}

TEST_F(Arrays, ReadAndWriteOnlyTheirElementsUnderGuardPages) {
  const double p_values[4] = {3.0, 1.0, 4.0, 2.0};
  for (std::int64_t n : {1, 333}) {
    // Each placement catches overruns on one side only: arrays ending at a guard page expose
    // accesses past the end, those starting after one expose accesses before the start.
    for (bool flush_after : {true, false}) {
      SCOPED_TRACE("n " + std::to_string(n) + (flush_after ? ", arrays end at a guard page"
                                                           : ", arrays start after one"));
      const auto un = static_cast<std::size_t>(n);
      GuardedArray t(un, flush_after, PageAccess::kRead), z(4 * un, flush_after, PageAccess::kRead),
          z_one(3, flush_after, PageAccess::kRead), w(4 * un, flush_after, PageAccess::kRead),
          p(4, flush_after, PageAccess::kRead, p_values),
          out(un, flush_after, PageAccess::kReadWrite),
          out_rows(3 * un, flush_after, PageAccess::kReadWrite);
      ASSERT_TRUE(t.ok() && z.ok() && z_one.ok() && w.ok() && p.ok() && out.ok() && out_rows.ok());
      // The 9 is a marker that differs from the expected 0, so a status that was never assigned
      // fails the check below.
      std::int64_t status[5] = {9, 9, 9, 9, 9};
      const Fault fault = run_guarded([&] {
        status[0] = lib.molar_mass_many(lib.routines.molar_mass, n, z.data(), 4, 4, out.data());
        // This call and the two others that write to out overwrite the molar mass results, so for
        // them only the status and the absence of a fault are checked.
        status[1] = lib.enthalpy_many(lib.routines.enthalpy, n, t.data(), 1, z.data(), 4, 4,
                                      out.data());
        status[2] = lib.viscosity_many(lib.routines.viscosity, n, t.data(), 1, z_one.data(), 0, 3,
                                       out.data());
        // Three loadings are used from rows four apart, so the stride and the count differ and
        // mixing them up would change the results.
        status[3] = lib.inverse_loading_many(lib.routines.inverse_loading, n, w.data(), 4, 3,
                                             p.data(), 3, out_rows.data(), 3);
        status[4] = lib.enthalpy_many(lib.routines.enthalpy, n, t.data(), 0, z.data(), 4, 4,
                                      out.data());
      });
      // The comparison below makes sense only if all five calls ran to the end, hence ASSERT here.
      ASSERT_FALSE(fault.happened) << fault_text(fault);
      for (std::int64_t s : status) EXPECT_EQ(0, s);
      // The last call's values, and the inverse loading's rows, against one call per state.
      for (std::int64_t k = 0; k < n; ++k) {
        // The last call used T stride 0, so each state is compared at the first temperature.
        const double e = one_mixture_call(lib.routines.enthalpy, true, t.data()[0],
                                          z.data() + 4 * k, 4);
        ASSERT_TRUE(host::same_bits(e, out.data()[k])) << "state " << k;
        double y[4];
        one_loading_call(w.data() + 4 * k, 3, p.data(), 3, y);
        for (int j = 0; j < 3; ++j) ASSERT_TRUE(host::same_bits(y[j], out_rows.data()[3 * k + j]));
      }
    }
  }
}

TEST_F(Arrays, RefuseWhatTheyCannotEvaluateAndTouchNothing) {
  // Every array on a no-access page: a refused call, or one of no states, must not touch them.
  GuardedPages none(2);
  ASSERT_TRUE(none.ok());
  auto *a = reinterpret_cast<double *>(none.page(1));
  const vk38if_routine7 visc = lib.routines.viscosity;
  const vk38if_routine11 isow = lib.routines.inverse_loading;
  constexpr std::int64_t kHuge = INT64_MAX / 4;
  struct Case {
    const char *what;
    std::int64_t expected;
    std::int64_t (*call)(const Libraries &, double *, vk38if_routine7, vk38if_routine11);
  };
  const Case cases[] = {
      {"no states", 0,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.viscosity_many(r, 0, x, 1, x, 4, 4, x);
       }},
      {"no states of inverse loading", 0,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 0, x, 4, 4, x, 4, x, 4);
       }},
      {"NULL routine", VK38IF_ARRAYS_NULL_POINTER,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11) {
         return l.viscosity_many(nullptr, 3, x, 1, x, 4, 4, x);
       }},
      {"NULL T", VK38IF_ARRAYS_NULL_POINTER,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.enthalpy_many(r, 3, nullptr, 1, x, 4, 4, x);
       }},
      {"NULL z", VK38IF_ARRAYS_NULL_POINTER,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.molar_mass_many(r, 3, nullptr, 4, 4, x);
       }},
      {"NULL out", VK38IF_ARRAYS_NULL_POINTER,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.viscosity_many(r, 3, x, 1, x, 4, 4, nullptr);
       }},
      {"NULL w", VK38IF_ARRAYS_NULL_POINTER,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 3, nullptr, 4, 4, x, 4, x, 4);
       }},
      {"NULL P", VK38IF_ARRAYS_NULL_POINTER,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 3, x, 4, 4, nullptr, 4, x, 4);
       }},
      {"n < 0", VK38IF_ARRAYS_NEGATIVE_COUNT,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.viscosity_many(r, -1, x, 1, x, 4, 4, x);
       }},
      {"n < 0, inverse loading", VK38IF_ARRAYS_NEGATIVE_COUNT,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, INT64_MIN, x, 4, 4, x, 4, x, 4);
       }},
      {"negative z stride", VK38IF_ARRAYS_BAD_STRIDE,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.molar_mass_many(r, 3, x, -4, 4, x);
       }},
      {"negative T stride", VK38IF_ARRAYS_BAD_STRIDE,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.viscosity_many(r, 3, x, -1, x, 4, 4, x);
       }},
      {"output rows overlap", VK38IF_ARRAYS_BAD_STRIDE,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 3, x, 4, 4, x, 4, x, 3);
       }},
      {"nout 3 with two loadings", VK38IF_ARRAYS_TOO_FEW_LOADINGS,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 3, x, 2, 2, x, 3, x, 3);
       }},
      {"nout 1 with one loading", VK38IF_ARRAYS_TOO_FEW_LOADINGS,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 3, x, 1, 1, x, 1, x, 1);
       }},
      {"rows past an offset's range", VK38IF_ARRAYS_TOO_LARGE,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.molar_mass_many(r, kHuge, x, 4, 4, x);
       }},
      {"outputs past an offset's range", VK38IF_ARRAYS_TOO_LARGE,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.viscosity_many(r, INT64_MAX, x, 0, x, 0, 4, x);
       }},
      {"loading rows past an offset's range", VK38IF_ARRAYS_TOO_LARGE,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, kHuge, x, 0, 4, x, 4, x, 4);
       }},
      // The documented order, one row per pair of neighbours in it: the earlier check decides.
      {"NULL and n < 0", VK38IF_ARRAYS_NULL_POINTER,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.enthalpy_many(r, -1, x, 1, nullptr, 4, 4, x);
       }},
      {"NULL w and n < 0", VK38IF_ARRAYS_NULL_POINTER,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, -1, nullptr, 4, 4, x, 4, x, 4);
       }},
      {"n < 0 and a negative stride", VK38IF_ARRAYS_NEGATIVE_COUNT,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.molar_mass_many(r, -1, x, -4, 4, x);
       }},
      {"n < 0 and too few loadings", VK38IF_ARRAYS_NEGATIVE_COUNT,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, -1, x, 1, 1, x, 1, x, 1);
       }},
      {"output rows overlap and too few loadings", VK38IF_ARRAYS_BAD_STRIDE,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 3, x, 1, 1, x, 3, x, 2);
       }},
      {"n = 0 and too few loadings", VK38IF_ARRAYS_TOO_FEW_LOADINGS,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 0, x, 2, 1, x, 1, x, 1);
       }},
      {"n = 0 and a negative stride", VK38IF_ARRAYS_BAD_STRIDE,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.viscosity_many(r, 0, x, 1, x, -4, 4, x);
       }},
      {"too large and the output over the input", VK38IF_ARRAYS_TOO_LARGE,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.enthalpy_many(r, INT64_MAX, x, 0, x + 8, 0, 4, x);
       }},
      // The output over an input: refused whatever the strides.
      {"out over T, T stride 0", VK38IF_ARRAYS_OVERLAP,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.enthalpy_many(r, 3, x, 0, x + 8, 0, 4, x);
       }},
      {"out over the last T", VK38IF_ARRAYS_OVERLAP,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.viscosity_many(r, 3, x, 1, x + 8, 0, 4, x + 2);
       }},
      {"out between the Ts", VK38IF_ARRAYS_OVERLAP,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.viscosity_many(r, 3, x, 2, x + 8, 0, 4, x + 1);
       }},
      {"T over the last output", VK38IF_ARRAYS_OVERLAP,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.enthalpy_many(r, 3, x + 2, 1, x + 8, 0, 4, x);
       }},
      {"out over z's last element", VK38IF_ARRAYS_OVERLAP,
       [](const Libraries &l, double *x, vk38if_routine7 r, vk38if_routine11) {
         return l.molar_mass_many(r, 2, x, 4, 3, x + 6);
       }},
      {"out over w's last loading read", VK38IF_ARRAYS_OVERLAP,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 2, x, 4, 4, x + 16, 3, x + 6, 3);
       }},
      {"out over P's last element", VK38IF_ARRAYS_OVERLAP,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 2, x, 4, 4, x + 16, 1, x + 19, 1);
       }},
      {"out over P only on the last row", VK38IF_ARRAYS_OVERLAP,
       [](const Libraries &l, double *x, vk38if_routine7, vk38if_routine11 r) {
         return l.inverse_loading_many(r, 3, x, 0, 4, x + 16, 2, x + 8, 4);
       }},
  };
  for (const Case &c : cases) {
    std::int64_t status = 9;
    const Fault fault = run_guarded([&] { status = c.call(lib, a, visc, isow); });
    EXPECT_FALSE(fault.happened) << c.what << ": " << fault_text(fault);
    EXPECT_EQ(c.expected, status) << c.what;
  }
}

// Outputs beside their inputs, sharing no element: evaluated. With one more element each,
// the rows above are refused.
TEST_F(Arrays, OutputBesideAnInputIsEvaluated) {
  double x[32];
  for (int i = 0; i < 32; ++i) x[i] = 300.0 + i;
  const double p[4] = {3.0, 1.0, 4.0, 2.0};
  EXPECT_EQ(0, lib.enthalpy_many(lib.routines.enthalpy, 3, x, 1, x + 8, 0, 4, x + 3));
  EXPECT_EQ(0, lib.viscosity_many(lib.routines.viscosity, 3, x + 3, 1, x + 8, 0, 4, x));
  EXPECT_EQ(0, lib.molar_mass_many(lib.routines.molar_mass, 2, x, 4, 3, x + 7));
  EXPECT_EQ(0, lib.molar_mass_many(lib.routines.molar_mass, 2, x + 2, 4, 3, x));
  EXPECT_EQ(0, lib.inverse_loading_many(lib.routines.inverse_loading, 2, x, 4, 3, p, 3,
                                        x + 7, 3));
  EXPECT_EQ(0, lib.inverse_loading_many(lib.routines.inverse_loading, 2, x + 6, 4, 4, p, 3,
                                        x, 3));
  // No output per state writes nothing, so nothing overlaps.
  EXPECT_EQ(0, lib.inverse_loading_many(lib.routines.inverse_loading, 2, x, 4, 4, p, 0, x, 0));
}

// Routines that are not vk38if's: they store a given status per call and record what they
// were handed, so that a test sees the counting of ISTAT and the positions and counts passed.
struct StubCall {
  std::int64_t count;  // IIN(1)
  std::int64_t output_position;
  std::int64_t nout;
};
struct StubRecord {
  const std::int64_t *statuses = nullptr;  // stored in ISTAT, one per call
  std::int64_t calls = 0;
  StubCall seen[8] = {};
};
StubRecord stub;

void stub_routine7(const double *, const std::int64_t *iin, double *, const std::int64_t *nout,
                   const std::int64_t *, const std::int64_t *ipyout, std::int64_t *istat) {
  if (stub.calls < 8) stub.seen[stub.calls] = {iin[0], ipyout[0], *nout};
  *istat = stub.statuses ? stub.statuses[stub.calls] : 1;
  ++stub.calls;
}

void stub_routine11(const double *xin, const std::int64_t *iin, double *yout,
                    const std::int64_t *nout, const std::int64_t *ipxin,
                    const std::int64_t *ipyout, std::int64_t *istat, const void *, const void *,
                    const void *, const void *) {
  stub_routine7(xin, iin, yout, nout, ipxin, ipyout, istat);
}

void reset_stub(const std::int64_t *statuses) { stub = StubRecord{statuses}; }

TEST_F(Arrays, CountTheStatesWhoseStatusIsNotOne) {
  const std::int64_t statuses[6] = {1, 0, 2, 1, -1, 1};
  double in[32] = {}, out[24] = {};
  const double p[4] = {3.0, 1.0, 4.0, 2.0};
  for (const std::int64_t *given : {statuses, statuses + 1}) {
    const std::int64_t expected = 3;  // 0, 2 and -1, in either window of five
    reset_stub(given);
    EXPECT_EQ(expected, lib.molar_mass_many(stub_routine7, 5, in, 4, 4, out));
    reset_stub(given);
    EXPECT_EQ(expected, lib.enthalpy_many(stub_routine7, 5, in, 1, in + 8, 0, 4, out));
    reset_stub(given);
    EXPECT_EQ(expected, lib.viscosity_many(stub_routine7, 5, in, 0, in + 8, 4, 4, out));
    reset_stub(given);
    EXPECT_EQ(expected,
              lib.inverse_loading_many(stub_routine11, 5, in, 4, 4, p, 4, out, 4));
    EXPECT_EQ(5, stub.calls);
  }
  const std::int64_t all_zero[3] = {0, 0, 0}, all_two[3] = {2, 2, 2};
  for (const std::int64_t *given : {all_zero, all_two}) {
    reset_stub(given);
    EXPECT_EQ(3, lib.viscosity_many(stub_routine7, 3, in, 1, in + 8, 4, 4, out));
    reset_stub(given);
    EXPECT_EQ(3, lib.inverse_loading_many(stub_routine11, 3, in, 4, 4, p, 2, out, 2));
  }
}

// Output positions and counts beyond 32 bits reach the routine whole; the last addressable
// state is evaluated. The output array is a single element (the stub writes nothing), after
// the inputs, so that the span of rows above it holds no input.
TEST_F(Arrays, PositionsAndCountsBeyond32BitsReachTheRoutine) {
  struct {
    double w[2];
    double p[4];
    double out[1];
  } a = {{1.0, 1.0}, {3.0, 1.0, 4.0, 2.0}, {0.0}};
  constexpr std::int64_t kLastAddressableStride = INT64_MAX / 8 - 1;
  const std::int64_t strides[] = {std::int64_t{1} << 31, std::int64_t{1} << 32,
                                  kLastAddressableStride};
  for (std::int64_t stride : strides) {
    reset_stub(nullptr);
    EXPECT_EQ(0, lib.inverse_loading_many(stub_routine11, 2, a.w, 0, 2, a.p, 1, a.out, stride))
        << "stride " << stride;
    ASSERT_EQ(2, stub.calls);
    EXPECT_EQ(1, stub.seen[0].output_position);
    EXPECT_EQ(stride + 1, stub.seen[1].output_position);
    EXPECT_EQ(1, stub.seen[1].nout);
  }
  // One state more, or a stride one more, passes the last element's offset.
  EXPECT_EQ(VK38IF_ARRAYS_TOO_LARGE,
            lib.inverse_loading_many(stub_routine11, 2, a.w, 0, 2, a.p, 1, a.out,
                                     kLastAddressableStride + 1));
  EXPECT_EQ(VK38IF_ARRAYS_TOO_LARGE,
            lib.inverse_loading_many(stub_routine11, 3, a.w, 0, 2, a.p, 1, a.out,
                                     kLastAddressableStride));
  // The count is handed on as given, and taken as four components when copied.
  const std::int64_t big_count = (std::int64_t{1} << 32) + 2;
  reset_stub(nullptr);
  double z[4] = {0.1, 0.2, 0.3, 0.4}, out = 0.0;
  EXPECT_EQ(0, lib.molar_mass_many(stub_routine7, 1, z, 4, big_count, &out));
  EXPECT_EQ(big_count, stub.seen[0].count);
  EXPECT_EQ(0, lib.molar_mass_many(lib.routines.molar_mass, 1, z, 4, big_count, &out));
  EXPECT_TRUE(host::same_bits(one_mixture_call(lib.routines.molar_mass, false, 0.0, z, 4), out))
      << host::describe_mismatch(one_mixture_call(lib.routines.molar_mass, false, 0.0, z, 4),
                                 out);
}

// A routine as the other shape of routine, as a caller that mixes them up passes it.
template <typename To, typename From>
To routine_as(From routine) {
  To as{};
  std::memcpy(&as, &routine, sizeof as);
  return as;
}

// Each of vk38if's routines handed to each array call, the wrong ones included: the routine
// reads only the call's own frame (AddressSanitizer reports a read past it), and writes only
// out's elements (under guard pages: out's first element starts a page, its last ends one).
TEST_F(Arrays, AnyRoutineKeepsToTheCallsFrame) {
  const vk38if_routine7 routines[4] = {
      lib.routines.molar_mass, lib.routines.enthalpy, lib.routines.viscosity,
      routine_as<vk38if_routine7>(lib.routines.inverse_loading)};
  const char *names[4] = {"molar mass", "enthalpy", "viscosity", "inverse loading"};
  const double p[4] = {3.0, 1.0, 4.0, 2.0};
  double t[3] = {300.0, 400.0, 500.0}, z[12];
  for (int i = 0; i < 12; ++i) z[i] = 0.125 * (i % 4 + 1);
  for (bool flush_after : {true, false}) {
    for (int r = 0; r < 4; ++r) {
      SCOPED_TRACE(std::string(names[r]) + (flush_after ? ", out ends at a guard page"
                                                        : ", out starts after one"));
      const vk38if_routine7 routine = routines[r];
      const auto routine11 = routine_as<vk38if_routine11>(routine);
      for (std::int64_t nout : {0, 1, 4}) {
        const std::int64_t written = nout < 1 ? 0 : nout;
        GuardedArray out(written == 0 ? 1 : 3 * written, flush_after, PageAccess::kReadWrite);
        GuardedArray one(3, flush_after, PageAccess::kReadWrite);
        ASSERT_TRUE(out.ok() && one.ok());
        std::int64_t status[4] = {9, 9, 9, 9};
        // With no output per state, out is left no-access: nothing may be written there.
        GuardedPages nothing(1);
        double *no_out = reinterpret_cast<double *>(nothing.page(0));
        const Fault fault = run_guarded([&] {
          status[0] = lib.molar_mass_many(routine, 3, z, 4, 4, one.data());
          status[1] = lib.enthalpy_many(routine, 3, t, 1, z, 4, 4, one.data());
          status[2] = lib.viscosity_many(routine, 3, t, 1, z, 0, 4, one.data());
          status[3] = lib.inverse_loading_many(routine11, 3, z, 4, 4, p, nout,
                                               written == 0 ? no_out : out.data(), written);
        });
        ASSERT_FALSE(fault.happened) << "nout " << nout << ": " << fault_text(fault);
        for (std::int64_t s : status) EXPECT_EQ(0, s) << "nout " << nout;
      }
    }
  }
}

}  // namespace
}  // namespace vk38if::test
