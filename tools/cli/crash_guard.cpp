// crash_guard.cpp: in the worker, a fault in the library reported to the tool by call, and a
// fault or an exit() while it is being loaded.
#include "crash_guard.h"

#include <csignal>
#include <cstdint>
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

// Read by the handlers: set outside them.
volatile channel::Handle g_channel{};
volatile bool g_installed = false;
volatile std::int64_t g_call = -1;  // the armed call's index, or -1
volatile bool g_armed = false;
volatile bool g_loading = false;

// The message, built in place: length, tag, then the call's index and the text (kFault).
// Only copies into a static buffer and one write: what is safe in a signal handler.
void send_record(char tag, std::int64_t index, const char *text) {
  static char buffer[256];
  std::uint64_t length = 1;
  std::size_t at = sizeof length;
  buffer[at++] = tag;
  if (tag == channel::kFault) {
    std::int64_t n = static_cast<std::int64_t>(std::strlen(text));
    if (n > 200) n = 200;
    std::memcpy(buffer + at, &index, sizeof index);
    at += sizeof index;
    std::memcpy(buffer + at, &n, sizeof n);
    at += sizeof n;
    std::memcpy(buffer + at, text, static_cast<std::size_t>(n));
    at += static_cast<std::size_t>(n);
    length = at - sizeof length;
  }
  std::memcpy(buffer, &length, sizeof length);
  channel::write_all(g_channel, buffer, at);
}

void report_while_loading(const char *detail) { send_record(channel::kFault, -1, detail); }

void report(const char *what) { send_record(channel::kFault, g_call, what); }

// Registered once, it does nothing unless the library's start-up code calls exit(): then it
// says so and ends the process at once with a status of its own, whatever exit() was given.
void on_exit_while_loading() {
  if (!g_loading) return;
  send_record(channel::kExitedWhileLoading, -1, "");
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
  if (!what || !(g_armed || g_loading)) return EXCEPTION_CONTINUE_SEARCH;
  if (g_armed) {
    report(what);
  } else {
    report_while_loading(what);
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
  if (g_armed) {
    report(is_stack_overflow(sig, info, context) ? "stack overflow" : signal_name(sig));
    _exit(1);
  }
  if (g_loading) {
    char number[24];
    signal_number(sig, number);
    report_while_loading(number);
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

void install_crash_guard(channel::Handle channel) {
  g_channel = channel;
  if (g_installed) return;
  g_installed = true;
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

CrashGuardScope::CrashGuardScope(std::int64_t call_index) {
  g_call = call_index;
  g_armed = true;
}

CrashGuardScope::~CrashGuardScope() { g_armed = false; }

LoadGuardScope::LoadGuardScope() { g_loading = true; }

LoadGuardScope::~LoadGuardScope() { g_loading = false; }

}  // namespace vk38if::cli
