// output.h: everything the tool prints goes through here, in UTF-8: checked writes, and the
// JSON shapes that check and eval share. A write that fails is a Failure, and so is a flush or
// close of stdout that fails at the end, so a full disk is never success. On a Windows console
// text is written as UTF-16; everywhere else as UTF-8 bytes.
//
// In JSON a double is {"bits": "403D351EB851EB85", "value": 29.2075}, its value a string
// ("nan", "inf", "-inf") where JSON has no number; a distance in ulp is a number up to 2^53
// and a decimal string above, where JSON readers would lose digits.
// Text that is not UTF-8 (a Linux file name, say) is written with U+FFFD for each bad byte.
#ifndef VK38IF_CLI_OUTPUT_H
#define VK38IF_CLI_OUTPUT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vk38if::cli {

// Writes to stdout; a Failure when the write fails.
void out(std::string_view text);
// printf to stdout through out().
void outf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Writes to stderr; failures there have nowhere to be reported.
void err(std::string_view text);
// Flushes and closes stdout; a Failure saying why when either fails.
void finish_stdout();

using Json = nlohmann::ordered_json;

Json double_json(double x);
Json doubles_json(const std::vector<double> &xs);
Json ulp_json(std::uint64_t distance);
// A string, or null when it is empty.
Json nullable(const std::string &s);

// The document as one line of valid UTF-8 and a newline, written through out().
void print_json_document(const Json &j);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_OUTPUT_H
