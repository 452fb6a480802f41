// numbers.h: numbers on the command line and in reports. A number is taken only when the whole
// field is one, with at most one sign; a double is written in the shortest decimal that reads
// back as the same double.
#ifndef VK38IF_CLI_NUMBERS_H
#define VK38IF_CLI_NUMBERS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk38if::cli {

// "0.5", "9999999866.485682", "6.4006644905155e-05", "nan", "-inf".
std::string shortest(double x);
// shortest() of each value, joined by sep.
std::string shortest_list(const std::vector<double> &values, const char *sep = " ");

// A decimal or hexadecimal float ("0x1p9", as check prints inputs), "inf", "infinity" or
// "nan", with one optional sign; nothing before or after. A UsageError naming `what` otherwise.
double parse_double(std::string_view text, std::string_view what);
// A decimal integer with one optional sign.
std::int64_t parse_int64(std::string_view text, std::string_view what);
// Comma-separated doubles, none empty: "0.1,0.2,0.3,0.4".
std::vector<double> parse_double_list(std::string_view text, std::string_view what);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_NUMBERS_H
