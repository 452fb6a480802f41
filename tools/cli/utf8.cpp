// utf8.cpp: conversions at the system boundary, and the system's error messages.
#include "utf8.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vk38if::cli {

namespace {

// Text crossing the system boundary is converted in two passes: the first call measures, the
// string is sized to fit, the second fills it. Windows error text takes that route before its
// trailing line ending, spaces and full stops are cut; elsewhere the code is treated as an errno
// value.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' ||
                        s.back() == '.')) {
    s.pop_back();
  }
  return s;
}

}  // namespace

#if defined(_WIN32)
std::string narrow(std::wstring_view wide) {
  // The API treats a length of 0 as an error, so empty input returns first.
  if (wide.empty()) return "";
  // With an explicit length, n counts no terminator: L"é" is one unit and gives n = 2.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), s.data(), n,
                      nullptr, nullptr);
  return s;
}

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return L"";
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string system_message(unsigned long code) {
  wchar_t *text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast of &text.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
  std::string s = n ? trimmed(narrow(std::wstring_view(text, n))) : "";
  // Freed only after narrow has copied the text.
  if (text) LocalFree(text);
  return s.empty() ? "unknown error" : s;
}
#else
std::string system_message(unsigned long code) { return errno_message(static_cast<int>(code)); }
#endif

// strerror may reuse its buffer, so the text is copied into a string at once.
std::string errno_message(int code) { return trimmed(std::strerror(code)); }

}  // namespace vk38if::cli
