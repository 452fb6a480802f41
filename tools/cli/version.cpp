// version.cpp: `vk38if --version`: this tool's version, and the version of the library it
// loads (which need not be the same build).
#include "commands.h"
#include "errors.h"
#include "library.h"
#include "options.h"
#include "output.h"

namespace vk38if::cli {

int run_version(const std::vector<std::string> &args) {
  const Options o(args, {{"--library", true}}, 0);
  outf("vk38if %s\n", VK38IF_VERSION);
  try {
    const LoadedLibrary library = open_library(library_path(o));
    if (!library.loaded()) {
      outf("library %s: not loaded: %s\n", library.path.c_str(), library.error.c_str());
      return 1;
    }
    std::string why;
    const std::string version = library_version(library, &why);
    outf("library %s %s\n", library.module_file.c_str(),
         version.empty() ? ("(version unknown: " + why + ")").c_str() : version.c_str());
  } catch (const Failure &e) {
    outf("library not loaded: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace vk38if::cli
