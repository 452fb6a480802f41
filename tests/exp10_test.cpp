// The library's own 10^x against a 320-bit oracle: every row of tests/exp10/oracle_cases.txt
// (random doubles over the whole range, viscosity exponents, the overflow, underflow and
// subnormal boundaries, +-0, tiny |x|, NaN and +-inf, integers from -400 to 400 and the
// hardest near-midpoint cases that tools/exp10 found) must give the oracle's bits. A NaN
// too: the input with its quiet bit set, its sign and payload kept, as IEEE 754 arithmetic
// gives it, so a NaN row compares all 64 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "double_bits.h"
#include "exp10.h"

namespace vk38if::test {
namespace {

using host::describe;
using host::describe_mismatch;
using host::from_bits;
using host::same_bits;

TEST(Exp10, EveryOracleCaseGivesTheCorrectlyRoundedBits) {
  const std::string path = std::string(VK38IF_EXP10_CASES);
  std::FILE *file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr) << "cannot open " << path;
  char line[512];
  int rows = 0;
  int wrong = 0;
  while (std::fgets(line, sizeof line, file)) {
    if (line[0] == '#') continue;
    char *end = nullptr;
    const double x = from_bits(std::strtoull(line, &end, 16));
    char *end2 = nullptr;
    const double expected = from_bits(std::strtoull(end, &end2, 16));
    ASSERT_NE(end2, end) << path << ": not a row: " << line;
    const double actual = props::exp10(x);
    ++rows;
    if (!same_bits(expected, actual) && ++wrong <= 10) {
      ADD_FAILURE() << "exp10(" << describe(x) << ")\n  " << describe_mismatch(expected, actual);
    }
  }
  std::fclose(file);
  EXPECT_EQ(wrong, 0) << "of " << rows << " rows";
  EXPECT_GT(rows, 0) << path << " has no rows";
}

}  // namespace
}  // namespace vk38if::test
