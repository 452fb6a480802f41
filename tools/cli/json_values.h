// json_values.h: the JSON shapes that `check --json` and `eval --json` share. A double is
// {"bits": "403D351EB851EB85", "value": 29.2075}, its value a string ("nan", "inf", "-inf")
// where JSON has no number; inputs are named fields; a distance in ulp is a number up to 2^53
// and a decimal string above, where JSON readers would lose digits. Text that is not UTF-8
// (a Linux file name, say) is written with U+FFFD in place of each bad byte.
#ifndef VK38IF_CLI_JSON_VALUES_H
#define VK38IF_CLI_JSON_VALUES_H

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "check_case.h"

namespace vk38if::cli {

using Json = nlohmann::ordered_json;

Json double_json(double x);
Json doubles_json(const std::vector<double> &xs);
Json ulp_json(std::uint64_t distance);
Json inputs_json(const CaseInputs &in);

// The document as one line of valid UTF-8 and a newline, written through out().
void print_json_document(const Json &j);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_JSON_VALUES_H
