// library_loader.h: loads the vk38if library by file name at run time and resolves its
// routines, as a host program does. Header-only; used by the tests, benchmarks and tools.
#ifndef VK38IF_TOOLS_LIBRARY_LOADER_H
#define VK38IF_TOOLS_LIBRARY_LOADER_H

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include "routines.h"

// File name of the library as the build names it (set by CMake through vk38if_host).
#ifndef VK38IF_LIBRARY_FILE
#if defined(_WIN32)
#define VK38IF_LIBRARY_FILE "vk38if.dll"
#else
#define VK38IF_LIBRARY_FILE "libvk38if.so.1"
#endif
#endif

namespace vk38if::host {

// Directory of the running executable, with a trailing separator ("" if unknown).
inline std::string executable_directory() {
#if defined(_WIN32)
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return "";
  std::string s(path, n);
  const auto cut = s.find_last_of("\\/");
  return cut == std::string::npos ? "" : s.substr(0, cut + 1);
#else
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return "";
  std::string s(path, static_cast<size_t>(n));
  const auto cut = s.find_last_of('/');
  return cut == std::string::npos ? "" : s.substr(0, cut + 1);
#endif
}

// The library beside the running executable.
inline std::string default_library_path() { return executable_directory() + VK38IF_LIBRARY_FILE; }

class Library {
 public:
  explicit Library(const std::string &path) : path_(path) {
#if defined(_WIN32)
    handle_ = reinterpret_cast<void *>(LoadLibraryA(path.c_str()));
    if (!handle_) error_ = "LoadLibrary failed with error " + std::to_string(GetLastError());
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = dlerror();
#endif
  }
#if defined(_WIN32)
  // Loads exactly the file at a full path in UTF-16, so that every folder name works; the
  // error carries the system's message as well as the code. The DLL's own folder is searched
  // for what it imports, not the program's.
  explicit Library(const std::wstring &full_path) {
    handle_ = reinterpret_cast<void *>(
        LoadLibraryExW(full_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!handle_) {
      const DWORD code = GetLastError();
      error_code_ = code;
      char text[512] = "";
      const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, text, sizeof text, nullptr);
      std::string message(text, n);
      while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                  message.back() == '.' || message.back() == ' ')) {
        message.pop_back();
      }
      error_ = (message.empty() ? "LoadLibrary failed" : message) + " (error " +
               std::to_string(code) + ")";
    }
  }
#endif
  Library(const Library &) = delete;
  Library &operator=(const Library &) = delete;
  ~Library() {
#if defined(_WIN32)
    if (handle_) FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    if (handle_) dlclose(handle_);
#endif
  }

  bool loaded() const { return handle_ != nullptr; }
  // The HMODULE on Windows, the dlopen handle elsewhere; null when not loaded.
  void *native_handle() const { return handle_; }
  // GetLastError() of a failed wide load on Windows, else 0.
  unsigned long error_code() const { return error_code_; }
  const std::string &path() const { return path_; }
  const std::string &error() const { return error_; }

  // Address of an exported name, or null.
  void *symbol(const char *name) const {
    if (!handle_) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
  }

  // Address of export ordinal n (Windows only; null elsewhere).
  void *ordinal(unsigned n) const {
#if defined(_WIN32)
    if (!handle_) return nullptr;
    return reinterpret_cast<void *>(
        GetProcAddress(reinterpret_cast<HMODULE>(handle_), MAKEINTRESOURCEA(n)));
#else
    (void)n;
    return nullptr;
#endif
  }

  // The four routines, resolved by name.
  Routines routines() const {
    Routines r;
    r.molar_mass = reinterpret_cast<vk38if_routine7>(symbol("VK38IF_PUAVMOLW"));
    r.enthalpy = reinterpret_cast<vk38if_routine7>(symbol("VK38IF_PUGENTHM"));
    r.inverse_loading = reinterpret_cast<vk38if_routine11>(symbol("VK38IF_PUGISOW"));
    r.viscosity = reinterpret_cast<vk38if_routine7>(symbol("VK38IF_PUGVISC"));
    return r;
  }

 private:
  std::string path_;
  std::string error_;
  void *handle_ = nullptr;
  unsigned long error_code_ = 0;
};

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_LIBRARY_LOADER_H
