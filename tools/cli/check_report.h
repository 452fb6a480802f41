// check_report.h: what `vk38if check` found, and its two renderings: text for people and JSON
// for machines.
#ifndef VK38IF_CLI_CHECK_REPORT_H
#define VK38IF_CLI_CHECK_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "check_case.h"
#include "pow_report.h"
#include "vectors.h"

namespace vk38if::cli {

// One routine's results over one pass.
struct Tally {
  std::int64_t cases = 0;
  std::int64_t mismatches = 0;
  // The largest distance in ulp over every result compared, matched or not.
  std::uint64_t worst_ulp = 0;
  // Mismatches with no distance in ulp: NaN against a number, a stray write, a wrong ISTAT,
  // an input written.
  std::int64_t unmeasured = 0;
};

// The first difference of one case run.
struct Mismatch {
  const CheckCase *c = nullptr;
  size_t pass = 0;
  std::string element;  // "YOUT(3)", "ISTAT", "XIN", "IIN/NOUT/IPXIN/IPYOUT"
  std::string text;     // the story in words, for the text report
  bool has_values = false;
  double expected = 0;
  double actual = 0;
};

struct Pass {
  std::string label;
  int control_word = -1;  // x87 control word, or -1 where it is not set
  Tally tallies[4];       // in host::kRoutines order
  PowReport pow;          // the platform's pow at this control word
};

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
  std::int64_t mismatches = 0;
  std::int64_t case_runs = 0;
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
  bool passed() const {
    return loaded && missing_names.empty() && ordinals != 0 && vectors.complete() &&
           mismatches == 0 && pow_usable() && (!strict || pow_correctly_rounded());
  }
};

// The index of a routine in host::kRoutines and in Pass::tallies.
size_t routine_index(host::Routine r);

void print_text(const Report &r);
void print_json(const Report &r);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_CHECK_REPORT_H
