// check.cpp: `vk38if check`. Loads the library as a host does, confirms its four names (and on
// Windows its ordinals 1 to 4), and calls every routine on the worked results and the vector
// files, then reports (check_text.cpp, check_json.cpp). A crash in a routine is reported by
// routine and case (crash_guard.h).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "check_cases.h"
#include "check_compare.h"
#include "check_report.h"
#include "commands.h"
#include "crash_guard.h"
#include "errors.h"
#include "library.h"
#include "options.h"
#include "output.h"
#include "platform_pow.h"
#include "pow_report.h"
#if defined(_WIN32)
#include "x87.h"
#endif

namespace vk38if::cli {

size_t routine_index(host::Routine r) {
  for (size_t k = 0; k < 4; ++k) {
    if (host::kRoutines[k] == r) return k;
  }
  return 0;
}

namespace {

constexpr size_t kShownFailures = 5;

void run_pass(const host::Routines &routines, const std::vector<CheckCase> &cases, Pass &pass,
              size_t pass_index, Report &report) {
  for (const CheckCase &c : cases) {
    host::Frame after = c.frame;
    {
      CrashGuardScope guard(host::export_name(c.routine), c.name.c_str());
      host::call(routines, c.routine, after);
    }
    ++report.case_runs;
    Mismatch m;
    if (!compare_case(c, after, pass.tallies[routine_index(c.routine)], &m)) {
      ++report.mismatches;
      if (report.failures.size() < kShownFailures) {
        m.pass = pass_index;
        report.failures.push_back(std::move(m));
      }
    }
  }
}

// Each pass first forms the expected viscosities with the platform's pow under its own x87
// control word, as the library's calls of pow run under the caller's.
void run_passes(const host::Routines &routines, std::vector<CheckCase> &cases, Report &r) {
  const host::PlatformPow pow = host::platform_pow();
  // Passes stay in place while a Mismatch points at a case: reserve, no reallocation.
  r.passes.reserve(2);
#if defined(_WIN32)
  Pass caller;
  caller.control_word = host::x87_control_word();
  char label[80];
  std::snprintf(label, sizeof label, "at the caller's x87 control word, 0x%03X",
                static_cast<unsigned>(caller.control_word));
  caller.label = label;
  caller.pow = expect_platform_pow(cases, pow);
  r.passes.push_back(caller);
  run_pass(routines, cases, r.passes.back(), 0, r);
  Pass windows;
  windows.control_word = host::kX87Windows;
  windows.label = "at x87 control word 0x27F (53-bit precision, the 64-bit Windows default)";
  host::X87ControlWordScope scope(host::kX87Windows);
  windows.pow = expect_platform_pow(cases, pow);
  r.passes.push_back(windows);
  run_pass(routines, cases, r.passes.back(), 1, r);
#else
  r.passes.push_back(Pass{"results", -1, {}, expect_platform_pow(cases, pow)});
  run_pass(routines, cases, r.passes.back(), 0, r);
#endif
}

}  // namespace

int run_check(const std::vector<std::string> &args) {
  if (wants_help(args)) {
    out(kCheckHelp);
    return 0;
  }
  const Options o(args,
                  {{"--library", true}, {"--vectors", true}, {"--strict", false},
                   {"--json", false}},
                  0);
  const bool json = o.has("--json");
  Report r;
  r.strict = o.has("--strict");
  r.vectors = find_vectors(o.value("--vectors"));

  LoadedLibrary library;
  r.library = resolve_library_path(o, &r.load_error);
  if (!r.library.empty()) {
    library = open_library(r.library);
    r.loaded = library.loaded();
    r.load_error = library.error;
    r.module_file = library.module_file;
  } else {
    r.library = o.value("--library") ? *o.value("--library") : "(not found)";
  }
  std::vector<CheckCase> cases;
  if (r.loaded) {
    std::string why;
    r.version = library_version(library, &why);
    if (r.version.empty()) r.version = "unknown: " + why;
    for (const char *name : library.missing(all_routines())) {
      r.missing_names.push_back(name);
    }
  }
  if (r.loaded && r.missing_names.empty()) {
#if defined(_WIN32)
    r.ordinals = 1;
    for (unsigned n = 1; n <= 4; ++n) {
      if (library.library->ordinal(n) !=
          library.library->symbol(host::export_name(host::kRoutines[n - 1]))) {
        r.ordinals = 0;
      }
    }
#endif
    cases = worked_cases();
    for (CheckCase &c : r.vectors.cases) cases.push_back(std::move(c));
    r.vectors.cases.clear();
    for (CheckCase &c : cases) place_among_junk(c);
    install_crash_guard("vk38if check", r.library.c_str());
    run_passes(library.routines, cases, r);
  }
  // The failures point into cases, which live to the end of this function.
  json ? print_json(r) : print_text(r);
  return r.passed() ? 0 : 1;
}

}  // namespace vk38if::cli
