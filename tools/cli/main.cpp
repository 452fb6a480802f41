// main.cpp: the vk38if command-line tool. It loads the vk38if library by file name at run time
// and resolves its routines by name, exactly as a host does, to check it, to evaluate it for
// given conditions, and to tabulate it over a temperature range. The library is loaded in a
// worker process, never in this one (library_process.h). Nothing thrown escapes: every error
// ends as one line on stderr and the exit status that the help text gives.
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "library_process.h"
#include "library.h"
#include "options.h"
#include "output.h"
#if defined(_WIN32)
#include "system_text.h"
#endif

namespace {

using namespace vk38if::cli;

// `vk38if --version [--library PATH]`: this tool's version and the 10^x of its build
// (VK38IF_POW10), and the version of the library it loads (which need not be the same build).
int version(const std::vector<std::string> &args) {
  const Options o(args, {{"--library", true}, {"--timeout", true}}, 0);
  outf("vk38if %s, 10^x: %s\n", VK38IF_VERSION,
       VK38IF_POW10_EXACT ? "correctly rounded, the same bits on every OS" : "the C runtime's pow");
  const LoadedLibrary library = open_library(o);
  if (!library.loaded()) library.fail();
  const LoadResult &load = library.process->load();
  outf("library %s %s\n", library.module_file.c_str(),
       load.version.empty() ? ("(version unknown: " + load.version_why + ")").c_str()
                            : load.version.c_str());
  return 0;
}

// What may follow `vk38if`, for the suggestion after a mistyped one.
const std::vector<std::string> kCommands = {"check", "eval", "sweep", "help", "--help",
                                            "--version"};

int dispatch(const std::string &command, const std::vector<std::string> &args) {
  if (command == "check") return run_check(args);
  if (command == "eval") return run_eval(args);
  if (command == "sweep") return run_sweep(args);
  if (command == "--version") return version(args);
  if (command == "--help" || command == "-h" || command == "help") {
    out(kHelp);
    return 0;
  }
  if (command == kWorkerCommand) return run_worker(args);
  if (command.empty()) throw UsageError("name a command: check, eval or sweep (vk38if --help)");
  const std::string suggestion = nearest(command, kCommands);
  throw UsageError("unknown command '" + command + "'" +
                   (suggestion.empty() ? "" : "; did you mean '" + suggestion + "'?") +
                   " (check, eval, sweep; vk38if --help)");
}

int run(const std::vector<std::string> &argv) {
  const std::string command = argv.size() > 1 ? argv[1] : "";
  const std::vector<std::string> args(argv.begin() + (argv.size() > 1 ? 2 : 1), argv.end());
  const std::string who = command.empty() || command[0] == '-' ? "vk38if" : "vk38if " + command;
  try {
    const int status = dispatch(command, args);
    finish_stdout();
    return status;
  } catch (const UsageError &e) {
    err(who + ": " + e.what() + "\n");
    return 2;
  } catch (const EndedWhileLoading &e) {
    err(who + ": " + e.what() + "\n");
    return 3;
  } catch (const Failure &e) {
    err(who + ": " + e.what() + "\n");
    return 1;
  } catch (const std::bad_alloc &) {
    err(who + ": out of memory\n");
    return 1;
  } catch (const std::exception &e) {
    err(who + ": " + e.what() + "\n");
    return 1;
  } catch (...) {
    err(who + ": unexpected error\n");
    return 1;
  }
}

}  // namespace

#if defined(_WIN32)
// The wide entry point: arguments arrive in UTF-16 whatever the code page, and are held in
// UTF-8 from here on.
int wmain(int argc, wchar_t **argv) {
  std::vector<std::string> args;
  for (int k = 0; k < argc; ++k) args.push_back(vk38if::host::narrow(argv[k]));
  return run(args);
}
#else
int main(int argc, char **argv) { return run(std::vector<std::string>(argv, argv + argc)); }
#endif
