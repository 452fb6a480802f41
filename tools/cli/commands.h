// commands.h: the commands of the vk38if tool and how each ends. A command takes the arguments
// after its name and returns the exit status: 0 success, 1 a check that failed or something
// the tool could not do (a Failure), 2 a mistake in the command line (a UsageError). main()
// turns either error into one line on stderr.
#ifndef VK38IF_CLI_COMMANDS_H
#define VK38IF_CLI_COMMANDS_H

#include <stdexcept>
#include <string>
#include <vector>

namespace vk38if::cli {

// A mistake in the command line: exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Something the tool could not do (the library did not load, a write failed): exit status 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The library ended the process while it was being loaded (exit(), _exit(), ExitProcess()):
// exit status 3.
struct EndedWhileLoading : Failure {
  using Failure::Failure;
};

int run_check(const std::vector<std::string> &args);  // check/check.cpp
int run_eval(const std::vector<std::string> &args);   // eval.cpp
int run_sweep(const std::vector<std::string> &args);  // sweep.cpp

// The help texts (help.cpp).
extern const char kHelp[];
extern const char kCheckHelp[];
extern const char kEvalHelp[];
extern const char kSweepHelp[];

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_COMMANDS_H
