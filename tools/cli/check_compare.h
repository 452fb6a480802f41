// check_compare.h: the frame after a call against the case: every output bit (through
// host::find_output_mismatch), ISTAT, and the inputs, which must come back untouched.
#ifndef VK38IF_CLI_CHECK_COMPARE_H
#define VK38IF_CLI_CHECK_COMPARE_H

#include "check_report.h"

namespace vk38if::cli {

// Adds the case run to the tally; returns true when it matches, else fills *m with the first
// difference.
bool compare_case(const CheckCase &c, const host::Frame &after, Tally &tally, Mismatch *m);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_CHECK_COMPARE_H
