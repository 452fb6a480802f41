// vectors.cpp: finding and reading the vector files.
#include "vectors.h"

#include "library.h"
#include "library_loader.h"
#include "pow_report.h"
#include "text.h"
#include "vector_file.h"

namespace vk38if::cli {

namespace {

std::string joined(const std::string &dir, const char *file) {
  if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) return dir + file;
  return dir + "/" + file;
}

bool holds_vectors(const std::string &dir) {
  for (host::Routine r : {host::Routine::kMolarMass, host::Routine::kEnthalpy,
                          host::Routine::kViscosity, host::Routine::kInverseLoading}) {
    if (file_exists(joined(dir, host::vector_file_name(r)))) return true;
  }
  return false;
}

void read_files(VectorSet &set) {
  const host::Routine routines[] = {host::Routine::kMolarMass, host::Routine::kEnthalpy,
                                    host::Routine::kViscosity, host::Routine::kInverseLoading};
  for (host::Routine r : routines) {
    const char *file = host::vector_file_name(r);
    std::string error;
    const std::vector<host::VectorRow> rows =
        host::read_vector_file(joined(set.directory, file), r, &error);
    if (!error.empty()) {
      set.error = error;
      return;
    }
    set.files.push_back(std::string(file) + ": " + std::to_string(rows.size()) + " rows");
    for (const host::VectorRow &row : rows) {
      const std::string name = std::string(file) + ":" + std::to_string(row.line);
      std::string inputs;
      if (r == host::Routine::kInverseLoading) {
        inputs = loading_inputs(row.count, row.ld, std::vector<double>(row.amounts, row.amounts + 4),
                                std::vector<double>(row.p, row.p + 4));
      } else {
        inputs = mixture_inputs(r, row.t, row.count, row.amounts);
      }
      set.cases.push_back(
          CheckCase{r, name, "vector file", inputs, host::frame_of(row), host::expected_yout(row)});
      if (r == host::Routine::kViscosity) set.cases.back().viscosity = viscosity_inputs(row);
    }
  }
}

}  // namespace

VectorSet find_vectors(const std::string *given) {
  VectorSet set;
  if (given) {
    set.searched = {*given};
  } else {
    set.searched = {beside_executable("../share/vk38if/vectors")};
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
