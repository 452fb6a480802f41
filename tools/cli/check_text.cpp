// check_text.cpp: the report of `vk38if check` for people.
#include <string>

#include "check_report.h"
#include "output.h"

namespace vk38if::cli {

namespace {

// Prints a finished Report as text, from the library down to a one-line verdict. A library that
// does not load or lacks a name ends the report early with its own FAILED line; otherwise the
// vectors, each pass's tallies and the stored failures follow. The verdict is worded last from the
// same Report, and Report::passed() alone decides between success and failure.
std::string worst_text(const Tally &t) {
  std::string s = std::to_string(t.worst_ulp) + " ulp";
  // Without this note a routine whose only mismatch is a wrong ISTAT would show "worst 0 ulp",
  // which reads like a perfect result.
  if (t.unmeasured > 0) s += " (" + std::to_string(t.unmeasured) + " not measurable in ulp)";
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
    // The opening text ends in "in" with no space, so the first entry brings its own and later
    // ones bring a comma.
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

// Explains the conditions of Report::passed() except loading and missing names, for which
// print_text has already returned. A condition added to passed() needs a part here too, or the
// line could end after "FAILED: " with no reason.
std::string verdict(const Report &r) {
  if (r.passed()) {
    std::string s = "check: passed: " + std::to_string(r.case_runs) +
                    " case runs, every result identical to the last bit";
    if (!r.vectors.found) s += " (worked results only)";
    // Reached only without --strict, since passed() would otherwise be false.
    if (!r.pow_correctly_rounded()) s += " (the viscosity as formed with this pow)";
    return s;
  }
  std::string s;
  // Joins the reasons with semicolons, so several can stand in one line: "3 of 80 case runs
  // mismatched; ordinals 1 to 4 do not resolve ...".
  auto add = [&s](const std::string &part) { s += (s.empty() ? "" : "; ") + part; };
  if (r.mismatches > 0) {
    add(std::to_string(r.mismatches) + " of " + std::to_string(r.case_runs) +
        " case runs mismatched");
  }
  if (r.ordinals == 0) add("ordinals 1 to 4 do not resolve to the four names in order");
  if (!r.pow_usable()) add("the platform's pow cannot be used to check the viscosity");
  // An unusable pow has its own reason above, so this one is added only when pow is usable but not
  // exact.
  if (r.strict && r.pow_usable() && !r.pow_correctly_rounded()) {
    add("(--strict) pow does not round every power correctly");
  }
  if (!r.vectors.complete()) {
    add("the vectors of " + routines_with_vectors(r.vectors, false) +
        " were not read, so those were checked on the worked results only");
    const std::string read = routines_with_vectors(r.vectors, true);
    add(read.empty() ? "no routine was checked on its vectors"
                     : "checked on worked results and vectors: " + read);
  }
  return "check: FAILED: " + s;
}

}  // namespace

void print_text(const Report &r) {
  outf("library   %s\n", r.library.c_str());
  if (!r.loaded) {
    outf("          does not load: %s\n", r.load_error.c_str());
    out("check: FAILED: the library does not load\n");
    return;
  }
  outf("version   %s\n", r.version.c_str());
  if (!r.missing_names.empty()) {
    std::string names;
    for (const std::string &n : r.missing_names) names += " " + n;
    outf("names     do not resolve:%s\n", names.c_str());
    out("check: FAILED: the library lacks a routine\n");
    return;
  }
  out("names    ");
  for (host::Routine routine : host::kRoutines) outf(" %s", host::export_name(routine));
  out(" resolve\n");
  // An ordinals value of -1 means not checked and prints neither line.
  if (r.ordinals == 1) out("ordinals  1 to 4 resolve to the four names in that order\n");
  if (r.ordinals == 0) out("ordinals  1 to 4 do NOT resolve to the four names in order\n");
  print_vectors(r.vectors);
  for (size_t n = 0; n < r.passes.size(); ++n) {
    const Pass &p = r.passes[n];
    outf("%s\n", p.label.c_str());
    for (size_t k = 0; k < 4; ++k) {
      const Tally &t = p.tallies[k];
      outf("  %-16s %5lld cases  %5lld mismatches  worst %s\n",
           host::export_name(host::kRoutines[k]), static_cast<long long>(t.cases),
           static_cast<long long>(t.mismatches), worst_text(t).c_str());
    }
    // Testing n > 0 first keeps the first pass from reading r.passes[n - 1], where the unsigned
    // index would wrap around.
    out(pow_text(p.pow, n > 0 && same_exponents(p.pow, r.passes[n - 1].pow)));
  }
  for (const Mismatch &m : r.failures) {
    // With a single pass the label would add nothing, so it is named only when there are several.
    const std::string pass = r.passes.size() > 1 ? ", " + r.passes[m.pass].label : "";
    outf("FAIL %s %s (%s)%s\n  inputs   %s\n  %s\n", host::export_name(m.c->routine),
         m.c->name.c_str(), m.c->source.c_str(), pass.c_str(), inputs_text(m.c->inputs).c_str(),
         m.text.c_str());
  }
  // Only the first few failures are stored: with 25 mismatches and 10 stored, this reports 15
  // more. The size is cast so that the comparison and the subtraction stay signed.
  if (r.mismatches > static_cast<std::int64_t>(r.failures.size())) {
    outf("... and %lld more mismatches\n",
         static_cast<long long>(r.mismatches - static_cast<std::int64_t>(r.failures.size())));
  }
  outf("%s\n", verdict(r).c_str());
}

}  // namespace vk38if::cli
