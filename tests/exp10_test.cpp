// The library's own 10^x against a 320-bit oracle: every row of tests/exp10/oracle_cases.txt
// (random doubles over the whole range, viscosity exponents, the overflow, underflow and
// subnormal boundaries, +-0, tiny |x|, NaN and +-inf, integers from -400 to 400 and the
// hardest near-midpoint cases that tools/exp10 found) must give the oracle's bits, from the scalar
// exp10 and from the viscosity's SSE2 lanes (exp10_lanes.h), whose registers mix decided and
// undecided lanes, in-range and special inputs (elsewhere, and with VK38IF_PORTABLE_LANES, the
// lanes' portable path). A NaN too: the input with its quiet bit set, its
// sign and payload kept, as IEEE 754 arithmetic gives it, so a NaN row compares all 64 bits.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "double_bits.h"
#include "exp10.h"
#include "exp10_lanes.h"
#include "exp10_paths.h"

namespace vk38if::test {
namespace {

using host::describe;
using host::describe_mismatch;
using host::from_bits;
using host::same_bits;
using host::same_result;

struct OracleRow {
  double x;
  double expected;
};

std::vector<OracleRow> oracle_rows() {
  std::vector<OracleRow> rows;
  const std::string path = std::string(VK38IF_EXP10_CASES);
  std::FILE *file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return rows;
  }
  char line[512];
  while (std::fgets(line, sizeof line, file)) {
    if (line[0] == '#') continue;
    char *end = nullptr;
    const double x = from_bits(std::strtoull(line, &end, 16));
    char *end2 = nullptr;
    const double expected = from_bits(std::strtoull(end, &end2, 16));
    if (end2 == end) {
      ADD_FAILURE() << path << ": not a row: " << line;
      break;
    }
    rows.push_back({x, expected});
  }
  std::fclose(file);
  return rows;
}

TEST(Exp10, EveryOracleCaseGivesTheCorrectlyRoundedBits) {
  const std::vector<OracleRow> rows = oracle_rows();
  ASSERT_FALSE(rows.empty()) << VK38IF_EXP10_CASES << " has no rows";
  int wrong = 0;
  for (const OracleRow &row : rows) {
    const double actual = props::exp10(row.x);
    if (!same_bits(row.expected, actual) && ++wrong <= 10) {
      ADD_FAILURE() << "exp10(" << describe(row.x) << ")\n  "
                    << describe_mismatch(row.expected, actual);
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << rows.size() << " rows";
}

// The accurate path started at each of its four levels, 256 to 2048 bits: no input is known to
// need the three deeper ones, so only this test runs them. Every oracle row in the path's domain
// (2^-60 <= |x|, -330 < x < 309) must get its bits from each level alone, except the integers
// 0..23, which exp10 takes from its table (10^23 is a midpoint that no precision decides).
TEST(Exp10, EveryLevelOfTheAccuratePathRoundsCorrectly) {
  const std::vector<OracleRow> rows = oracle_rows();
  ASSERT_FALSE(rows.empty());
  for (int level = 0; level < 4; ++level) {
    int wrong = 0;
    int evaluated = 0;
    for (const OracleRow &row : rows) {
      const double x = row.x;
      const double ax = x < 0 ? -x : x;
      const bool table_integer = x >= 0 && x <= 23 && static_cast<double>(static_cast<int>(x)) == x;
      if (!(ax >= 0x1p-60 && x > -330.0 && x < 309.0) || table_integer) continue;
      ++evaluated;
      int levels = 0;
      const double actual = props::detail::accurate_path_from_level(x, level, &levels);
      if (!same_bits(row.expected, actual) && ++wrong <= 10) {
        ADD_FAILURE() << "level " << level << ": exp10(" << describe(x) << ")\n  "
                      << describe_mismatch(row.expected, actual);
      }
    }
    EXPECT_EQ(wrong, 0) << "level " << level << ", of " << evaluated << " rows";
    EXPECT_GT(evaluated, 4000) << "level " << level;
  }
}

// Every row in every lane of the four, beside rows that the double path decides, leaves
// undecided, or does not take (NaN, infinities, tiny, huge, exact powers): each lane must give
// its row's bits whatever its neighbours do. And the same in the pair of exp10_two.
TEST(Exp10, LanesGiveTheOracleBitsWhateverTheOtherLanesHold) {
  const std::vector<OracleRow> rows = oracle_rows();
  ASSERT_GT(rows.size(), 16u);
  const auto undecided = [](double x) {
    const double ax = x < 0 ? -x : x;
    return ax >= 0x1p-60 && ax < 307.0 && !props::detail::double_path(x).decided;
  };
  int wrong = 0;
  int split_registers = 0;  // one lane decided by the double path, the other not
  const std::size_t n = rows.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{331}}) {
      const OracleRow *q[4] = {&rows[i], &rows[(i + step) % n], &rows[(i + 2 * step) % n],
                               &rows[(i + 3 * step) % n]};
      const double x[4] = {q[0]->x, q[1]->x, q[2]->x, q[3]->x};
      double y[4];
      props::exp10_four(x, y);
      double y_two[2];
      props::exp10_two(q[0]->x, q[1]->x, &y_two[0], &y_two[1]);
      for (int lane = 0; lane < 4; ++lane) {
        const bool lane_wrong = !same_bits(q[lane]->expected, y[lane]) ||
                                (lane < 2 && !same_bits(q[lane]->expected, y_two[lane]));
        if (lane_wrong && ++wrong <= 10) {
          ADD_FAILURE() << "lane " << lane << ": exp10(" << describe(q[lane]->x) << ")\n  "
                        << describe_mismatch(q[lane]->expected, y[lane]);
        }
      }
      split_registers += undecided(q[0]->x) != undecided(q[1]->x) ? 1 : 0;
      split_registers += undecided(q[2]->x) != undecided(q[3]->x) ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(split_registers, 100) << "too few registers with one lane decided and one not";
}

// The IEEE flags of exp10 as C's Annex F has them for exp10 (and for exp): a quiet NaN in gives
// that NaN and raises nothing, a signalling NaN raises invalid; +-inf and +-0 raise nothing, nor
// do the exact powers 10^1..10^22; a result that overflows raises overflow and inexact, a zero
// or subnormal result underflow and inexact; every other result inexact alone. Checked for the
// scalar exp10, and for the same x in a lane of exp10_lanes beside an ordinary input.
TEST(Exp10, RaisesTheFlagsOfAnnexF) {
  constexpr int kNone = 0;
  constexpr int kInexact = FE_INEXACT;
  constexpr int kOverflow = FE_OVERFLOW | FE_INEXACT;
  constexpr int kUnderflow = FE_UNDERFLOW | FE_INEXACT;
  const struct {
    std::uint64_t x_bits;
    int flags;
  } cases[] = {
      {0x7FF8000000000000, kNone},     {0xFFF8000000000123, kNone},   // quiet NaNs
      {0x7FF0000000000001, FE_INVALID}, {0xFFF4000000000000, FE_INVALID},  // signalling NaNs
      {0x7FF0000000000000, kNone},     {0xFFF0000000000000, kNone},   // +inf, -inf
      {0x0000000000000000, kNone},     {0x8000000000000000, kNone},   // +0, -0
      {0x3FF0000000000000, kNone},     {0x4000000000000000, kNone},   // 1, 2
      {0x4036000000000000, kNone},                                    // 22
      {0x4037000000000000, kInexact},                                 // 23 (a midpoint)
      {0x3FE0000000000000, kInexact},  {0xC000000000000000, kInexact},  // 0.5, -2
      {0x3FF0000000000001, kInexact},  {0x4035FFFFFFFFFFFF, kInexact},  // next to 1 and 22
      {0x01A56E1FC2F8F359, kInexact},  {0x0000000000000001, kInexact},  // 1e-300, least subnormal
      {0x8000000000000001, kInexact},                                 // -least subnormal
      {0x4073400000000000, kInexact},  {0xC07339999999999A, kInexact},  // 308, -307.6 (normal)
      {0x4073480000000000, kOverflow}, {0x4073600000000000, kOverflow},  // 308.5, 310
      {0x7E37E43C8800759C, kOverflow}, {0x7FEFFFFFFFFFFFFF, kOverflow},  // 1e300, the largest
      {0xC0733B3333333333, kUnderflow}, {0xC073600000000000, kUnderflow},  // -307.7, -310
      {0xC074380000000000, kUnderflow}, {0xC074500000000000, kUnderflow},  // -323.5, -325
      {0xC074A00000000000, kUnderflow}, {0xFE37E43C8800759C, kUnderflow},  // -330, -1e300
  };
  constexpr int kAll = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
  volatile double input = 0.0;
  volatile double output = 0.0;
  for (const auto &c : cases) {
    const double x = from_bits(c.x_bits);
    input = x;
    std::feclearexcept(FE_ALL_EXCEPT);
    output = props::exp10(input);
    const int scalar = std::fetestexcept(kAll);
    const double y = output;
    EXPECT_EQ(scalar, c.flags) << "exp10(" << describe(x) << ") = " << describe(y);
    if (x != x && (c.x_bits & 0x0008000000000000) != 0) {
      EXPECT_EQ(host::bits_of(y), c.x_bits) << "a quiet NaN comes out as it went in";
    }
    // In a lane beside 0.3, whose inexact result adds inexact (and nothing else).
    const double in[4] = {input, 0.3, 0.3, input};
    double out[4];
    std::feclearexcept(FE_ALL_EXCEPT);
    props::exp10_four(in, out);
    volatile double lane0 = out[0];
    volatile double lane3 = out[3];
    const int in_lanes = std::fetestexcept(kAll);
    EXPECT_EQ(in_lanes, c.flags | FE_INEXACT) << "lanes, x = " << describe(x);
    EXPECT_TRUE(same_result(y, lane0) && same_result(y, lane3)) << describe(x);
  }
}

// The exact powers 10^1..10^22 raise no flag in any lane: every lane of the four, and of the
// pair, holds one, so that no neighbour's inexact result hides a lane that raises inexact
// (22.0 is the last input the exact-power test must take; the double path would give its bits
// and raise inexact). The values are the decimal literals, which are exact doubles.
TEST(Exp10, ExactPowersRaiseNoFlagInAnyLane) {
  const double powers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kAll = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
  for (int k = 1; k <= 22; ++k) {
    for (int lane = 0; lane < 4; ++lane) {
      int e[4];
      for (int j = 0; j < 4; ++j) e[j] = j == lane ? k : 1 + (k + 5 * j) % 22;
      const double in[4] = {double(e[0]), double(e[1]), double(e[2]), double(e[3])};
      double y[4];
      std::feclearexcept(FE_ALL_EXCEPT);
      props::exp10_four(in, y);
      EXPECT_EQ(0, std::fetestexcept(kAll)) << "lanes, 10^" << k << " in lane " << lane;
      double pair[2] = {0.0, 0.0};
      std::feclearexcept(FE_ALL_EXCEPT);
      props::exp10_two(in[lane], in[(lane + 1) % 4], &pair[0], &pair[1]);
      EXPECT_EQ(0, std::fetestexcept(kAll)) << "pair, 10^" << k << " and 10^" << e[(lane + 1) % 4];
      std::feclearexcept(FE_ALL_EXCEPT);
      volatile double scalar = props::exp10(in[lane]);
      EXPECT_EQ(0, std::fetestexcept(kAll)) << "scalar, 10^" << k;
      for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(same_bits(powers[e[j]], y[j])) << "lane " << j << ", 10^" << e[j];
      }
      EXPECT_TRUE(same_bits(powers[k], pair[0]) && same_bits(powers[e[(lane + 1) % 4]], pair[1]));
      EXPECT_TRUE(same_bits(powers[k], scalar));
    }
  }
}

}  // namespace
}  // namespace vk38if::test
