// library_process.cpp: the tool's side of the worker process: starting it, the messages with a
// deadline, and how it ended.
#include "library_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "channel.h"

#if defined(_WIN32)
#include <windows.h>

#include "system_text.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace vk38if::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Calls sent at once: a few hundred kilobytes of frames, and a fraction of a millisecond of
// the library's time.
constexpr std::size_t kBatch = 4096;

enum class Io { kOk, kEnded, kTimedOut };

// Milliseconds left until the deadline, at least 0.
long long left_ms(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? left : 0;
}

std::size_t index_of(host::Routine r) {
  for (std::size_t k = 0; k < host::kRoutineCount; ++k) {
    if (host::kRoutines[k] == r) return k;
  }
  return 0;
}

// "10 s", "0.5 s".
std::string seconds_text(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

}  // namespace

struct LibraryProcess::Child {
#if defined(_WIN32)
  HANDLE process = nullptr;
  HANDLE job = nullptr;
  HANDLE pipe = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;

  bool spawn(std::string *why) {
    static unsigned counter = 0;
    wchar_t name[96];
    std::swprintf(name, 96, L"\\\\.\\pipe\\vk38if-%lu-%u", GetCurrentProcessId(), ++counter);
    pipe = CreateNamedPipeW(
        name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 1 << 20,
        1 << 20, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return fail(why, "cannot create a pipe");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE client = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, &inherited,
                                OPEN_EXISTING, 0, nullptr);
    if (client == INVALID_HANDLE_VALUE) return fail(why, "cannot open the pipe");
    event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The worker's standard output is the tool's standard error: whatever the library prints
    // stays out of the report.
    HANDLE error_copy = nullptr;
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error && error != INVALID_HANDLE_VALUE) {
      DuplicateHandle(GetCurrentProcess(), error, GetCurrentProcess(), &error_copy, 0, TRUE,
                      DUPLICATE_SAME_ACCESS);
    }
    std::wstring exe(32768, L'\0');
    exe.resize(GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size())));
    std::wstring command = L"\"" + exe + L"\" " + host::widen(kWorkerCommand) + L" " +
                           std::to_wstring(reinterpret_cast<std::uintptr_t>(client));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = error_copy;
    start.hStdError = error_copy;
    PROCESS_INFORMATION info{};
    // Wine under load now and then fails to start a process ("Internal error") that starts a
    // moment later; three tries before the tool says it cannot.
    BOOL started = FALSE;
    DWORD start_error = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      if (attempt > 0) Sleep(200 * attempt);
      started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE,
                               CREATE_SUSPENDED, nullptr, nullptr, &start, &info);
      start_error = GetLastError();
    }
    CloseHandle(client);
    if (error_copy) CloseHandle(error_copy);
    if (!started) {
      SetLastError(start_error);
      return fail(why, "cannot start " + host::narrow(exe));
    }
    process = info.hProcess;
    // The job ends the worker with the tool, however the tool ends.
    job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags =
          JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
      SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
      AssignProcessToJobObject(job, process);
    }
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    return true;
  }

  static bool fail(std::string *why, const std::string &what) {
    *why = what + ": " + host::system_message(GetLastError());
    return false;
  }

  // One read or write, overlapped, waited for until the deadline.
  Io transfer(bool writing, char *data, std::size_t size, std::size_t *done,
              Clock::time_point deadline) {
    OVERLAPPED o{};
    o.hEvent = event;
    ResetEvent(event);
    const DWORD n = size > (1u << 20) ? (1u << 20) : static_cast<DWORD>(size);
    const BOOL ok = writing ? WriteFile(pipe, data, n, nullptr, &o)
                            : ReadFile(pipe, data, n, nullptr, &o);
    if (!ok && GetLastError() != ERROR_IO_PENDING) return Io::kEnded;
    DWORD moved = 0;
    if (WaitForSingleObject(event, static_cast<DWORD>(left_ms(deadline))) != WAIT_OBJECT_0) {
      CancelIo(pipe);
      GetOverlappedResult(pipe, &o, &moved, TRUE);
      return Io::kTimedOut;
    }
    if (!GetOverlappedResult(pipe, &o, &moved, FALSE) || moved == 0) return Io::kEnded;
    *done = moved;
    return Io::kOk;
  }

  void kill() {
    if (process) TerminateProcess(process, 1);
  }

  // How the worker ended, once it has or after a short wait.
  std::string ending() {
    if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) kill();
    WaitForSingleObject(process, 5000);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    char buf[48];
    std::snprintf(buf, sizeof buf, code >= 0x10000 ? "exit status 0x%lX" : "exit status %lu",
                  static_cast<unsigned long>(code));
    return buf;
  }

  void close() {
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
    pipe = INVALID_HANDLE_VALUE;
    if (process) {
      // Told by the closed pipe, the worker ends by itself; the job ends it otherwise.
      if (WaitForSingleObject(process, 2000) != WAIT_OBJECT_0) kill();
      CloseHandle(process);
    }
    process = nullptr;
    if (job) CloseHandle(job);
    job = nullptr;
    if (event) CloseHandle(event);
    event = nullptr;
  }
