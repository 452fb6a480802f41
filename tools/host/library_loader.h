// library_loader.h: loads a library by file name at run time and resolves its routines, as a
// host program does, and names what went wrong in the system's own words. Paths and messages
// are UTF-8 on both platforms; on Windows every call is the wide (UTF-16) one, so that any
// folder name works. The one loader of the tests, benchmarks and tools. Header-only.
#ifndef VK38IF_TOOLS_LIBRARY_LOADER_H
#define VK38IF_TOOLS_LIBRARY_LOADER_H

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#endif

#include "routines.h"
#include "system_text.h"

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
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return "";
  path.resize(n);
  const auto cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? "" : narrow(path.substr(0, cut + 1));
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
  // kThisFile loads exactly the file named; kSystemDirectory a system library by bare name
  // (on Windows from System32 alone, so that no file of the program's folder stands in).
  enum class Search { kThisFile, kSystemDirectory };

  explicit Library(const std::string &path, Search search = Search::kThisFile) : path_(path) {
#if defined(_WIN32)
    // A full path is loaded with its own folder searched for what the DLL imports, not the
    // program's; a relative one with the system's usual order.
    const std::wstring wide = widen(path);
    const bool full =
        wide.size() > 2 && (wide[1] == L':' || (wide[0] == L'\\' && wide[1] == L'\\'));
    const DWORD flags = search == Search::kSystemDirectory ? LOAD_LIBRARY_SEARCH_SYSTEM32
                        : full                            ? LOAD_WITH_ALTERED_SEARCH_PATH
                                                          : 0;
    handle_ = reinterpret_cast<void *>(LoadLibraryExW(wide.c_str(), nullptr, flags));
    if (!handle_) {
      error_code_ = GetLastError();
      // Some messages hold a "%1" for the file name, which the caller prints already.
      std::string message = system_message(error_code_);
      if (const size_t at = message.find("%1"); at != std::string::npos) {
        message.replace(at, 2, "the file");
      }
      error_ = message + " (error " + std::to_string(error_code_) + ")";
    }
#else
    (void)search;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      // dlerror() starts with the path, which the caller prints already.
      const char *why = dlerror();
      error_ = why ? why : "dlopen failed";
      const std::string prefix = path + ": ";
      if (error_.compare(0, prefix.size(), prefix) == 0) error_.erase(0, prefix.size());
    }
#endif
  }
  Library(const Library &) = delete;
  Library &operator=(const Library &) = delete;
  ~Library() { close(); }

  // Unloads the library; true when the system did (or it was not loaded).
  bool close() {
    if (!handle_) return true;
    void *h = handle_;
    handle_ = nullptr;
#if defined(_WIN32)
    return FreeLibrary(reinterpret_cast<HMODULE>(h)) != 0;
#else
    return dlclose(h) == 0;
#endif
  }

  bool loaded() const { return handle_ != nullptr; }
  // The HMODULE on Windows, the dlopen handle elsewhere; null when not loaded.
  void *native_handle() const { return handle_; }
  // GetLastError() of a failed load on Windows, else 0.
  unsigned long error_code() const { return error_code_; }
  const std::string &path() const { return path_; }
  // Why the library did not load, in the system's words, without the path.
  const std::string &error() const { return error_; }

  // The file the system loaded, from its own record of the module ("" when not loaded).
  std::string module_file() const {
    if (!handle_) return "";
#if defined(_WIN32)
    std::wstring file(32768, L'\0');
    const DWORD n = GetModuleFileNameW(reinterpret_cast<HMODULE>(handle_), file.data(),
                                       static_cast<DWORD>(file.size()));
    if (n == 0 || n >= file.size()) return "";
    file.resize(n);
    return narrow(file);
#else
    link_map *map = nullptr;
    if (dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return "";
    return map->l_name;
#endif
  }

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

// True when the file at path is still mapped into this process.
inline bool still_loaded(const std::string &path) {
#if defined(_WIN32)
  return GetModuleHandleW(widen(path).c_str()) != nullptr;
#else
  void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!h) return false;
  dlclose(h);
  return true;
#endif
}

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_LIBRARY_LOADER_H
