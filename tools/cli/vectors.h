// vectors.h: the bundled vector files as cases of `vk38if check`: where they are looked for,
// and what was found.
#ifndef VK38IF_CLI_VECTORS_H
#define VK38IF_CLI_VECTORS_H

#include <string>
#include <vector>

#include "check_case.h"
#include "json.h"

namespace vk38if::cli {

struct VectorSet {
  bool found = false;
  std::string directory;              // where they were found
  std::vector<std::string> searched;  // where they were looked for
  std::vector<std::string> files;     // "molar_mass.txt: 1000 rows", one per file read
  std::string error;                  // a file missing or unreadable: the check fails
  std::vector<CheckCase> cases;

  std::string summary() const;  // one line for the text report
  void to_json(Json &j) const;
};

// Looks in *given (a UsageError if it holds no vector file), else in
// <program directory>/../share/vk38if/vectors/ (in the install and the build tree alike), and
// reads the four files of the first directory that holds any of them.
VectorSet find_vectors(const std::string *given);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_VECTORS_H
