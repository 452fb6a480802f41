// output.cpp: checked writes to stdout and stderr; doubles and distances as JSON.
#include "output.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "commands.h"
#include "double_bits.h"
#include "options.h"
#include "system_text.h"

namespace vk38if::cli {

namespace {

#if defined(_WIN32)
// True when the stream is a console, which takes UTF-16 and not bytes.
bool write_console(std::FILE *stream, std::string_view text) {
  const HANDLE h = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, so redirected output returns false and write()
  // sends bytes instead.
  if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return false;
  // WriteConsoleW bypasses the stdio buffer, so text already buffered must go out first to keep
  // its order.
  std::fflush(stream);
  const std::wstring wide = host::widen(text);
  DWORD written = 0;
  if (!WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
    throw Failure("cannot write to the console: " + host::system_message(GetLastError()));
  }
  return true;
}
#endif

// The length of the UTF-8 sequence at the start of s (1 to 4), or 0 when it is not one: an
// overlong form, a surrogate, a value beyond U+10FFFF, a stray or missing continuation byte.
size_t utf8_sequence(std::string_view s) {
  const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  // Reads the first byte without a length test: s must not be empty, which the loop in valid_utf8
  // ensures.
  const unsigned char b = byte(0);
  if (b < 0x80) return 1;
  size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // Lead bytes C0 and C1 could only start overlong forms, so they are left out. The narrowed
  // second byte does the rest: E0 needs at least A0, as E0 80 80 would be overlong, and ED stops
  // at 9F, as ED A0 80 would be the surrogate U+D800.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length is tested first, so that byte(1) is not read past the end of a cut-off sequence.
  if (s.size() < n || byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < n; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return n;
}

// Text with every byte that is not part of a UTF-8 sequence replaced by U+FFFD, as the JSON
// reports have it: a file name or an argument may hold any bytes.
std::string valid_utf8(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  while (!text.empty()) {
    const size_t n = utf8_sequence(text);
    if (n == 0) {
      s += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a valid character right after a bad byte survives. A cut-off
      // E2 82 gives two replacement characters, since 82 is then a stray continuation byte.
      text.remove_prefix(1);
    } else {
      s.append(text.data(), n);
      text.remove_prefix(n);
    }
  }
  return s;
}

bool write(std::FILE *stream, std::string_view raw) {
  const std::string text = valid_utf8(raw);
#if defined(_WIN32)
  if (write_console(stream, text)) return true;
#endif
  // stdio may only have buffered the bytes at this point; a full disk can show up as late as
  // finish_stdout().
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

[[noreturn]] void stdout_failed(int error) {
  throw Failure("cannot write to standard output: " + host::errno_message(error));
}

}  // namespace

void out(std::string_view text) {
  // Cleared so that an old error is not reported as the cause. EIO stands in when the failing call
  // sets no errno.
  errno = 0;
  if (!write(stdout, text)) stdout_failed(errno ? errno : EIO);
}

void outf(const char *format, ...) {
  char small[512];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy. Each way out of the
  // function must end that copy too.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    throw Failure("cannot format the output");
  }
  // n does not count the terminator, so 511 characters is the longest text that fits in small.
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    out(std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  // One character more than the text, for the terminator that vsnprintf writes; pop_back() removes
  // it again.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  big.pop_back();
  out(big);
}

void err(std::string_view text) { write(stderr, text); }

void finish_stdout() {
  errno = 0;
  // ferror also catches a write that failed earlier, even when this flush has nothing left to do.
  // Nothing may be written to stdout after this function.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) stdout_failed(errno ? errno : EIO);
  errno = 0;
  if (std::fclose(stdout) != 0) stdout_failed(errno ? errno : EIO);
}

Json double_json(double x) {
  // Sixteen hexadecimal digits, zero-padded, and the terminator fill bits exactly; 1.0 gives
  // 3FF0000000000000.
  char bits[17];
  std::snprintf(bits, sizeof bits, "%016" PRIX64, host::bits_of(x));
  Json j;
  j["bits"] = bits;
  if (std::isfinite(x)) {
    j["value"] = x;
  } else {
    // Stored as a double, a NaN or infinity would be written by the JSON library as null, losing
    // which one it was.
    j["value"] = shortest(x);
  }
  return j;
}

Json doubles_json(const std::vector<double> &xs) {
  // Starting from an array makes an empty list print as [] and not as null.
  Json j = Json::array();
  for (double x : xs) j.push_back(double_json(x));
  return j;
}

Json nullable(const std::string &s) { return s.empty() ? Json() : Json(s); }

Json ulp_json(std::uint64_t distance) {
  constexpr std::uint64_t kExactInJson = std::uint64_t{1} << 53;
  // 9007199254740992 is still a number; 9007199254740993, which a double cannot hold, is the first
  // to become a string.
  if (distance <= kExactInJson) return distance;
  return std::to_string(distance);
}

void print_json_document(const Json &j) {
  // An indent of -1 keeps the document on one line. The replace handler matters because dump()
  // would otherwise throw on a string that is not valid UTF-8.
  out(j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace vk38if::cli
