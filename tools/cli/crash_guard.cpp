// crash_guard.cpp: reports a fault in the library under test by routine and case, and a
// fault or an exit() while it is being loaded.
#include "crash_guard.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#endif

namespace vk38if::cli {

namespace {

// Read by the handler: plain pointers to text prepared outside it.
const char *volatile g_command = "vk38if";
const char *volatile g_library = "";
const char *volatile g_routine = nullptr;
const char *volatile g_case = nullptr;
volatile bool g_loading = false;

#if defined(_WIN32)
void write_stderr(const char *s) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), s, static_cast<DWORD>(std::strlen(s)), &written,
            nullptr);
}
#else
void write_stderr(const char *s) {
  size_t left = std::strlen(s);
  while (left > 0) {
    const ssize_t n = write(STDERR_FILENO, s, left);
    if (n <= 0) return;
    s += n;
    left -= static_cast<size_t>(n);
  }
}
#endif

// Only what is safe in a signal handler: writes of prepared strings.
void report_while_loading(const char *what, const char *detail) {
  write_stderr(g_command);
  write_stderr(": the library ");
  write_stderr(what);
  write_stderr(" while loading");
  if (detail) {
    write_stderr(" (");
    write_stderr(detail);
    write_stderr(")");
  }
  write_stderr("; library ");
  write_stderr(g_library);
  write_stderr("\n");
}

void report(const char *what) {
  write_stderr(g_command);
  write_stderr(": ");
  write_stderr(g_routine);
  write_stderr(" crashed (");
  write_stderr(what);
  write_stderr(") in case ");
  write_stderr(g_case);
  write_stderr("; library ");
  write_stderr(g_library);
  write_stderr("\n");
}

// Registered once, it does nothing unless the library's start-up code calls exit(): then it
// says so and ends the process at once with a status of its own, whatever exit() was given.
void on_exit_while_loading() {
  if (!g_loading) return;
  report_while_loading("called exit()", nullptr);
#if defined(_WIN32)
  TerminateProcess(GetCurrentProcess(), kExitedWhileLoading);
#else
  // The system call itself: a sanitizer's _exit would first run its own checks, which a
  // process stopped inside dlopen fails.
  syscall(SYS_exit_group, kExitedWhileLoading);
#endif
}

#if defined(_WIN32)
const char *fault_name(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_IN_PAGE_ERROR: return "access violation";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "access violation";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "arithmetic exception";
    case EXCEPTION_INT_OVERFLOW: return "arithmetic exception";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "floating-point exception";
    case EXCEPTION_FLT_INVALID_OPERATION: return "floating-point exception";
    case EXCEPTION_FLT_OVERFLOW: return "floating-point exception";
    case EXCEPTION_FLT_UNDERFLOW: return "floating-point exception";
    case EXCEPTION_FLT_INEXACT_RESULT: return "floating-point exception";
    case EXCEPTION_FLT_DENORMAL_OPERAND: return "floating-point exception";
    case EXCEPTION_FLT_STACK_CHECK: return "floating-point exception";
    default: return nullptr;
  }
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS *info) {
  // Other exceptions (C++ throws are exceptions too) go on to their handlers.
  const char *what = fault_name(info->ExceptionRecord->ExceptionCode);
  if (!what || !(g_routine || g_loading)) return EXCEPTION_CONTINUE_SEARCH;
  if (g_routine) {
    report(what);
  } else {
    report_while_loading("crashed", what);
  }
  TerminateProcess(GetCurrentProcess(), 1);
  return EXCEPTION_CONTINUE_SEARCH;
}
#else
const char *signal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "access violation";
    case SIGBUS: return "bus error";
    case SIGILL: return "illegal instruction";
    case SIGFPE: return "arithmetic exception";
    default: return "signal";
  }
}

// A stack overflow faults on the guard page just below the stack, at or next to the stack
// pointer of the interrupted code (a call's push, a frame's first store); any other fault is
// far from it.
bool is_stack_overflow(int sig, const siginfo_t *info, const void *context) {
#if defined(__x86_64__)
  if (sig != SIGSEGV || !info || !context) return false;
  constexpr std::uintptr_t kNear = 64 * 1024;
  const auto *uc = static_cast<const ucontext_t *>(context);
  const auto sp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  return at + kNear >= sp && at <= sp + kNear;
#else
  (void)sig;
  (void)info;
  (void)context;
  return false;
#endif
}

// "signal 11": the number is what a user sees of a crash elsewhere, and needs no lookup.
void signal_number(int sig, char (&text)[24]) {
  char digits[12];
  int n = 0;
  for (unsigned v = static_cast<unsigned>(sig); n == 0 || v != 0; v /= 10) {
    digits[n++] = static_cast<char>('0' + v % 10);
  }
  std::strcpy(text, "signal ");
  size_t at = std::strlen(text);
  while (n > 0) text[at++] = digits[--n];
  text[at] = '\0';
}

void on_signal(int sig, siginfo_t *info, void *context) {
  if (g_routine) {
    report(is_stack_overflow(sig, info, context) ? "stack overflow" : signal_name(sig));
    _exit(1);
  }
  if (g_loading) {
    char number[24];
    signal_number(sig, number);
    report_while_loading("crashed", number);
    _exit(1);
  }
  // Not in a call of the library: the tool's own fault, reported as one by the default action.
  signal(sig, SIG_DFL);
  raise(sig);
}

// A stack of its own, so that a stack overflow in the library can still be reported.
alignas(16) char g_alternate_stack[64 * 1024];
#endif

}  // namespace

void install_crash_guard(const char *command, const char *library) {
  g_command = command;
  g_library = library;
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(on_exit_while_loading);
#if defined(_WIN32)
  AddVectoredExceptionHandler(1, on_exception);
#else
  stack_t stack{};
  stack.ss_sp = g_alternate_stack;
  stack.ss_size = sizeof g_alternate_stack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaction(sig, &action, nullptr);
#endif
}

void arm_crash_guard(const char *routine, const char *case_name) {
  g_case = case_name;
  g_routine = routine;
}

void disarm_crash_guard() { g_routine = nullptr; }

LoadGuardScope::LoadGuardScope(const char *path) {
  install_crash_guard(g_command, path);
  std::fflush(stdout);
  g_loading = true;
}

LoadGuardScope::~LoadGuardScope() { g_loading = false; }

}  // namespace vk38if::cli
