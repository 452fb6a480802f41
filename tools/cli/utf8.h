// utf8.h: the tool holds every string in UTF-8. On Windows the system speaks UTF-16, so paths,
// arguments and console output are converted at that boundary and nowhere else.
#ifndef VK38IF_CLI_UTF8_H
#define VK38IF_CLI_UTF8_H

#include <string>
#include <string_view>

namespace vk38if::cli {

#if defined(_WIN32)
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view wide);
// UTF-8 to UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view utf8);
#endif

// The system's message for an error code (errno on Linux, GetLastError() on Windows), in
// UTF-8, without a trailing newline or full stop.
std::string system_message(unsigned long code);
// The C library's message for an errno value, on both platforms.
std::string errno_message(int code);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_UTF8_H
