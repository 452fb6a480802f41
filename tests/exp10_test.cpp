// The library's own 10^x against a 320-bit oracle: every row of tests/exp10/oracle_cases.txt
// (random doubles over the whole range, viscosity exponents, the overflow, underflow and
// subnormal boundaries, +-0, tiny |x|, NaN and +-inf, integers from -400 to 400 and the
// hardest near-midpoint cases that tools/exp10 found) must give the oracle's bits, from the scalar
// exp10 and from the viscosity's SSE2 lanes (exp10_lanes.h), whose registers mix decided and
// undecided lanes, in-range and special inputs.
#include <gtest/gtest.h>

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
    if (!same_result(row.expected, actual) && ++wrong <= 10) {
      ADD_FAILURE() << "exp10(" << describe(row.x) << ")\n  "
                    << describe_mismatch(row.expected, actual);
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << rows.size() << " rows";
}

// Every row in every lane of the four, beside rows that the double path decides, leaves
// undecided, or does not take (NaN, infinities, tiny, huge, exact powers): each lane must give
// its row's bits whatever its neighbours do. And the same in the pair of exp10_two.
TEST(Exp10, SseLanesGiveTheOracleBitsWhateverTheOtherLanesHold) {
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
      __m128d y01;
      __m128d y23;
      props::exp10_lanes(_mm_set_pd(q[1]->x, q[0]->x), _mm_set_pd(q[3]->x, q[2]->x), &y01, &y23);
      double y[4];
      _mm_storeu_pd(y, y01);
      _mm_storeu_pd(y + 2, y23);
      const props::TwoPowers two = props::exp10_two(q[0]->x, q[1]->x);
      const double y_two[2] = {two.first, two.second};
      for (int lane = 0; lane < 4; ++lane) {
        const bool lane_wrong = !same_result(q[lane]->expected, y[lane]) ||
                                (lane < 2 && !same_result(q[lane]->expected, y_two[lane]));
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

}  // namespace
}  // namespace vk38if::test
