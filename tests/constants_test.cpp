// The constant table holds exactly these doubles; the results depend on every bit of them.
// The widened single-precision values are given by their exact decimal expansions.
#include <gtest/gtest.h>

#include "props/constants.h"
#include "support/assertions.h"

namespace vk38if::test {
namespace {

using namespace vk38if::props;

struct ConstantCase {
  const char *name;
  double stored;
  double expected;
};

const ConstantCase kConstants[] = {
    {"MW1", kMolarMass[0], 44.01}, {"MW2", kMolarMass[1], 18.015},
    {"MW3", kMolarMass[2], 28.013}, {"MW4", kMolarMass[3], 31.999},
    {"CPA1", kCpA[0], 19.7950000762939453125}, {"CPA2", kCpA[1], 32.243000030517578125},
    {"CPA3", kCpA[2], 31.1499996185302734375}, {"CPA4", kCpA[3], 28.1060009002685546875},
    {"CPB1", kCpB[0], 0.07343}, {"CPB2", kCpB[1], 0.001923},
    {"CPB3", kCpB[2], -0.01356}, {"CPB4", kCpB[3], -3.68e-06},
    {"CPC1", kCpC[0], -5.601e-05}, {"CPC2", kCpC[1], 1.055e-05},
    {"CPC3", kCpC[2], 2.679e-05}, {"CPC4", kCpC[3], 1.745e-05},
    {"CPD1", kCpD[0], 1.715e-08}, {"CPD2", kCpD[1], -3.596e-09},
    {"CPD3", kCpD[2], -1.168e-08}, {"CPD4", kCpD[3], -1.065e-08},
    {"VISA1", kVisA[0], 578.08}, {"VISA2", kVisA[1], 658.25},
    {"VISA3", kVisA[2], 90.3}, {"VISA4", kVisA[3], 85.68},
    {"VISB1", kVisB[0], 185.24}, {"VISB2", kVisB[1], 283.16},
    {"VISB3", kVisB[2], 46.14}, {"VISB4", kVisB[3], 51.5},
    {"TREF", kTRef, 273.149993896484375},
    {"milli", kMilli, 0.001},
    {"KINERT", kInertSlope, host::from_bits(0x3DDB7CDFE0000000u)},
};

TEST(ConstantTable, ExactDoubles) {
  for (const ConstantCase &c : kConstants) {
    EXPECT_TRUE(SameResult(c.expected, c.stored)) << c.name;
  }
}

}  // namespace
}  // namespace vk38if::test