#else
  pid_t pid = -1;
  int fd = -1;
  bool reaped = false;
  int status = 0;

  bool spawn(std::string *why) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      *why = std::string("cannot create a socket pair: ") + std::strerror(errno);
      return false;
    }
    const std::string channel = std::to_string(ends[1]);
    const pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
      *why = std::string("cannot start a process: ") + std::strerror(errno);
      ::close(ends[0]);
      ::close(ends[1]);
      return false;
    }
    if (pid == 0) {
      // The worker is this process's copy, which has loaded nothing of the library: no exec,
      // which under qemu-user (the ARM64 tests) cannot start an ARM64 program again. The tool
      // is single-threaded and flushed its output first, so the copy may run anything. It dies
      // with the tool; its standard output is the tool's standard error, so that whatever the
      // library prints stays out of the report; it ends with _exit, running nothing of the
      // tool's own.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      ::close(ends[0]);
      dup2(STDERR_FILENO, STDOUT_FILENO);
      prctl(PR_SET_NAME, "vk38if-worker");
      _exit(run_worker({channel}));
    }
    ::close(ends[1]);
    fd = ends[0];
    return true;
  }

  Io transfer(bool writing, char *data, std::size_t size, std::size_t *done,
              Clock::time_point deadline) {
    while (true) {
      pollfd p{fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
      const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left_ms(deadline),
                                                                         1 << 30)));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return Io::kTimedOut;
      if (ready < 0) return Io::kEnded;
      // MSG_NOSIGNAL: a worker that is gone is an answer, not a SIGPIPE.
      const ssize_t n = writing ? ::send(fd, data, size, MSG_NOSIGNAL) : ::recv(fd, data, size, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return Io::kEnded;
      *done = static_cast<std::size_t>(n);
      return Io::kOk;
    }
  }

  void kill() {
    if (pid > 0 && !reaped) ::kill(pid, SIGKILL);
  }

  bool reap(int milliseconds) {
    for (int waited = 0; !reaped; waited += 5) {
      const pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid || (r < 0 && errno != EINTR)) reaped = true;
      if (reaped || waited >= milliseconds) break;
      usleep(5000);
    }
    return reaped;
  }

  std::string ending() {
    if (!reap(5000)) {
      kill();
      reap(5000);
    }
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }

  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (pid > 0 && !reaped) {
      // Told by the closed channel, the worker ends by itself.
      if (!reap(2000)) {
        kill();
        reap(5000);
      }
    }
    pid = -1;
  }
#endif

  Io send(const std::string &message, Clock::time_point deadline) {
    // transfer only reads the bytes it writes.
    char *bytes = const_cast<char *>(message.data());
    for (std::size_t at = 0; at < message.size();) {
      std::size_t done = 0;
      const Io io = transfer(true, bytes + at, message.size() - at, &done, deadline);
      if (io != Io::kOk) return io;
      at += done;
    }
    return Io::kOk;
  }

  Io receive_exact(char *data, std::size_t size, Clock::time_point deadline) {
    for (std::size_t at = 0; at < size;) {
      std::size_t done = 0;
      const Io io = transfer(false, data + at, size - at, &done, deadline);
      if (io != Io::kOk) return io;
      at += done;
    }
    return Io::kOk;
  }

  Io receive(std::string *payload, Clock::time_point deadline) {
    std::uint64_t length = 0;
    Io io = receive_exact(reinterpret_cast<char *>(&length), sizeof length, deadline);
    if (io != Io::kOk) return io;
    if (length == 0 || length > channel::kMaxMessage) return Io::kEnded;
    payload->resize(static_cast<std::size_t>(length));
    return receive_exact(&(*payload)[0], payload->size(), deadline);
  }
};

LibraryProcess::LibraryProcess(std::string path, double timeout_seconds)
    : path_(std::move(path)), timeout_seconds_(timeout_seconds) {
  start();
}

LibraryProcess::~LibraryProcess() { stop(); }

void LibraryProcess::stop() {
  if (!child_) return;
  child_->close();
  delete child_;
  child_ = nullptr;
}

