// library.cpp: finding, loading and naming the library.
#include "library.h"

#include "crash_guard.h"
#include "errors.h"
#include "files.h"
#include "utf8.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace vk38if::cli {

namespace {

// The executable's directory followed by a relative path written with '/', in the separator of
// the platform.
std::string beside_executable(std::string relative) {
#if defined(_WIN32)
  for (char &c : relative) {
    if (c == '/') c = '\\';
  }
#endif
  return executable_directory() + relative;
}

std::string loaded_module_file(const host::Library &library) {
#if defined(_WIN32)
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(static_cast<HMODULE>(library.native_handle()), path.data(),
                                     static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return "";
  path.resize(n);
  return narrow(path);
#else
  link_map *map = nullptr;
  if (dlinfo(library.native_handle(), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) {
    return "";
  }
  return map->l_name;
#endif
}

}  // namespace

std::vector<std::string> default_library_paths() {
  return {beside_executable(VK38IF_LIBRARY_FILE),
          beside_executable(std::string("../lib/") + VK38IF_LIBRARY_FILE)};
}

std::string resolve_library_path(const Options &options, std::string *error) {
  if (const std::string *given = options.value("--library")) {
    if (given->empty()) throw UsageError("--library needs a file name");
    // A bare file name means the file in the current directory: made a full path, it cannot
    // send the loader on a search of the program's folder or the system's library path.
    return full_path(*given, error);
  }
  const std::vector<std::string> candidates = default_library_paths();
  for (const std::string &path : candidates) {
    if (is_regular_file(path)) {
      const std::string full = full_path(path, error);
      if (!full.empty()) return full;
    }
  }
  *error = std::string("cannot find ") + VK38IF_LIBRARY_FILE + " at " + candidates[0] + " or " +
           candidates[1] + "; name it with --library PATH";
  return "";
}

std::string library_path(const Options &options) {
  std::string error;
  const std::string full = resolve_library_path(options, &error);
  if (!full.empty()) return full;
  if (const std::string *given = options.value("--library")) {
    throw Failure("cannot load " + *given + ": " + error);
  }
  throw Failure(error);
}

std::vector<const char *> LoadedLibrary::missing(
    const std::vector<host::Routine> &wanted) const {
  std::vector<const char *> names;
  for (host::Routine r : wanted) {
    if (!library || !library->symbol(host::export_name(r))) names.push_back(host::export_name(r));
  }
  return names;
}

LoadedLibrary open_library(const std::string &path) {
  LoadedLibrary l;
  l.path = path;
  if (const std::string why = not_a_regular_file(path); !why.empty()) {
    l.error = why;
    return l;
  }
#if defined(_WIN32)
  {
    const LoadGuardScope guard(path.c_str());
    l.library = std::make_unique<host::Library>(widen(path));
  }
  if (!l.library->loaded()) {
    // Some messages hold a "%1" for the file name, which the caller prints already.
    std::string message = system_message(l.library->error_code());
    if (const size_t at = message.find("%1"); at != std::string::npos) {
      message.replace(at, 2, "the file");
    }
    l.error = message + " (error " + std::to_string(l.library->error_code()) + ")";
    return l;
  }
#else
  {
    const LoadGuardScope guard(path.c_str());
    l.library = std::make_unique<host::Library>(path);
  }
  if (!l.library->loaded()) {
    // dlerror() starts with the path, which the caller prints already.
    l.error = l.library->error();
    const std::string prefix = path + ": ";
    if (l.error.compare(0, prefix.size(), prefix) == 0) l.error.erase(0, prefix.size());
    return l;
  }
#endif
  l.module_file = loaded_module_file(*l.library);
  if (!same_file(l.module_file, path)) {
    l.error = "the system loaded " + l.module_file + " instead";
    l.library.reset();
    return l;
  }
  l.routines = l.library->routines();
  return l;
}

LoadedLibrary load_library(const std::string &path, const std::vector<host::Routine> &needed) {
  LoadedLibrary l = open_library(path);
  if (!l.loaded()) throw Failure("cannot load " + path + ": " + l.error);
  const std::vector<const char *> missing = l.missing(needed);
  if (!missing.empty()) throw Failure(path + " does not export " + missing[0]);
  return l;
}

std::string library_version(const LoadedLibrary &library, std::string *why) {
  if (!library.loaded()) {
    *why = "not loaded";
    return "";
  }
#if defined(_WIN32)
  // version.dll is loaded only here, so the tool imports nothing beyond KERNEL32 and msvcrt.
  const HMODULE version = LoadLibraryExW(L"version.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!version) {
    *why = "version.dll does not load: " + system_message(GetLastError());
    return "";
  }
  using SizeFn = DWORD(WINAPI *)(LPCWSTR, LPDWORD);
  using InfoFn = BOOL(WINAPI *)(LPCWSTR, DWORD, DWORD, LPVOID);
  using QueryFn = BOOL(WINAPI *)(LPCVOID, LPCWSTR, LPVOID *, PUINT);
  const auto size_of = reinterpret_cast<SizeFn>(
      reinterpret_cast<void *>(GetProcAddress(version, "GetFileVersionInfoSizeW")));
  const auto info_of = reinterpret_cast<InfoFn>(
      reinterpret_cast<void *>(GetProcAddress(version, "GetFileVersionInfoW")));
  const auto query = reinterpret_cast<QueryFn>(
      reinterpret_cast<void *>(GetProcAddress(version, "VerQueryValueW")));
  std::string result;
  const std::wstring file = widen(library.module_file);
  DWORD ignored = 0;
  const DWORD size = size_of && info_of && query ? size_of(file.c_str(), &ignored) : 0;
  std::vector<unsigned char> data(size);
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT fixed_size = 0;
  if (size > 0 && info_of(file.c_str(), 0, size, data.data()) &&
      query(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixed_size) && fixed &&
      fixed_size >= sizeof *fixed) {
    result = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
             std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
             std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
             std::to_string(LOWORD(fixed->dwFileVersionLS));
  } else {
    *why = "no version resource";
  }
  FreeLibrary(version);
  return result;
#else
  std::string error;
  const std::string real = full_path(library.module_file, &error);
  const std::string name = real.substr(real.find_last_of('/') + 1);
  const size_t so = name.find(".so.");
  if (real.empty() || so == std::string::npos) {
    *why = "no version in the file name " + (real.empty() ? library.module_file : name);
    return "";
  }
  return name.substr(so + 4);
#endif
}

}  // namespace vk38if::cli
