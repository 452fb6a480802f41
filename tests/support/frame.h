// frame.h: the host call frame of tools/host/host_frame.h for GoogleTest suites.
#ifndef VK38IF_TESTS_FRAME_H
#define VK38IF_TESTS_FRAME_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bits.h"
#include "host_frame.h"

namespace vk38if::test {

using host::call;
using host::export_name;
using host::ExtraArgs;
using host::Frame;
using host::kInf;
using host::kMarker;
using host::kNaN;
using host::kStatusPreset;
using host::Routine;

// Names each case of a parameterised test after its table row.
struct ByCaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case> &param_info) const {
    return param_info.param.name;
  }
};

inline ::testing::AssertionResult outputs_match(const std::vector<double> &expected,
                                                const Frame &after,
                                                std::int64_t expected_status = 1) {
  const std::string mismatch = host::first_mismatch(expected, after, expected_status);
  if (mismatch.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatch;
}

}  // namespace vk38if::test

#endif  // VK38IF_TESTS_FRAME_H
