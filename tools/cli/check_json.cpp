// check_json.cpp: the report of `vk38if check` for machines.
#include "check_report.h"
#include "json_values.h"

namespace vk38if::cli {

namespace {

// Builds one JSON document from a finished Report and prints it in a single call at the end.
// Values that are empty or were not checked become null, so a reader can tell them from a real
// result. The helpers build the vectors and failures parts, and the verdicts come from the
// Report's own methods, which the text report uses too.
Json nullable(const std::string &s) { return s.empty() ? Json() : Json(s); }

Json vectors_json(const VectorSet &v) {
  Json j;
  j["found"] = v.found;
  j["directory"] = nullable(v.directory);
  j["searched"] = v.searched;
  j["files"] = Json::array();
  for (const VectorFile &f : v.files) {
    Json file;
    file["name"] = f.name;
    file["path"] = f.path;
    file["routine"] = host::export_name(f.routine);
    file["read"] = f.read;
    if (f.read) {
      file["rows"] = f.rows;
    } else {
      file["reason"] = f.reason;
    }
    j["files"].push_back(file);
  }
  return j;
}

Json failure_json(const Report &r, const Mismatch &m) {
  Json j;
  j["routine"] = host::export_name(m.c->routine);
  j["case"] = m.c->name;
  j["source"] = m.c->source;
  j["pass"] = m.pass;
  // m.pass indexes r.passes without a check. compare_case fills in 0, so with several passes the
  // index must be set before the failure is reported here.
  j["pass_label"] = r.passes[m.pass].label;
  j["inputs"] = inputs_json(m.c->inputs);
  j["element"] = m.element;
  // A stray write or a wrong ISTAT carries no pair of values; expected, actual and both ulp keys
  // are then absent, and only the message tells the difference.
  if (m.has_values) {
    j["expected"] = double_json(m.expected);
    j["actual"] = double_json(m.actual);
    const std::uint64_t d = host::ulp_distance(m.expected, m.actual);
    // UINT64_MAX means that there is no distance, so it must not be printed as a number.
    if (d == UINT64_MAX) {
      j["ulp_not_measurable"] = "NaN against a number has no distance in ulp";
    } else {
      j["ulp"] = ulp_json(d);
    }
  }
  j["message"] = m.text;
  return j;
}

}  // namespace

void print_json(const Report &r) {
  Json j;
  j["library"] = r.library;
  j["library_file"] = nullable(r.module_file);
  j["library_version"] = nullable(r.version);
  j["loaded"] = r.loaded;
  j["load_error"] = nullable(r.load_error);
  j["missing_names"] = r.missing_names;
  // Three states: -1 gives null, 0 false, 1 true.
  j["ordinals"] = r.ordinals < 0 ? Json() : Json(r.ordinals == 1);
  j["vectors"] = vectors_json(r.vectors);
  j["passes"] = Json::array();
  for (const Pass &p : r.passes) {
    Json pass;
    pass["label"] = p.label;
    pass["x87_control_word"] = p.control_word < 0 ? Json() : Json(p.control_word);
    pass["routines"] = Json::array();
    // One k serves both arrays, because the tallies are kept in kRoutines order.
    for (size_t k = 0; k < 4; ++k) {
      const Tally &t = p.tallies[k];
      const VectorFile *file = r.vectors.file_of(host::kRoutines[k]);
      Json routine;
      routine["routine"] = host::export_name(host::kRoutines[k]);
      routine["cases"] = t.cases;
      routine["mismatches"] = t.mismatches;
      routine["worst_ulp"] = ulp_json(t.worst_ulp);
      routine["unmeasured"] = t.unmeasured;
      routine["vectors_read"] = file && file->read;
      pass["routines"].push_back(routine);
    }
    pass["pow"] = pow_json(p.pow);
    j["passes"].push_back(pass);
  }
  j["case_runs"] = r.case_runs;
  j["mismatches"] = r.mismatches;
  j["failures"] = Json::array();
  // The list may be shorter than the mismatches count above, which covers the whole run.
  for (const Mismatch &m : r.failures) j["failures"].push_back(failure_json(r, m));
  j["strict"] = r.strict;
  // Given even without --strict, when it does not affect passed.
  j["pow_correctly_rounded"] = r.pow_correctly_rounded();
  j["passed"] = r.passed();
  print_json_document(j);
}

}  // namespace vk38if::cli
