// output.cpp: checked writes to stdout and stderr.
#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "errors.h"
#include "utf8.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vk38if::cli {

namespace {

#if defined(_WIN32)
// True when the stream is a console, which takes UTF-16 and not bytes.
bool write_console(std::FILE *stream, std::string_view text) {
  const HANDLE h = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return false;
  std::fflush(stream);
  const std::wstring wide = widen(text);
  DWORD written = 0;
  if (!WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
    throw Failure("cannot write to the console: " + system_message(GetLastError()));
  }
  return true;
}
#endif

bool write(std::FILE *stream, std::string_view text) {
#if defined(_WIN32)
  if (write_console(stream, text)) return true;
#endif
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

[[noreturn]] void stdout_failed(int error) {
  throw Failure("cannot write to standard output: " + errno_message(error));
}

}  // namespace

void out(std::string_view text) {
  errno = 0;
  if (!write(stdout, text)) stdout_failed(errno ? errno : EIO);
}

void outf(const char *format, ...) {
  char small[512];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    throw Failure("cannot format the output");
  }
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    out(std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  big.pop_back();
  out(big);
}

void err(std::string_view text) { write(stderr, text); }

void finish_stdout() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) stdout_failed(errno ? errno : EIO);
  errno = 0;
  if (std::fclose(stdout) != 0) stdout_failed(errno ? errno : EIO);
}

}  // namespace vk38if::cli
