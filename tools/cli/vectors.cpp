// vectors.cpp: finding and reading the vector files.
#include "vectors.h"

#include <utility>

#include "commands.h"
#include "files.h"
#include "library_loader.h"

namespace vk38if::cli {

namespace {

std::string joined(const std::string &dir, const char *file) {
  if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) return dir + file;
  return dir + "/" + file;
}

// A directory holds vectors when any of the four names is there, of whatever kind: a folder
// named molar_mass.txt is then reported as a file that cannot be read.
bool holds_vectors(const std::string &dir) {
  for (host::Routine r : host::kRoutines) {
    if (exists(joined(dir, host::vector_file_name(r)))) return true;
  }
  return false;
}

void read_file(VectorFile &file) {
  std::string text;
  file.reason = read_regular_file(file.path, kMaxVectorFileBytes, &text);
  if (!file.reason.empty()) return;
  // A file at the size limit holds half a million rows: they are kept as the 64-bit words of
  // their fields, and each becomes a case only while it is checked.
  host::VectorTable rows;
  const std::string error = host::parse_vector_table(text, file.routine, file.name, &rows);
  if (!error.empty()) {
    // The parser's message begins with the file name; the report names the file already.
    const std::string prefix = file.name + ":";
    const bool named = error.compare(0, prefix.size(), prefix) == 0;
    file.reason = named ? "line " + error.substr(prefix.size()) : error;
    return;
  }
  file.read = true;
  file.rows = static_cast<std::int64_t>(rows.size());
  file.table = std::move(rows);
}

}  // namespace

bool VectorSet::complete() const {
  for (const VectorFile &f : files) {
    if (!f.read) return false;
  }
  return true;
}

const VectorFile *VectorSet::file_of(host::Routine r) const {
  for (const VectorFile &f : files) {
    if (f.routine == r) return &f;
  }
  return nullptr;
}

VectorSet find_vectors(const std::string *given) {
  VectorSet set;
  if (given) {
    if (given->empty()) throw UsageError("--vectors needs a directory");
    const std::string dir = full_path(*given);
    if (const std::string why = not_a_directory(dir); !why.empty()) {
      throw Failure("--vectors " + dir + ": " + why);
    }
    set.searched = {dir};
  } else {
    set.searched = {full_path(host::executable_directory() + "../share/vk38if/vectors")};
  }
  for (const std::string &dir : set.searched) {
    if (!holds_vectors(dir)) continue;
    set.found = true;
    set.directory = dir;
    for (host::Routine r : host::kRoutines) {
      VectorFile file;
      file.routine = r;
      file.name = host::vector_file_name(r);
      file.path = joined(dir, file.name.c_str());
      read_file(file);
      set.files.push_back(std::move(file));
    }
    return set;
  }
  if (given) {
    std::string names;
    for (host::Routine r : host::kRoutines) {
      names += (names.empty() ? "" : ", ") + std::string(host::vector_file_name(r));
    }
    throw Failure("--vectors " + set.searched[0] + ": no vector files there (" + names + ")");
  }
  return set;
}

}  // namespace vk38if::cli
