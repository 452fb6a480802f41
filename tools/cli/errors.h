// errors.h: the two ways a command ends early. main() turns each into one line on stderr and
// its exit status; anything else thrown is reported the same way with status 1.
#ifndef VK38IF_CLI_ERRORS_H
#define VK38IF_CLI_ERRORS_H

#include <stdexcept>

namespace vk38if::cli {

// A mistake in the command line: exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Something the tool could not do (the library did not load, a write failed): exit status 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_ERRORS_H
