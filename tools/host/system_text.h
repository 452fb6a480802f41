// system_text.h: text at the boundary with the system. Everything above it holds UTF-8; on
// Windows the system speaks UTF-16, so paths, arguments, console output and the system's
// messages are converted here and nowhere else.
#ifndef VK38IF_TOOLS_SYSTEM_TEXT_H
#define VK38IF_TOOLS_SYSTEM_TEXT_H

#include <cstring>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vk38if::host {

// A message without the trailing newline, blank or full stop that the system puts after it.
inline std::string without_trailing_stop(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' ||
                        s.back() == '.')) {
    s.pop_back();
  }
  return s;
}

// The C library's message for an errno value, on both platforms.
inline std::string errno_message(int code) { return without_trailing_stop(std::strerror(code)); }

#if defined(_WIN32)
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
inline std::string narrow(std::wstring_view wide) {
  if (wide.empty()) return "";
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), s.data(), n,
                      nullptr, nullptr);
  return s;
}

// UTF-8 to UTF-16; a byte that is not UTF-8 becomes U+FFFD.
inline std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return L"";
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

// The system's message for GetLastError()'s code, in UTF-8.
inline std::string system_message(unsigned long code) {
  wchar_t *text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
  std::string s = n ? without_trailing_stop(narrow(std::wstring_view(text, n))) : "";
  if (text) LocalFree(text);
  return s.empty() ? "unknown error" : s;
}
#else
// The system's message for an errno value.
inline std::string system_message(unsigned long code) {
  return errno_message(static_cast<int>(code));
}
#endif

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_SYSTEM_TEXT_H
