// commands.h: the subcommands of the vk38if tool. Each takes the arguments after its name and
// returns the exit status: 0 success, 1 a check that failed or a library that did not load,
// 2 a mistake in the command line (thrown as a UsageError).
#ifndef VK38IF_CLI_COMMANDS_H
#define VK38IF_CLI_COMMANDS_H

#include <string>
#include <vector>

namespace vk38if::cli {

int run_check(const std::vector<std::string> &args);
int run_eval(const std::vector<std::string> &args);
int run_sweep(const std::vector<std::string> &args);

extern const char kCheckHelp[];
extern const char kEvalHelp[];
extern const char kSweepHelp[];

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_COMMANDS_H
