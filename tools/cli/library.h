// library.h: which library file the tool loads, and loading it as a host does: by file name
// at run time, each routine resolved by name.
#ifndef VK38IF_CLI_LIBRARY_H
#define VK38IF_CLI_LIBRARY_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "library_loader.h"
#include "text.h"

namespace vk38if::cli {

// Where the library is looked for without --library: beside the executable, then in
// <executable directory>/../lib/ (the install tree's bin/ and lib/).
std::vector<std::string> default_library_paths();

// The file named by --library, or the first default path that exists. A Failure names the
// places looked in when none does.
std::string library_path(const Options &options);

// Loads the library (a Failure with the loader's message if it does not load) and resolves
// the four routines (a Failure naming the first that does not resolve).
struct LoadedLibrary {
  std::unique_ptr<host::Library> library;
  host::Routines routines;
};
LoadedLibrary load_library(const std::string &path);

// The executable's directory followed by a relative path written with '/', in the
// separator of the platform ("..\\lib\\" on Windows).
inline std::string beside_executable(std::string relative) {
#if defined(_WIN32)
  for (char &c : relative) {
    if (c == '/') c = '\\';
  }
#endif
  return host::executable_directory() + relative;
}

inline bool file_exists(const std::string &path) {
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_LIBRARY_H
