// main.cpp: the vk38if command-line tool. It loads the vk38if library by file name at run time
// and resolves its routines by name, exactly as a host does, to check it, to evaluate it for
// given conditions, and to tabulate it over a temperature range.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "text.h"

namespace {

const char kHelp[] = R"(Usage: vk38if COMMAND [OPTIONS]

Checks and evaluates the vk38if gas-mixture property library (CO2, H2O, N2, O2) through
its four exported routines, loaded at run time as a process-modelling host loads them.

Commands:
  check   confirm that the library loads and gives the right bits on this machine
  eval    call one routine for given conditions and print its results
  sweep   tabulate molar mass, enthalpy and viscosity over a temperature range

Options:
  -h, --help     this help; `vk38if COMMAND --help` for a command's own
  --version      the version of this tool

Every command takes --library PATH to name the library; by default it is the one beside
this program, else the one in ../lib/ from it.
Exit status: 0 success, 1 a failed check or a library that does not load, 2 a mistake in
the command line.
)";

}  // namespace

int main(int argc, char **argv) {
  using namespace vk38if::cli;
  const std::vector<std::string> args(argv + (argc > 1 ? 2 : argc), argv + argc);
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "check") return run_check(args);
    if (command == "eval") return run_eval(args);
    if (command == "sweep") return run_sweep(args);
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (command == "--version") {
      std::printf("vk38if %s\n", VK38IF_VERSION);
      return 0;
    }
    if (command.empty()) {
      std::fputs("vk38if: name a command: check, eval or sweep (vk38if --help)\n", stderr);
    } else {
      std::fprintf(stderr, "vk38if: unknown command '%s' (check, eval, sweep; vk38if --help)\n",
                   command.c_str());
    }
    return 2;
  } catch (const UsageError &e) {
    std::fprintf(stderr, "vk38if %s: %s\n", command.c_str(), e.what());
    return 2;
  } catch (const Failure &e) {
    std::fprintf(stderr, "vk38if %s: %s\n", command.c_str(), e.what());
    return 1;
  }
}
