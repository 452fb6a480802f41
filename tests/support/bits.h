// bits.h: the bit-exact comparison of tools/host/double_bits.h as a GoogleTest assertion.
#ifndef VK38IF_TESTS_BITS_H
#define VK38IF_TESTS_BITS_H

#include <gtest/gtest.h>

#include "double_bits.h"

namespace vk38if::test {

using host::bits_of;
using host::describe;
using host::describe_mismatch;
using host::from_bits;
using host::same_result;
using host::ulp_distance;

inline ::testing::AssertionResult SameResult(double expected, double actual) {
  if (same_result(expected, actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << describe_mismatch(expected, actual);
}

}  // namespace vk38if::test

#endif  // VK38IF_TESTS_BITS_H
