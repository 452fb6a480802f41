// check.cpp: `vk38if check`. Loads the library as a host does, confirms its four names (and on
// Windows its ordinals 1 to 4), calls every routine on the worked results and the vector
// files in frames with junk around them (cases.h), compares every output bit (compare.h), the
// viscosity against the values formed with the C runtime's pow (crt_pow.h), and reports as
// text or JSON (report.h). Here: the passes and the command itself.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "check/cases.h"
#include "check/compare.h"
#include "check/crt_pow.h"
#include "check/report.h"
#include "commands.h"
#include "crash_guard.h"
#include "find_crt_pow.h"
#include "library.h"
#include "options.h"
#include "output.h"
#include "vectors.h"
#if defined(_WIN32)
#include "x87.h"
#endif

namespace vk38if::cli {

namespace check {
namespace {

// ---- The passes: every case once, twice on Windows (at the caller's x87 control word and at
// the 64-bit Windows default).

constexpr size_t kShownFailures = 5;

// What tells one pass from another.
struct PassSetting {
  std::string label;
  int control_word = -1;  // the x87 control word the pass runs under; -1 leaves it alone
};

std::vector<PassSetting> pass_settings() {
#if defined(_WIN32)
  const unsigned caller = host::x87_control_word();
  char label[80];
  std::snprintf(label, sizeof label, "at the caller's x87 control word, 0x%03X", caller);
  return {{label, static_cast<int>(caller)},
          {"at x87 control word 0x27F (53-bit precision, the 64-bit Windows default)",
           host::kX87Windows}};
#else
  return {{"results", -1}};
#endif
}

void run_pass(const host::Routines &routines, const CaseList &cases, const host::CrtPow &pow,
              Pass &pass, size_t pass_index, Report &report) {
  cases.for_each(false, [&](CheckCase &c) {
    expect_viscosity(c, pow, pass.own_power);
    const host::Frame after = call_case(routines, c);
    ++report.case_runs;
    Mismatch m;
    if (!compare_case(c, after, pass.tallies[routine_index(c.routine)], &m)) {
      ++report.mismatches;
      if (report.failures.size() < kShownFailures) {
        report.failed_cases.push_back(std::move(c));
        m.c = &report.failed_cases.back();
        m.pass = pass_index;
        report.failures.push_back(std::move(m));
      }
    }
    return true;
  });
}

// Each pass first forms the expected viscosities with the platform's pow under its own x87
// control word, as the library's calls of pow run under the caller's, then looks for the
// library's own 10^x.
void run_passes(const host::Routines &routines, const CaseList &cases, Report &r) {
  const host::CrtPow pow = host::find_crt_pow();
  for (const PassSetting &setting : pass_settings()) {
#if defined(_WIN32)
    host::X87ControlWordScope scope(static_cast<std::uint16_t>(setting.control_word));
#endif
    Pass pass;
    pass.label = setting.label;
    pass.control_word = setting.control_word;
    pass.pow = report_crt_pow(cases, pow);
    pass.own_power_cases = recognise_own_power(routines, cases, pow);
    pass.own_power = pass.own_power_cases > 0;
    r.passes.push_back(std::move(pass));
    run_pass(routines, cases, pow, r.passes.back(), r.passes.size() - 1, r);
  }
}

}  // namespace
}  // namespace check

// ---- The command.

int run_check(const std::vector<std::string> &args) {
  using namespace check;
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

  // A library that does not load, or lacks a routine, ends the check in one line on stderr;
  // with --json the report says so first, with nothing claimed of what did not run.
  LoadedLibrary library = open_library(o);
  r.library = library.path;
  r.loaded = library.loaded();
  r.load_error = library.error;
  r.module_file = library.module_file;
  if (!r.loaded) {
    if (json) print_json(r);
    throw Failure(library.failure());
  }
  std::string why;
  r.version = library_version(library, &why);
  if (r.version.empty()) r.version = "unknown: " + why;
  for (const char *name : library.missing(all_routines())) r.missing_names.push_back(name);
  if (!r.missing_names.empty()) {
    if (json) print_json(r);
    std::string names;
    for (const std::string &n : r.missing_names) names += (names.empty() ? "" : ", ") + n;
    throw Failure(r.library + " does not export " + names);
  }
#if defined(_WIN32)
  r.ordinals = 1;
  for (unsigned n = 1; n <= host::kRoutineCount; ++n) {
    if (library.library->ordinal(n) !=
        library.library->symbol(host::export_name(host::kRoutines[n - 1]))) {
      r.ordinals = 0;
    }
  }
#endif
  const CaseList cases(worked_cases(), r.vectors);
  install_crash_guard("vk38if check", r.library.c_str());
  run_passes(library.routines, cases, r);
  json ? print_json(r) : print_text(r);
  return r.passed() ? 0 : 1;
}

}  // namespace vk38if::cli
