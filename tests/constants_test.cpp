// The constant table holds exactly the reference model's doubles, bit for bit; the results
// depend on every bit of them. The expected bits are generated from tools/refmodel/ (Python's
// own reading of the decimals, its single-precision rounding and its division), not taken from
// the literals of the table.
#include <gtest/gtest.h>

#include <cstdint>

#include "model_constants.h"
#include "props/constants.h"
#include "support/assertions.h"

namespace vk38if::test {
namespace {

using namespace vk38if::props;

struct ConstantRow {
  const char *name;
  const double *stored;
  const std::uint64_t *expected;
  int count;
};

const ConstantRow kConstants[] = {
    {"MW", kMolarMass, model::kMW, 4},
    {"CPA", kCpA, model::kCPA, 4},
    {"CPB", kCpB, model::kCPB, 4},
    {"CPC", kCpC, model::kCPC, 4},
    {"CPD", kCpD, model::kCPD, 4},
    {"VISA", kVisA, model::kVISA, 4},
    {"VISB", kVisB, model::kVISB, 4},
    {"1/VISB", kVisBReciprocal, model::kVISBReciprocal, 4},
    {"TREF", &kTRef, model::kTREF, 1},
    {"0.001", &kMilli, model::kFactor, 1},
    {"KINERT", &kInertSlope, model::kKINERT, 1},
};

TEST(ConstantTable, TheReferenceModelsBits) {
  for (const ConstantRow &row : kConstants) {
    for (int i = 0; i < row.count; ++i) {
      EXPECT_TRUE(SameResult(host::from_bits(row.expected[i]), row.stored[i]))
          << row.name << "(" << i + 1 << ")";
    }
  }
}

}  // namespace
}  // namespace vk38if::test
