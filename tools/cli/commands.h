// commands.h: the subcommands of the vk38if tool. Each takes the arguments after its name and
// returns the exit status: 0 success, 1 a check that failed or something the tool could not
// do (a Failure), 2 a mistake in the command line (a UsageError).
#ifndef VK38IF_CLI_COMMANDS_H
#define VK38IF_CLI_COMMANDS_H

#include <string>
#include <vector>

namespace vk38if::cli {

int run_check(const std::vector<std::string> &args);
int run_eval(const std::vector<std::string> &args);
int run_sweep(const std::vector<std::string> &args);
// `vk38if --version [--library PATH]`.
int run_version(const std::vector<std::string> &args);

extern const char kHelp[];
extern const char kCheckHelp[];
extern const char kEvalHelp[];
extern const char kSweepHelp[];

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_COMMANDS_H
