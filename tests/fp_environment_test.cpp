// The floating-point environment is the host's: every routine leaves the MXCSR control bits
// and the x87 control word as it found them, whatever they are. The MXCSR exception flags are
// sticky: the arithmetic may raise them (IEEE-754 requires it), but a flag the host had raised
// must still be raised afterwards.
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Environments, FpEnvironmentKept, ::testing::ValuesIn(kEnvironments),
                         ByCaseName());

}  // namespace
}  // namespace vk38if::test
