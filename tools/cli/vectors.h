// vectors.h: the bundled vector files: where they are looked for, and for each file whether it
// was read (with its rows), or why not.
#ifndef VK38IF_CLI_VECTORS_H
#define VK38IF_CLI_VECTORS_H

#include <cstdint>
#include <string>
#include <vector>

#include "vector_file.h"

namespace vk38if::cli {

// Far above the bundled files (a few MB each), and far below what would exhaust memory.
inline constexpr std::uint64_t kMaxVectorFileBytes = 64u << 20;

struct VectorFile {
  host::Routine routine;
  std::string name;      // "molar_mass.txt"
  std::string path;
  bool read = false;
  std::int64_t rows = 0;
  std::string reason;    // why it was not read, "" when it was
  host::VectorTable table;  // the rows read, in file order, held as their fields' bits
};

struct VectorSet {
  bool found = false;
  std::string directory;              // where they were found
  std::vector<std::string> searched;  // where they were looked for
  std::vector<VectorFile> files;      // one per routine, in host::kRoutines order, once found

  // True when every file was read (or none was found: the worked results are checked alone).
  bool complete() const;
  // The file of a routine, or null when none was found.
  const VectorFile *file_of(host::Routine r) const;
};

// Looks in *given (a Failure naming its full path when it does not exist, is not a directory
// or holds no vector file), else in
// <program directory>/../share/vk38if/vectors/ (in the install and the build tree alike), and
// reads every file of the first directory that holds any of them, each on its own: one that
// cannot be read leaves the others read.
VectorSet find_vectors(const std::string *given);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_VECTORS_H
