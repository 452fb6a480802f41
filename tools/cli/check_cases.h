// check_cases.h: the cases `vk38if check` runs: the built-in worked results, then the vector
// files' rows, each placed among junk so that a stray read or write shows.
#ifndef VK38IF_CLI_CHECK_CASES_H
#define VK38IF_CLI_CHECK_CASES_H

#include <vector>

#include "check_case.h"

namespace vk38if::cli {

// The worked results of every routine, with their expected outputs.
std::vector<CheckCase> worked_cases();

// Puts NaN around the inputs (a stray read spoils the result) and markers around the output
// (a stray write shows), with the positions and the expected YOUT moved to match.
void place_among_junk(CheckCase &c);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_CHECK_CASES_H
