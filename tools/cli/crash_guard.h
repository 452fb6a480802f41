// crash_guard.h: a crash inside the library under test is reported, not died of. While a call
// is armed, a fault (invalid memory access, illegal instruction, arithmetic trap) prints
//   vk38if check: VK38IF_PUGENTHM crashed (access violation) in case mixture_400; library PATH
// on stderr and ends the process with status 1. The handler only writes prepared text: the
// strings named while armed must outlive the call.
#ifndef VK38IF_CLI_CRASH_GUARD_H
#define VK38IF_CLI_CRASH_GUARD_H

namespace vk38if::cli {

// Installs the handler once (a SIGSEGV/SIGBUS/SIGILL/SIGFPE handler on an alternate stack on
// Linux, a vectored exception handler on Windows).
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

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_CRASH_GUARD_H
