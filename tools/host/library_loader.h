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
};

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_LIBRARY_LOADER_H
