// crash_guard.h: in the worker process (library_process.h), a fault inside the library is
// reported to the tool, not died of in silence. While a call is armed, a fault (invalid memory
// access, stack overflow, illegal instruction, arithmetic trap) sends a kFault message with the
// call's index and the fault in words ("access violation", "stack overflow", ...) and ends the
// worker with status 1. While the library is being loaded (its start-up code runs:
// constructors on Linux, DllMain on Windows), a fault sends kFault with index -1 and the
// signal number ("signal 11"; on Windows the exception's name), and a call of exit() sends
// kExitedWhileLoading. _exit() and ExitProcess() run nothing of the process's own: the tool
// sees the worker end without a word. The handlers only copy and write prepared bytes.
#ifndef VK38IF_CLI_CRASH_GUARD_H
#define VK38IF_CLI_CRASH_GUARD_H

#include <cstdint>

#include "channel.h"

namespace vk38if::cli {

// The worker's exit status after the library called exit() while it was being loaded.
inline constexpr int kExitedWhileLoading = 3;

// Installs the handlers once (a SIGSEGV/SIGBUS/SIGILL/SIGFPE handler on an alternate stack on
// Linux, a vectored exception handler on Windows, and an atexit handler on both), reporting
// over the channel given.
void install_crash_guard(channel::Handle channel);

// Arms for the lifetime of a scope: the call of that index in the batch.
struct CrashGuardScope {
  explicit CrashGuardScope(std::int64_t call_index);
  ~CrashGuardScope();
  CrashGuardScope(const CrashGuardScope &) = delete;
  CrashGuardScope &operator=(const CrashGuardScope &) = delete;
};

// Arms for the load of the library.
struct LoadGuardScope {
  LoadGuardScope();
  ~LoadGuardScope();
  LoadGuardScope(const LoadGuardScope &) = delete;
  LoadGuardScope &operator=(const LoadGuardScope &) = delete;
};

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_CRASH_GUARD_H
