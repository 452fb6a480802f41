// report.cpp: the check's report for people and for machines.
#include "check/report.h"

#include <stdexcept>
#include <utility>

#include "double_bits.h"
#include "output.h"

namespace vk38if::cli::check {

// Tallies and faults are indexed by a routine's place in host::kRoutines, not by its enum value. A
// routine outside that table throws, so no caller gets an index past the end.
std::size_t routine_index(host::Routine r) {
  for (std::size_t k = 0; k < host::kRoutineCount; ++k) {
    if (host::kRoutines[k] == r) return k;
  }
  throw std::logic_error("routine " + std::to_string(static_cast<int>(r)) +
                         " is not one of host::kRoutines");
}

namespace {

// "worst 0 ulp" for a routine that matched; else what its mismatches are, in words: the worst
// distance in ulp where there is one, and how many of each other kind.
std::string worst_text(const Tally &t) {
  // This also covers a routine with no cases at all in the pass, so the words have to be read
  // beside the count of cases.
  if (t.mismatches == 0) return "worst 0 ulp";
  std::string s;
  auto add = [&s](const std::string &part) { s += (s.empty() ? "" : "; ") + part; };
  const std::int64_t in_ulp = t.of(MismatchKind::kUlp);
  // The measurable maximum is used because a distance across zero would be a huge count that says
  // nothing about the error; those mismatches are counted by kind below.
  if (in_ulp > 0) add("worst " + std::to_string(t.worst_measurable_ulp) + " ulp");
  if (const std::int64_t n = t.of(MismatchKind::kSignOrNotFinite); n > 0) {
    // The count is given only beside a distance in ulp. With 3 such mismatches and some in ulp the
    // text is "worst 2 ulp; 3 differ in sign or are NaN/inf"; without any in ulp the kind is named
    // alone.
    add(in_ulp > 0 ? std::to_string(n) + " differ in sign or are NaN/inf"
                   : "worst: differs in sign or is NaN/inf");
  }
  const std::pair<MismatchKind, const char *> others[] = {
      {MismatchKind::kUnwritten, "output left unwritten"},
      {MismatchKind::kStatus, "ISTAT not 1"},
      {MismatchKind::kStrayWrite, "wrote outside its outputs"},
      {MismatchKind::kInputWritten, "wrote an input"}};
  for (const auto &[kind, words] : others) {
    if (const std::int64_t n = t.of(kind); n > 0) {
      // If one kind accounts for every mismatch it says so: 5 of 5 gives "ISTAT not 1 in all",
      // while 2 of 5 gives "ISTAT not 1 in 2".
      add(std::string(words) + (n == t.mismatches ? " in all" : " in " + std::to_string(n)));
    }
  }
  return s;
}

// The routines whose vector file was, or was not, read: "VK38IF_PUAVMOLW VK38IF_PUGISOW".
std::string routines_with_vectors(const VectorSet &v, bool read) {
  std::string s;
  for (const VectorFile &f : v.files) {
    if (f.read == read) s += (s.empty() ? "" : " ") + std::string(host::export_name(f.routine));
  }
  return s;
}

void print_vectors(const VectorSet &v) {
  if (!v.found) {
    std::string s = "not found (looked in";
    for (size_t k = 0; k < v.searched.size(); ++k) s += (k ? ", " : " ") + v.searched[k];
    outf("vectors   %s): built-in worked results only\n", s.c_str());
    return;
  }
  outf("vectors   %s\n", v.directory.c_str());
  for (const VectorFile &f : v.files) {
    if (f.read) {
      outf("          %s: %lld rows\n", f.name.c_str(), static_cast<long long>(f.rows));
    } else {
      outf("          %s: NOT READ: %s\n", f.name.c_str(), f.reason.c_str());
    }
  }
}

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
    // A file has either a count of rows or a reason, so a reader of the JSON should test "read"
    // before using the other key.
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
  // The mismatch only points to its case, so the cases must outlive the report's failures until
  // they are printed.
  j["routine"] = host::export_name(m.c->routine);
  j["case"] = m.c->name;
  j["source"] = m.c->source;
  j["pass"] = m.pass;
  // m.pass is an index into r.passes; a failure recorded with a pass that is not in that list
  // would read past its end.
  j["pass_label"] = r.passes[m.pass].label;
  j["inputs"] = inputs_json(m.c->inputs);
  j["element"] = m.element;
  if (m.has_values) {
    j["expected"] = double_json(m.expected);
    j["actual"] = double_json(m.actual);
    const std::uint64_t d = host::ulp_distance(m.expected, m.actual);
    // UINT64_MAX marks the absence of a distance, so it goes out under another key in words and
    // cannot be taken for a huge error.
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

std::string verdict(const Report &r) {
  if (r.passed()) {
    std::string s = "check: passed: " + std::to_string(r.case_runs) +
                    " case runs, every result identical to the last bit";
    if (!r.vectors.found) s += " (worked results only)";
    // The library's own power is tested first: once it is recognised, the cases expect the
    // reference, and what pow rounds differently no longer affects the viscosity.
    if (r.own_power()) {
      s += " (the viscosity with the library's own correctly rounded 10^x)";
    } else if (!r.pow_correctly_rounded()) {
      s += " (the viscosity as formed with this pow)";
    }
    return s;
  }
  std::string s;
  auto add = [&s](const std::string &part) { s += (s.empty() ? "" : "; ") + part; };
  // The reasons below are tested independently and joined with "; ", so one run can name several.
  // Faults come first because the later cases of such a routine were not called.
  for (size_t k = 0; k < host::kRoutineCount; ++k) {
    if (!r.faults[k].empty()) add(std::string(host::export_name(host::kRoutines[k])) + " " + r.faults[k]);
  }
  if (r.mismatches > 0) {
    add(std::to_string(r.mismatches) + " of " + std::to_string(r.case_runs) +
        " case runs mismatched");
  }
  // ordinals has three states: 1 for resolved in order, 0 for not, and a negative value when there
  // is no answer, which is no failure here.
  if (r.ordinals == 0) add("ordinals 1 to 4 do not resolve to the four names in order");
  if (!r.pow_usable()) add("the platform's pow cannot be used to check the viscosity");
  // An unusable pow has its own reason above, so it is not reported a second time, and a library
  // with its own power does not depend on pow's rounding.
  if (r.strict && r.pow_usable() && !r.pow_correctly_rounded() && !r.own_power()) {
    add("(--strict) pow does not round every power correctly");
  }
  // Incomplete vectors fail the check even when every case that ran has matched, so that a run on
  // the worked results alone for some routine is not taken for a full one.
  if (!r.vectors.complete()) {
    add("the vectors of " + routines_with_vectors(r.vectors, false) +
        " were not read, so those were checked on the worked results only");
    const std::string read = routines_with_vectors(r.vectors, true);
    add(read.empty() ? "no routine was checked on its vectors"
                     : "checked on worked results and vectors: " + read);
  }
  return "check: FAILED: " + s;
}

void print_text(const Report &r, bool verbose) {
  outf("library   %s\n", r.library.c_str());
  outf("version   %s\n", r.version.c_str());
  out("names    ");
  for (host::Routine routine : host::kRoutines) outf(" %s", host::export_name(routine));
  out(" resolve");
  if (r.ordinals == 1) out("; ordinals 1 to 4 resolve to them in that order");
  if (r.ordinals == 0) out("; ordinals 1 to 4 do NOT resolve to them in order");
  out("\n");
  print_vectors(r.vectors);
  for (size_t n = 0; n < r.passes.size(); ++n) {
    const Pass &p = r.passes[n];
    outf("%s\n", p.label.c_str());
    for (size_t k = 0; k < host::kRoutineCount; ++k) {
      const Tally &t = p.tallies[k];
      std::string what = worst_text(t);
      // In the pass where the fault happened the tally still describes the cases run before it, so
      // the fault is added to the words. In later passes the routine was not called and the words
      // are replaced; earlier passes keep theirs.
      if (!r.faults[k].empty() && r.fault_pass[k] == n) what += "; then " + r.faults[k];
      if (!r.faults[k].empty() && r.fault_pass[k] < n) what = "not called after its fault";
      outf("  %-16s %5lld cases  %5lld mismatches  %s\n",
           host::export_name(host::kRoutines[k]), static_cast<long long>(t.cases),
           static_cast<long long>(t.mismatches), what.c_str());
    }
    // A pass whose pow and 10^x findings repeat the one before says so in one line, so that a
    // passing check of the exact build fits on a screen.
    const bool same_pow = n > 0 && same_exponents(p.pow, r.passes[n - 1].pow);
    // pow_text drops the extra words about 10^x when pow.inconsistent is not 0, as it then writes
    // the long form. Testing that here as well makes the separate 10^x line appear instead, so the
    // finding is not lost.
    const bool same_power = same_pow && p.pow.inconsistent == 0 && p.own_power && r.passes[n - 1].own_power &&
                            p.own_power_cases == r.passes[n - 1].own_power_cases;
    out(pow_text(p.pow, same_pow, verbose, same_power ? ", and the library's own 10^x" : ""));
    if (p.own_power && !same_power) {
      outf("  10^x     the library's own, correctly rounded, not pow: recognised in all %lld "
           "cases where pow's viscosity differs\n",
           static_cast<long long>(p.own_power_cases));
    }
  }
  for (size_t k = 0; k < host::kRoutineCount; ++k) {
    if (r.faults[k].empty()) continue;
    outf("FAULT %s %s; its later cases were not called\n",
         host::export_name(host::kRoutines[k]), r.faults[k].c_str());
  }
  for (const Mismatch &m : r.failures) {
    // The label is added only when there are several passes; with one it would distinguish
    // nothing.
    const std::string pass = r.passes.size() > 1 ? ", " + r.passes[m.pass].label : "";
    outf("FAIL %s %s (%s)%s\n  inputs   %s\n  %s\n", host::export_name(m.c->routine),
         m.c->name.c_str(), m.c->source.c_str(), pass.c_str(), inputs_text(m.c->inputs).c_str(),
         m.text.c_str());
  }
  // failures can hold fewer entries than there were mismatches, so the remainder is given as a
  // number: 25 mismatches with 20 kept gives 5 more. The size is cast to the signed type of the
  // count before comparing.
  if (r.mismatches > static_cast<std::int64_t>(r.failures.size())) {
    outf("... and %lld more mismatches\n",
         static_cast<long long>(r.mismatches - static_cast<std::int64_t>(r.failures.size())));
  }
  outf("%s\n", verdict(r).c_str());
}

void print_json(const Report &r) {
  // Without a pass, results such as the count of mismatches are written as null, so that a library
  // that never ran does not look like one with 0 mismatches.
  const bool ran = !r.passes.empty();
  Json j;
  j["library"] = nullable(r.library);
  j["library_file"] = nullable(r.module_file);
  j["library_version"] = nullable(r.version);
  j["loaded"] = r.loaded;
  j["load_error"] = nullable(r.load_error);
  // null means that the names were not looked at because the library did not load; an empty list
  // means that none is missing.
  j["missing_names"] = r.loaded ? Json(r.missing_names) : Json();
  // The three states become null, true and false, with null for a negative value.
  j["ordinals"] = r.ordinals < 0 ? Json() : Json(r.ordinals == 1);
  j["vectors"] = vectors_json(r.vectors);
  j["passes"] = Json::array();
  for (const Pass &p : r.passes) {
    Json pass;
    pass["label"] = p.label;
    // A negative control word stands for none and becomes null.
    pass["x87_control_word"] = p.control_word < 0 ? Json() : Json(p.control_word);
    pass["routines"] = Json::array();
    for (size_t k = 0; k < host::kRoutineCount; ++k) {
      const Tally &t = p.tallies[k];
      const VectorFile *file = r.vectors.file_of(host::kRoutines[k]);
      Json routine;
      routine["routine"] = host::export_name(host::kRoutines[k]);
      routine["cases"] = t.cases;
      routine["mismatches"] = t.mismatches;
      // This is the maximum over all results with a distance, including those across zero, so it
      // can be far larger than the "worst" of the text report, which uses worst_measurable_ulp.
      routine["worst_ulp"] = ulp_json(t.worst_ulp);
      routine["unmeasured"] = t.unmeasured;
      routine["sign_or_not_finite"] = t.of(MismatchKind::kSignOrNotFinite);
      routine["unwritten"] = t.of(MismatchKind::kUnwritten);
      routine["istat_not_1"] = t.of(MismatchKind::kStatus);
      routine["stray_writes"] = t.of(MismatchKind::kStrayWrite);
      routine["inputs_written"] = t.of(MismatchKind::kInputWritten);
      // file_of returns a pointer that is tested first, so a routine without a vector file is
      // reported as not read.
      routine["vectors_read"] = file && file->read;
      pass["routines"].push_back(routine);
    }
    pass["pow"] = pow_json(p.pow);
    pass["own_power_of_ten"] = p.own_power;
    pass["own_power_of_ten_cases"] = p.own_power_cases;
    j["passes"].push_back(pass);
  }
  j["faults"] = Json::array();
  for (size_t k = 0; k < host::kRoutineCount; ++k) {
    if (r.faults[k].empty()) continue;
    Json fault;
    fault["routine"] = host::export_name(host::kRoutines[k]);
    fault["fault"] = r.faults[k];
    j["faults"].push_back(fault);
  }
  j["case_runs"] = r.case_runs;
  j["mismatches"] = ran ? Json(r.mismatches) : Json();
  j["failures"] = Json::array();
  for (const Mismatch &m : r.failures) j["failures"].push_back(failure_json(r, m));
  j["strict"] = r.strict;
  j["pow_correctly_rounded"] = ran ? Json(r.pow_correctly_rounded()) : Json();
  j["own_power_of_ten"] = ran ? Json(r.own_power()) : Json();
  j["passed"] = r.passed();
  print_json_document(j);
}

}  // namespace vk38if::cli::check
