// check.cpp: `vk38if check`. Loads the library as a host does, confirms its four names (and on
// Windows its ordinals 1 to 4), calls every routine on the worked results and the vector
// files in frames with junk around them (cases.h), compares every output bit (compare.h), the
// viscosity against the values formed with the C runtime's pow (crt_pow.h), and reports as
// text or JSON (report.h). Here: the passes and the command itself.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/cases.h"
#include "check/compare.h"
#include "check/crt_pow.h"
#include "check/report.h"
#include "commands.h"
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

// Cases sent to the worker at once.
constexpr size_t kBatch = 4096;

// Calls the cases in the worker, under the x87 control word given (-1: the worker's own), and
// returns the frames after; none for a case not called. A call that does not return (a crash,
// a hang, an end of the process) is one line on stderr and a fault of its routine, whose
// cases are not called again; the other routines go on in a new worker.
std::vector<std::optional<host::Frame>> call_cases(LoadedLibrary &library,
                                                   const std::vector<CheckCase> &batch,
                                                   int control_word, size_t pass_index,
                                                   Report &r) {
  std::vector<std::optional<host::Frame>> after(batch.size());
  auto faulted = [&r, &batch](size_t k) {
    return !r.faults[routine_index(batch[k].routine)].empty();
  };
  std::vector<size_t> pending;
  for (size_t k = 0; k < batch.size(); ++k) {
    if (!faulted(k)) pending.push_back(k);
  }
  while (!pending.empty()) {
    std::vector<ChildCall> calls;
    for (size_t k : pending) calls.push_back({batch[k].routine, batch[k].frame});
    const CallOutcome o = library.process->call(calls, control_word);
    const bool returned = o.kind == CallOutcome::Kind::kReturned;
    const size_t done = returned ? calls.size() : o.index;
    for (size_t j = 0; j < done; ++j) after[pending[j]] = std::move(calls[j].frame);
    if (returned) break;
    const CheckCase &c = batch[pending[o.index]];
    r.faults[routine_index(c.routine)] = o.what + " in case " + c.name;
    r.fault_pass[routine_index(c.routine)] = pass_index;
    err("vk38if check: " + call_failure(library, c.routine, o, "in case " + c.name) + "\n");
    std::vector<size_t> rest;
    for (size_t j = o.index + 1; j < pending.size(); ++j) {
      if (!faulted(pending[j])) rest.push_back(pending[j]);
    }
    pending = std::move(rest);
  }
  return after;
}

void run_pass(LoadedLibrary &library, const CaseList &cases, const host::CrtPow &pow,
              Pass &pass, size_t pass_index, Report &report) {
  std::vector<CheckCase> batch;
  auto flush = [&]() {
    const std::vector<std::optional<host::Frame>> after =
        call_cases(library, batch, pass.control_word, pass_index, report);
    for (size_t k = 0; k < batch.size(); ++k) {
      if (!after[k]) continue;
      CheckCase &c = batch[k];
      ++report.case_runs;
      Mismatch m;
      if (!compare_case(c, *after[k], pass.tallies[routine_index(c.routine)], &m)) {
        ++report.mismatches;
        if (report.failures.size() < kShownFailures) {
          report.failed_cases.push_back(std::move(c));
          m.c = &report.failed_cases.back();
          m.pass = pass_index;
          report.failures.push_back(std::move(m));
        }
      }
    }
    batch.clear();
  };
  cases.for_each(false, [&](CheckCase &c) {
    expect_viscosity(c, pow, pass.own_power);
    batch.push_back(std::move(c));
    if (batch.size() == kBatch) flush();
    return true;
  });
  flush();
}

// Each pass first forms the expected viscosities with the platform's pow under its own x87
// control word, as the library's calls of pow run under the caller's, then looks for the
// library's own 10^x.
void run_passes(LoadedLibrary &library, const CaseList &cases, Report &r) {
  const host::CrtPow pow = host::find_crt_pow();
  for (const PassSetting &setting : pass_settings()) {
#if defined(_WIN32)
    host::X87ControlWordScope scope(static_cast<std::uint16_t>(setting.control_word));
#endif
    Pass pass;
    pass.label = setting.label;
    pass.control_word = setting.control_word;
    pass.pow = report_crt_pow(cases, pow);
    pass.own_power_cases = recognise_own_power(
        [&](const std::vector<CheckCase> &batch) {
          return call_cases(library, batch, setting.control_word, r.passes.size(), r);
        },
        cases, pow);
    pass.own_power = pass.own_power_cases > 0;
    r.passes.push_back(std::move(pass));
    run_pass(library, cases, pow, r.passes.back(), r.passes.size() - 1, r);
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
                   {"--json", false}, {"--verbose", false}, {"--timeout", true}},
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
    library.fail();
  }
  const LoadResult &load = library.process->load();
  r.version = load.version.empty() ? "unknown: " + load.version_why : load.version;
  for (const char *name : library.missing(all_routines())) r.missing_names.push_back(name);
  if (!r.missing_names.empty()) {
    if (json) print_json(r);
    std::string names;
    for (const std::string &n : r.missing_names) names += (names.empty() ? "" : ", ") + n;
    throw Failure(r.library + " does not export " + names);
  }
  r.ordinals = load.ordinals;
  const CaseList cases(worked_cases(), r.vectors);
  run_passes(library, cases, r);
  json ? print_json(r) : print_text(r, o.has("--verbose"));
  return r.passed() ? 0 : 1;
}

}  // namespace vk38if::cli
