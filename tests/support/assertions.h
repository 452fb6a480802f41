// assertions.h: the host-side checks of tools/host as GoogleTest assertions, and the worked
// cases named and printed by their table names instead of their bytes.
#ifndef VK38IF_TESTS_ASSERTIONS_H
#define VK38IF_TESTS_ASSERTIONS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "double_bits.h"
#include "host_frame.h"
#include "worked_results.h"

namespace vk38if::test {

// host::same_result, failing with both values as %a, decimal and hex bits, and the ulp distance.
inline ::testing::AssertionResult SameResult(double expected, double actual) {
  if (host::same_result(expected, actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << host::describe_mismatch(expected, actual);
}

// host::first_mismatch: YOUT element by element, then ISTAT.
inline ::testing::AssertionResult outputs_match(const std::vector<double> &expected,
                                                const host::Frame &after,
                                                std::int64_t expected_status = 1) {
  const std::string mismatch = host::first_mismatch(expected, after, expected_status);
  if (mismatch.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatch;
}

// Names each case of a parameterised test after its table row.
struct ByCaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case> &param_info) const {
    return param_info.param.name;
  }
};

}  // namespace vk38if::test

// GoogleTest finds a printer by argument-dependent lookup, in the namespace of the case.
namespace vk38if::host {
inline void PrintTo(const MixtureCase &c, std::ostream *os) { *os << c.name; }
inline void PrintTo(const LoadingCase &c, std::ostream *os) { *os << c.name; }
}  // namespace vk38if::host

#endif  // VK38IF_TESTS_ASSERTIONS_H
