// The floating-point environment is the host's: every routine leaves the MXCSR control bits
// and the x87 control word as it found them, whatever they are. The MXCSR exception flags are
// sticky: the arithmetic may raise them (IEEE-754 requires it), but a flag the host had raised
// must still be raised afterwards. On ARM64 the same of FPCR (rounding mode, flush-to-zero,
// default NaN) and FPSR's sticky flags.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/assertions.h"
#include "support/linked.h"
#include "x87.h"
#include "worked_results.h"

namespace vk38if::test {
namespace {

using namespace vk38if::host;  // the x87 and MXCSR helpers

#if defined(__x86_64__)
struct FpEnvironment {
  const char *name;
  std::uint32_t mxcsr;
  std::uint16_t x87;
};

void PrintTo(const FpEnvironment &e, std::ostream *os) { *os << e.name; }

// MXCSR rounding: 0x0000 nearest, 0x2000 down, 0x4000 up, 0x6000 toward zero; 0x8000 FTZ,
// 0x0040 DAZ. x87 control word: precision in bits 8-9 (0 single, 2 double, 3 extended),
// rounding in bits 10-11 (1 down, 2 up, 3 toward zero), all exceptions masked (0x7F).
const FpEnvironment kEnvironments[] = {
    {"windows_default", kMxcsrDefault, kX87Windows},
    {"linux_default", kMxcsrDefault, kX87Extended},
    {"all_flags_already_raised", kMxcsrDefault | kMxcsrFlags, kX87Extended},
    {"toward_zero_ftz_daz", 0xFFC0, 0x0F7F},
    {"upward_x87_single_precision", 0x5F80, 0x087F},
    {"downward_some_flags_raised", 0x3F80 | 0x21, 0x067F},
};

class FpEnvironmentKept : public ::testing::TestWithParam<FpEnvironment> {};

TEST_P(FpEnvironmentKept, ByEveryRoutineOnEveryWorkedCall) {
  const FpEnvironment &env = GetParam();
  const host::Routines routines = linked_routines();
  const std::uint16_t saved_x87 = x87_control_word();
  const std::uint32_t saved_mxcsr = mxcsr();
  for (const host::WorkedCall &c : host::worked_calls()) {
    Frame f = c.frame;
    set_x87_control_word(env.x87);
    set_mxcsr(env.mxcsr);
    call(routines, c.routine, f);
    const std::uint32_t mxcsr_after = mxcsr();
    const std::uint16_t x87_after = x87_control_word();
    set_mxcsr(saved_mxcsr);
    set_x87_control_word(saved_x87);

    char seen[96];
    std::snprintf(seen, sizeof seen, "MXCSR 0x%04X -> 0x%04X, x87 control word 0x%03X -> 0x%03X",
                  env.mxcsr, mxcsr_after, env.x87, x87_after);
    EXPECT_EQ(mxcsr_after & ~kMxcsrFlags, env.mxcsr & ~kMxcsrFlags)
        << export_name(c.routine) << " " << c.name << " changed MXCSR control bits: " << seen;
    EXPECT_EQ(mxcsr_after & env.mxcsr & kMxcsrFlags, env.mxcsr & kMxcsrFlags)
        << export_name(c.routine) << " " << c.name << " cleared an MXCSR flag: " << seen;
    EXPECT_EQ(x87_after, env.x87) << export_name(c.routine) << " " << c.name
                                  << " changed the x87 control word: " << seen;
  }
}
#else
struct FpEnvironment {
  const char *name;
  std::uint64_t fpcr;
  std::uint64_t fpsr;
};

void PrintTo(const FpEnvironment &e, std::ostream *os) { *os << e.name; }

// FPCR rounding in bits 22-23: 0 nearest, 1 upward, 2 downward, 3 toward zero; bit 24 FZ
// (flush-to-zero), bit 25 DN (default NaN). FPSR flags: 0x01 invalid, 0x10 inexact, 0x80 input
// denormal.
const FpEnvironment kEnvironments[] = {
    {"linux_default", kFpcrDefault, 0},
    {"all_flags_already_raised", kFpcrDefault, kFpsrFlags},
    {"toward_zero_flush_to_zero", (3u << 22) | (1u << 24), 0},
    {"upward_default_nan", (1u << 22) | (1u << 25), 0},
    {"downward_some_flags_raised", 2u << 22, 0x11},
};

class FpEnvironmentKept : public ::testing::TestWithParam<FpEnvironment> {};

TEST_P(FpEnvironmentKept, ByEveryRoutineOnEveryWorkedCall) {
  const FpEnvironment &env = GetParam();
  const host::Routines routines = linked_routines();
  const std::uint64_t saved_fpcr = fpcr();
  const std::uint64_t saved_fpsr = fpsr();
  for (const host::WorkedCall &c : host::worked_calls()) {
    Frame f = c.frame;
    set_fpcr(env.fpcr);
    set_fpsr(env.fpsr);
    call(routines, c.routine, f);
    const std::uint64_t fpcr_after = fpcr();
    const std::uint64_t fpsr_after = fpsr();
    set_fpcr(saved_fpcr);
    set_fpsr(saved_fpsr);

    char seen[96];
    std::snprintf(seen, sizeof seen, "FPCR 0x%08llX -> 0x%08llX, FPSR 0x%02llX -> 0x%02llX",
                  static_cast<unsigned long long>(env.fpcr),
                  static_cast<unsigned long long>(fpcr_after),
                  static_cast<unsigned long long>(env.fpsr),
                  static_cast<unsigned long long>(fpsr_after));
    EXPECT_EQ(fpcr_after, env.fpcr)
        << export_name(c.routine) << " " << c.name << " changed FPCR: " << seen;
    EXPECT_EQ(fpsr_after & env.fpsr & kFpsrFlags, env.fpsr & kFpsrFlags)
        << export_name(c.routine) << " " << c.name << " cleared an FPSR flag: " << seen;
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(Environments, FpEnvironmentKept, ::testing::ValuesIn(kEnvironments),
                         ByCaseName());

// A signalling NaN in an input that a call reads comes out quiet, with the invalid-operation
// flag raised: IEEE-754's rule for arithmetic on it. The output keeps the input's sign and
// payload, except where the NaN passes through pow (the viscosity's temperature), which returns
// a NaN of the C runtime's choosing.
struct SignallingNaNCase {
  const char *name;
  Routine routine;
  int input;   // mixtures: 0 for T, k for z(k); inverse loading: k for w(k), 4 + k for P's k-th
  int output;  // the output element that must be the quiet NaN
  bool payload_kept;
};

void PrintTo(const SignallingNaNCase &c, std::ostream *os) { *os << c.name; }

const SignallingNaNCase kSignallingNaNCases[] = {
    {"molar_mass_z1", Routine::kMolarMass, 1, 0, true},
    {"enthalpy_t", Routine::kEnthalpy, 0, 0, true},
    {"enthalpy_z4", Routine::kEnthalpy, 4, 0, true},
    {"viscosity_t", Routine::kViscosity, 0, 0, false},
    {"viscosity_z2", Routine::kViscosity, 2, 0, true},
    {"inverse_loading_w1", Routine::kInverseLoading, 1, 0, true},
    {"inverse_loading_w2", Routine::kInverseLoading, 2, 1, true},
    {"inverse_loading_w4", Routine::kInverseLoading, 4, 3, true},
    {"inverse_loading_b2", Routine::kInverseLoading, 8, 0, true},
};

class SignallingNaN : public ::testing::TestWithParam<SignallingNaNCase> {};

TEST_P(SignallingNaN, ComesOutQuietWithInvalidRaised) {
  const SignallingNaNCase &c = GetParam();
  constexpr std::uint64_t kSignalling = 0xFFF0000000000123u;  // negative, payload 0x123
  constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
  const double snan = from_bits(kSignalling);
  Frame f;
  if (c.routine == Routine::kInverseLoading) {
    double w[4] = {1, 1, 1, 0.0025};
    double p[4] = {3, 1, 4, 2};
    (c.input <= 4 ? w[c.input - 1] : p[c.input - 5]) = snan;
    f = loading_frame(4, 2, w, p);
  } else {
    double t = 500;
    double z[6] = {0.12, 0.10, 0.75, 0.03, 0, 0};
    (c.input == 0 ? t : z[c.input - 1]) = snan;
    f = mixture_frame(c.routine, t, 4, z);
  }
#if defined(__x86_64__)
  const std::uint32_t saved_mxcsr = mxcsr();
  set_mxcsr(kMxcsrDefault);
  call(linked_routines(), c.routine, f);
  const std::uint32_t flags = mxcsr() & kMxcsrFlags;
  set_mxcsr(saved_mxcsr);
#else
  const std::uint64_t saved_fpcr = fpcr();
  const std::uint64_t saved_fpsr = fpsr();
  set_fpcr(kFpcrDefault);
  set_fpsr(0);
  call(linked_routines(), c.routine, f);
  const std::uint64_t flags = fpsr() & kFpsrFlags;
  set_fpcr(saved_fpcr);
  set_fpsr(saved_fpsr);
#endif
  const std::uint64_t out = bits_of(f.yout[static_cast<size_t>(c.output)]);
  EXPECT_TRUE(std::isnan(f.yout[static_cast<size_t>(c.output)]) && (out & kQuietBit) != 0)
      << describe(f.yout[static_cast<size_t>(c.output)]);
  if (c.payload_kept) {
    EXPECT_EQ(out, kSignalling | kQuietBit) << describe(from_bits(out));
  }
  EXPECT_NE(flags & 0x1u, 0u) << "invalid-operation flag not raised (flags 0x"
                              << std::hex << flags << ")";
}

INSTANTIATE_TEST_SUITE_P(Inputs, SignallingNaN, ::testing::ValuesIn(kSignallingNaNCases),
                         ByCaseName());

// The IEEE flags of the viscosity, for temperatures that the host may pass by mistake or at an
// end of the range, as letters: i invalid, z division by zero, o overflow, u underflow,
// x inexact. They are those of C's Annex F for every step, so the same for the crt build
// (glibc's pow) and the exact build (the library's exp10) on every platform, except where
// msvcrt.dll's pow departs from Annex F (the last two columns, used by the Windows crt build):
// under Wine it returns 0 for a power below the subnormals without raising underflow.
std::string flag_letters(int flags) {
  std::string s;
  if (flags & FE_INVALID) s += 'i';
  if (flags & FE_DIVBYZERO) s += 'z';
  if (flags & FE_OVERFLOW) s += 'o';
  if (flags & FE_UNDERFLOW) s += 'u';
  if (flags & FE_INEXACT) s += 'x';
  return s;
}

struct ViscosityFlagRow {
  const char *name;
  std::uint64_t t_bits;
  const char *mixture;  // z = 0.12, 0.08, 0.75, 0.05
  const char *pure;     // each pure component, z = 1 and three zeros
  const char *msvcrt_mixture;  // the Windows crt build, where msvcrt.dll's pow differs
  const char *msvcrt_pure;
};

const ViscosityFlagRow kViscosityFlagRows[] = {
    {"quiet_nan", 0x7FF8000000000000, "", "", nullptr, nullptr},
    {"negative_quiet_nan", 0xFFF8000000000000, "", "", nullptr, nullptr},
    {"signalling_nan", 0x7FF4000000000000, "i", "i", nullptr, nullptr},
    {"negative_signalling_nan", 0xFFF0000000000001, "i", "i", nullptr, nullptr},
    {"plus_zero", 0x0000000000000000, "z", "iz", nullptr, nullptr},
    {"minus_zero", 0x8000000000000000, "z", "z", nullptr, nullptr},
    {"plus_infinity", 0x7FF0000000000000, "x", "x", nullptr, nullptr},
    {"minus_infinity", 0xFFF0000000000000, "x", "x", nullptr, nullptr},
    {"minus_one", 0xBFF0000000000000, "ux", "ux", "x", "x"},
    {"minus_one_thousandth", 0xBF50624DD2F1A9FC, "ux", "ux", "x", "x"},
    {"least_subnormal", 0x0000000000000001, "ox", "iox", nullptr, nullptr},
    {"negative_subnormal", 0x800FFFFFFFFFFFFF, "ox", "ox", nullptr, nullptr},
    {"tiny_1e-300", 0x01A56E1FC2F8F359, "ox", "iox", nullptr, nullptr},
    {"small_1e-3", 0x3F50624DD2F1A9FC, "ox", "iox", nullptr, nullptr},
    {"huge_1e300", 0x7E37E43C8800759C, "x", "x", nullptr, nullptr},
    {"largest", 0x7FEFFFFFFFFFFFFF, "ux", "ux", nullptr, nullptr},
    {"ordinary_300", 0x4072C00000000000, "x", "x", nullptr, nullptr},
    {"ordinary_1234_5", 0x40934A0000000000, "x", "x", nullptr, nullptr},
    {"ordinary_2999_9", 0x40A76FCCCCCCCCCD, "x", "x", nullptr, nullptr},
};

TEST(ViscosityFlags, AreTheTablesForEveryTemperatureAndComposition) {
  const host::Routines routines = linked_routines();
  const double mixture[6] = {0.12, 0.08, 0.75, 0.05, 0, 0};
  constexpr int kAll = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
  for (const ViscosityFlagRow &row : kViscosityFlagRows) {
    for (int composition = 0; composition <= 4; ++composition) {
      double z[6] = {0, 0, 0, 0, 0, 0};
      if (composition == 0) {
        std::copy(mixture, mixture + 6, z);
      } else {
        z[composition - 1] = 1.0;
      }
      Frame f = mixture_frame(Routine::kViscosity, from_bits(row.t_bits), 4, z);
      std::feclearexcept(FE_ALL_EXCEPT);
      call(routines, Routine::kViscosity, f);
      const int flags = std::fetestexcept(kAll);
      std::feclearexcept(FE_ALL_EXCEPT);
      const char *expected = composition == 0 ? row.mixture : row.pure;
#if defined(_WIN32) && !defined(VK38IF_POW10_EXACT)
      const char *msvcrt = composition == 0 ? row.msvcrt_mixture : row.msvcrt_pure;
      if (msvcrt != nullptr) expected = msvcrt;
#endif
      EXPECT_EQ(flag_letters(flags), expected)
          << row.name << ", composition " << composition << " (0 the mixture, k pure k), "
          << describe(f.yout[0]);
    }
  }
}

}  // namespace
}  // namespace vk38if::test
