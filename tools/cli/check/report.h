// report.h: what `vk38if check` found, pass by pass, and its two reports: text for people,
// one line of JSON for machines.
#ifndef VK38IF_CLI_CHECK_REPORT_H
#define VK38IF_CLI_CHECK_REPORT_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "check/cases.h"
#include "check/compare.h"
#include "check/crt_pow.h"
#include "host_frame.h"
#include "vectors.h"

namespace vk38if::cli::check {

struct Pass {
  std::string label;
  int control_word = -1;  // x87 control word, or -1 where it is not set
  Tally tallies[host::kRoutineCount];  // in host::kRoutines order (routine_index)
  PowReport pow;          // the platform's pow at this control word
  // The library's own correctly rounded 10^x (a VK38IF_POW10=exact build), recognised where
  // this pow differs from the correctly rounded power: then the viscosity is expected to be
  // the reference, formed with correctly rounded powers, and pow is not the library's.
  bool own_power = false;
  std::size_t own_power_cases = 0;  // cases where pow and the correctly rounded powers differ
};

// The index of a routine in host::kRoutines and in Pass::tallies; a std::logic_error for a
// routine that host::kRoutines lacks.
std::size_t routine_index(host::Routine r);

struct Report {
  std::string library;  // the full path asked for
  std::string module_file;
  std::string version;
  std::string load_error;
  bool loaded = false;
  std::vector<std::string> missing_names;
  int ordinals = -1;  // 1 all four resolve to their names, 0 not, -1 not checked
  VectorSet vectors;
  std::vector<Pass> passes;
  std::vector<Mismatch> failures;  // the first few
  std::deque<CheckCase> failed_cases;  // the cases they point to (a deque: they stay in place)
  std::int64_t mismatches = 0;
  std::int64_t case_runs = 0;
  // A call that did not return, by routine (host::kRoutines order): "crashed (access
  // violation) in case mixture_400", "did not return within 10 s in case tenths"; "" for none.
  // The routine's later cases were not called.
  std::string faults[host::kRoutineCount];
  std::size_t fault_pass[host::kRoutineCount] = {};  // the pass it happened in
  bool faulted() const {
    for (const std::string &f : faults) {
      if (!f.empty()) return true;
    }
    return false;
  }
  bool strict = false;  // --strict: pow must be correctly rounded too
  bool pow_usable() const {
    for (const Pass &p : passes) {
      if (!p.pow.usable()) return false;
    }
    return true;
  }
  bool pow_correctly_rounded() const {
    for (const Pass &p : passes) {
      if (!p.pow.correctly_rounded_everywhere()) return false;
    }
    return true;
  }
  bool own_power() const {
    for (const Pass &p : passes) {
      if (!p.own_power) return false;
    }
    return !passes.empty();
  }
  bool passed() const {
    return loaded && missing_names.empty() && ordinals != 0 && vectors.complete() &&
           mismatches == 0 && !faulted() && pow_usable() &&
           (!strict || pow_correctly_rounded() || own_power());
  }
};

// The last line of the text report: "check: passed: ..." or "check: FAILED: " and why.
std::string verdict(const Report &r);
// At most about 25 lines for a library that passes; verbose adds the exponents where pow
// is not correctly rounded.
void print_text(const Report &r, bool verbose);
// A field of what did not run (a library that did not load, or lacks a routine) is null.
void print_json(const Report &r);

}  // namespace vk38if::cli::check

#endif  // VK38IF_CLI_CHECK_REPORT_H
