// crash_guard.h: a fault inside the library under test is reported, not died of. While a call
// is armed, a fault (invalid memory access, stack overflow, illegal instruction, arithmetic
// trap) prints
//   vk38if check: VK38IF_PUGENTHM crashed (access violation) in case mixture_400; library PATH
// on stderr and ends the process with status 1. While the library is being loaded (its
// start-up code runs: constructors on Linux, DllMain on Windows), a fault prints
//   vk38if check: the library crashed while loading (signal 11); library PATH
// (on Windows the exception's name) with status 1, and a call of exit() prints
//   vk38if check: the library called exit() while loading; library PATH
// with status kExitedWhileLoading. _exit() and ExitProcess() run nothing of the process's own
// and cannot be caught. The handlers only write prepared text: the strings named while armed
// must outlive the arming.
#ifndef VK38IF_CLI_CRASH_GUARD_H
#define VK38IF_CLI_CRASH_GUARD_H

namespace vk38if::cli {

// The exit status when the library ends the process with exit() while it is being loaded.
inline constexpr int kExitedWhileLoading = 3;

// Installs the handlers once (a SIGSEGV/SIGBUS/SIGILL/SIGFPE handler on an alternate stack on
// Linux, a vectored exception handler on Windows, and an atexit handler on both) and names the
// command and the library for the messages.
void install_crash_guard(const char *command, const char *library);

// Names the call about to be made; the names must stay valid until disarm.
void arm_crash_guard(const char *routine, const char *case_name);
void disarm_crash_guard();

// Arms for the lifetime of a scope.
struct CrashGuardScope {
  CrashGuardScope(const char *routine, const char *case_name) {
    arm_crash_guard(routine, case_name);
  }
  ~CrashGuardScope() { disarm_crash_guard(); }
  CrashGuardScope(const CrashGuardScope &) = delete;
  CrashGuardScope &operator=(const CrashGuardScope &) = delete;
};

// Arms for the load of the library at path (which must outlive the scope), installing the
// handlers first if need be. Standard output is flushed first, so that what was printed
// before the load is not lost when the process ends inside it.
struct LoadGuardScope {
  explicit LoadGuardScope(const char *path);
  ~LoadGuardScope();
  LoadGuardScope(const LoadGuardScope &) = delete;
  LoadGuardScope &operator=(const LoadGuardScope &) = delete;
};

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_CRASH_GUARD_H
