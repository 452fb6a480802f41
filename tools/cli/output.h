// output.h: everything the tool prints goes through here. A write that fails is a Failure, and
// so is a flush or close of stdout that fails at the end, so a full disk is never success.
// On a Windows console text is written as UTF-16; everywhere else as UTF-8 bytes.
#ifndef VK38IF_CLI_OUTPUT_H
#define VK38IF_CLI_OUTPUT_H

#include <string_view>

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

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_OUTPUT_H