bool LibraryProcess::start() {
  stop();
  load_ = LoadResult{};
  child_ = new Child;
  std::string why;
  if (!child_->spawn(&why)) {
    load_.error = "cannot start the process that loads it: " + why;
    stop();
    return false;
  }
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(timeout_seconds_));
  channel::Writer request(channel::kLoad);
  request.text(path_);
  std::string reply;
  Io io = child_->send(request.message(), deadline);
  if (io == Io::kOk) io = child_->receive(&reply, deadline);
  using Ending = LoadResult::Ending;
  if (io == Io::kTimedOut) {
    child_->kill();
    load_.ending = Ending::kTimedOut;
    load_.ending_text = seconds_text(timeout_seconds_);
  } else if (io == Io::kEnded) {
    load_.ending = Ending::kEnded;
    load_.ending_text = child_->ending();
  } else {
    channel::Reader in(reply);
    const char tag = in.tag();
    if (tag == channel::kFault) {
      in.integer();
      load_.ending = Ending::kCrashed;
      load_.ending_text = in.text();
    } else if (tag == channel::kExitedWhileLoading) {
      load_.ending = Ending::kExited;
    } else if (tag == channel::kLoaded) {
      load_.loaded = in.integer() == 1;
      load_.error = in.text();
      load_.module_file = in.text();
      load_.version = in.text();
      load_.version_why = in.text();
      for (bool &r : load_.resolves) r = in.integer() == 1;
      load_.ordinals = static_cast<int>(in.integer());
      if (!in.ok()) {
        load_ = LoadResult{};
        load_.ending = Ending::kEnded;
        load_.ending_text = "a broken reply";
      }
    } else {
      load_.ending = Ending::kEnded;
      load_.ending_text = "a broken reply";
    }
  }
  if (load_.ending != Ending::kNone || !load_.loaded) {
    stop();
    return false;
  }
  return true;
}

CallOutcome LibraryProcess::run_batch(std::vector<ChildCall> &calls, std::size_t first,
                                      std::size_t count, int control_word) {
  using Kind = CallOutcome::Kind;
  if (!child_ && !start()) {
    // It loaded before; that it no longer does is the call's fault as much as anything.
    return {Kind::kEnded, first, "ended the process while loading again"};
  }
  channel::Writer &request = request_;
  request.reset(channel::kCalls);
  request.integer(control_word);
  request.integer(static_cast<std::int64_t>(count));
  for (std::size_t k = first; k < first + count; ++k) {
    request.integer(static_cast<std::int64_t>(index_of(calls[k].routine)));
    request.frame(calls[k].frame);
  }
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(timeout_seconds_));
  std::string &reply = reply_;
  Io io = child_->send(request.message(), deadline);
  if (io == Io::kOk) io = child_->receive(&reply, deadline);
  CallOutcome o{Kind::kReturned, first, ""};
  if (io == Io::kTimedOut) {
    child_->kill();
    o = {Kind::kTimedOut, first, "did not return within " + seconds_text(timeout_seconds_)};
  } else if (io == Io::kEnded) {
    o = {Kind::kEnded, first, "ended the process (" + child_->ending() + ")"};
  } else {
    channel::Reader in(reply);
    const char tag = in.tag();
    if (tag == channel::kFault) {
      const std::int64_t at = in.integer();
      const std::string fault = in.text();
      child_->ending();
      o = {Kind::kCrashed, first + static_cast<std::size_t>(at < 0 ? 0 : at),
           "crashed (" + fault + ")"};
    } else if (tag == channel::kResults) {
      // Into the calls' own frames, whose arrays are already of the right size.
      for (std::size_t k = 0; k < count && in.ok(); ++k) in.frame(&calls[first + k].frame);
      if (in.ok()) return o;
      o = {Kind::kEnded, first, "sent a broken reply"};
    } else {
      o = {Kind::kEnded, first, "sent a broken reply"};
    }
  }
  stop();
  return o;
}

CallOutcome LibraryProcess::call(std::vector<ChildCall> &calls, int control_word) {
  using Kind = CallOutcome::Kind;
  for (std::size_t first = 0; first < calls.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, calls.size() - first);
    CallOutcome o = run_batch(calls, first, count, control_word);
    if (o.kind == Kind::kReturned) continue;
    if (o.kind == Kind::kCrashed) {
      // The worker named the call; the calls before it are made again for their frames.
      if (o.index > first) {
        const CallOutcome before = run_batch(calls, first, o.index - first, control_word);
        if (before.kind != Kind::kReturned) return before;
      }
      return o;
    }
    if (count == 1) return o;
    // A hang or an end without a word: one call at a time in a new worker names the call.
    for (std::size_t k = first; k < first + count; ++k) {
      const CallOutcome one = run_batch(calls, k, 1, control_word);
      if (one.kind != Kind::kReturned) return one;
    }
    o.what += " in one of " + std::to_string(count) +
              " calls from this one, but not when they were made one at a time";
    return o;
  }
  return {};
}

}  // namespace vk38if::cli
