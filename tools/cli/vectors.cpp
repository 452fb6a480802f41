// vectors.cpp: finding and reading the vector files.
#include "vectors.h"

#include "library.h"
#include "library_loader.h"
#include "text.h"

namespace vk38if::cli {

namespace {

const char *const kFiles[] = {"molar_mass.txt", "enthalpy.txt", "viscosity.txt",
                              "inverse_loading.txt"};

std::string joined(const std::string &dir, const char *file) {
  if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) return dir + file;
  return dir + "/" + file;
}

bool holds_vectors(const std::string &dir) {
  for (const char *f : kFiles) {
    if (file_exists(joined(dir, f))) return true;
  }
  return false;
}

void read_files(VectorSet &set) {
  for (const char *f : kFiles) {
    const std::string path = joined(set.directory, f);
    if (!file_exists(path)) {
      set.error = path + " is missing";
      return;
    }
  }
  set.error = "this build of vk38if cannot read vector files yet";
}

}  // namespace

VectorSet find_vectors(const std::string *given) {
  VectorSet set;
  if (given) {
    set.searched = {*given};
  } else {
    set.searched = {host::executable_directory() + "../share/vk38if/vectors"};
#if defined(VK38IF_SOURCE_VECTORS)
    set.searched.push_back(VK38IF_SOURCE_VECTORS);
#endif
  }
  for (const std::string &dir : set.searched) {
    if (holds_vectors(dir)) {
      set.found = true;
      set.directory = dir;
      read_files(set);
      return set;
    }
  }
  if (given) {
    throw UsageError("--vectors " + *given + ": no vector files there (molar_mass.txt, ...)");
  }
  return set;
}

std::string VectorSet::summary() const {
  if (!found) {
    std::string s = "not found (looked in";
    for (size_t k = 0; k < searched.size(); ++k) s += (k ? ", " : " ") + searched[k];
    return s + "): built-in worked results only";
  }
  std::string s = directory;
  for (const std::string &f : files) s += "\n          " + f;
  if (!error.empty()) s += "\n          FAILED: " + error;
  return s;
}

void VectorSet::to_json(Json &j) const {
  j.open('{');
  j.key("found").boolean(found);
  j.key("directory");
  found ? j.str(directory) : j.null();
  j.key("searched").open('[');
  for (const std::string &d : searched) j.str(d);
  j.close(']');
  j.key("files").open('[');
  for (const std::string &f : files) j.str(f);
  j.close(']');
  j.key("error");
  error.empty() ? j.null() : j.str(error);
  j.close('}');
}

}  // namespace vk38if::cli
