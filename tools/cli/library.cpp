// library.cpp: finding and loading the library.
#include "library.h"


#include "host_frame.h"

namespace vk38if::cli {

std::vector<std::string> default_library_paths() {
  return {beside_executable(VK38IF_LIBRARY_FILE),
          beside_executable(std::string("../lib/") + VK38IF_LIBRARY_FILE)};
}

std::string library_path(const Options &options) {
  if (const std::string *given = options.value("--library")) {
    if (given->empty()) throw UsageError("--library needs a file name");
    // A bare file name means the file in the current directory, not a search of the system's
    // library path.
    if (given->find_first_of("/\\") == std::string::npos) return "./" + *given;
    return *given;
  }
  const std::vector<std::string> candidates = default_library_paths();
  for (const std::string &path : candidates) {
    if (file_exists(path)) return path;
  }
  throw Failure(std::string("cannot find ") + VK38IF_LIBRARY_FILE + " at " + candidates[0] +
                " or " + candidates[1] + "; name it with --library PATH");
}

LoadedLibrary load_library(const std::string &path) {
  LoadedLibrary loaded;
  loaded.library = std::make_unique<host::Library>(path);
  if (!loaded.library->loaded()) {
    throw Failure("cannot load " + path + ": " + loaded.library->error());
  }
  loaded.routines = loaded.library->routines();
  const host::Routine all[] = {host::Routine::kMolarMass, host::Routine::kEnthalpy,
                               host::Routine::kInverseLoading, host::Routine::kViscosity};
  for (host::Routine r : all) {
    if (!loaded.library->symbol(host::export_name(r))) {
      throw Failure(path + " does not export " + host::export_name(r));
    }
  }
  return loaded;
}

}  // namespace vk38if::cli
