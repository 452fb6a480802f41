// check.cpp: `vk38if check`. Loads the library as a host does, confirms its four names (and on
// Windows its ordinals 1 to 4), calls every routine on the worked results and the vector
// files in frames with junk around them, compares every output bit, and reports as text or
// JSON. Read from the top: the cases, the expected viscosity formed with the C runtime's pow,
// the comparison, the passes, the two reports, and the command itself.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "crash_guard.h"
#include "find_crt_pow.h"
#include "library.h"
#include "options.h"
#include "output.h"
#include "vector_file.h"
#include "vectors.h"
#include "viscosity_with_pow.h"
#include "worked_results.h"
#if defined(_WIN32)
#include "x87.h"
#endif

namespace vk38if::cli {

namespace {

// ---- The cases: one call each, its frame before the call, YOUT as it must be after it
// (markers where nothing may be written), where it comes from and its inputs by name.
// Expected values come from the worked results and the vector files only, never from the
// library under check.

// A viscosity case's inputs and its correctly rounded reference, from which the value that the
// library must give with the C runtime's pow is formed (expect_viscosity).
struct ViscosityInputs {
  double t = 0;
  std::int64_t nc = 0;
  double z[6] = {};
  double reference = 0;  // the worked result, or the vector file's V
  int listed = 0;        // exponents the vector file lists (none for a worked result)
  double exponent[4] = {};
  double power[4] = {};   // 10^exponent correctly rounded
  double offset[4] = {};  // (10^exponent - power) / gap, in [-0.5, 0.5]
};

struct CheckCase {
  host::Routine routine;
  std::string name;    // "tenths", "enthalpy.txt:17"
  std::string source;  // "worked result", "vector file"
  CaseInputs inputs;
  host::Frame frame;
  std::vector<double> expected;  // YOUT after the call; host::kMarker where left alone
  std::optional<ViscosityInputs> viscosity = std::nullopt;  // set for every viscosity case
};

ViscosityInputs viscosity_inputs(double t, std::int64_t nc, const double (&z)[6],
                                 double reference) {
  ViscosityInputs v;
  v.t = t;
  v.nc = nc;
  std::copy(z, z + 6, v.z);
  v.reference = reference;
  return v;
}

ViscosityInputs viscosity_inputs(const host::VectorRow &row) {
  ViscosityInputs v = viscosity_inputs(row.t, row.count, row.amounts, row.y[0]);
  v.listed = row.evaluated;
  std::copy(row.exponent, row.exponent + 4, v.exponent);
  std::copy(row.power, row.power + 4, v.power);
  std::copy(row.offset, row.offset + 4, v.offset);
  return v;
}

// The worked results of every routine, with their expected outputs.
std::vector<CheckCase> worked_cases() {
  std::vector<CheckCase> cases;
  for (host::WorkedCall &w : host::worked_calls()) {
    if (const host::MixtureCase *m = w.mixture) {
      cases.push_back(CheckCase{w.routine, m->name, "worked result",
                                mixture_inputs(w.routine, m->t, m->nc, m->z), std::move(w.frame),
                                std::move(w.expected)});
      // The expected viscosity is formed later with the C runtime's pow.
      if (w.routine == host::Routine::kViscosity) {
        cases.back().viscosity = viscosity_inputs(m->t, m->nc, m->z, m->expected);
      }
    } else {
      // The case holds P as L rows per column; the report names the four values read.
      const host::LoadingCase &l = *w.loading;
      const double p4[4] = {l.p[0], l.p[1], l.p[l.ld], l.p[l.ld + 1]};
      cases.push_back(CheckCase{w.routine, l.name, "worked result",
                                loading_inputs(l.nout, l.ld, l.w, p4), std::move(w.frame),
                                std::move(w.expected)});
    }
  }
  return cases;
}

// A row of a vector file as a case.
CheckCase vector_case(const VectorFile &file, const host::VectorRow &row) {
  const CaseInputs inputs = row.routine == host::Routine::kInverseLoading
                                ? loading_inputs(row.count, row.ld, row.amounts, row.p)
                                : mixture_inputs(row.routine, row.t, row.count, row.amounts);
  CheckCase c{row.routine, file.name + ":" + std::to_string(row.line), "vector file", inputs,
              host::frame_of(row), host::expected_yout(row)};
  // The expected viscosity is formed in each pass with the C runtime's pow (expect_viscosity).
  if (row.routine == host::Routine::kViscosity) c.viscosity = viscosity_inputs(row);
  return c;
}

void place_among_junk(CheckCase &c);

// Every case of the check, in order: the worked results, then the rows of the vector files
// that were read, in file order. A case takes about 2 KB and a file at the size limit holds
// half a million rows, so the rows stay in their files' tables and each is made a case only
// while it is used.
class CaseList {
 public:
  CaseList(std::vector<CheckCase> worked, const VectorSet &vectors)
      : worked_(std::move(worked)), vectors_(vectors) {
    for (CheckCase &c : worked_) place_among_junk(c);
  }

  // Calls visit(CheckCase &) on each case, placed among junk, until it returns false; with
  // viscosity_only, on the viscosity cases alone. The case is visit's to change.
  template <class Visit>
  void for_each(bool viscosity_only, Visit visit) const {
    for (const CheckCase &worked : worked_) {
      if (viscosity_only && !worked.viscosity) continue;
      CheckCase c = worked;
      if (!visit(c)) return;
    }
    for (const VectorFile &file : vectors_.files) {
      if (!file.read || (viscosity_only && file.routine != host::Routine::kViscosity)) continue;
      for (std::size_t k = 0; k < file.table.size(); ++k) {
        CheckCase c = vector_case(file, file.table.row(k));
        place_among_junk(c);
        if (!visit(c)) return;
      }
    }
  }

 private:
  std::vector<CheckCase> worked_;
  const VectorSet &vectors_;
};

// Puts NaN around the inputs (a stray read spoils the result) and markers around the output
// (a stray write shows), with the positions and the expected YOUT moved to match.
void place_among_junk(CheckCase &c) {
  constexpr std::int64_t kJunkBefore = 3;
  constexpr std::int64_t kMarkersBefore = 2;
  host::Frame &f = c.frame;
  f.xin.insert(f.xin.begin(), kJunkBefore, host::kNaN);
  f.xin.insert(f.xin.end(), 2, host::kNaN);
  for (std::int64_t &p : f.ipxin) p += kJunkBefore;
  f.iin.push_back(987654321);
  f.yout.insert(f.yout.begin(), kMarkersBefore, host::kMarker);
  f.yout.push_back(host::kMarker);
  c.expected.insert(c.expected.begin(), kMarkersBefore, host::kMarker);
  c.expected.push_back(host::kMarker);
  f.ipyout[0] += kMarkersBefore;
}

// ---- The viscosity's last bit follows the C runtime's pow, and C runtimes round some powers
// near a midpoint differently, so the value that the library must give for a viscosity case
// is formed here with the same pow that the library calls. Separately, that pow is compared
// with the correctly rounded powers that the vector files list, and the exponents where it
// differs are reported.

// An exponent of the vector files for which pow does not return the correctly rounded power.
struct DifferingExponent {
  double exponent = 0;
  double pow = 0;                // what pow(10, exponent) returned
  double correctly_rounded = 0;
  std::uint64_t ulp = 0;         // between the two (UINT64_MAX: NaN against a number)
  double from_midpoint = 0;      // how far 10^exponent lies from the rounding midpoint, in ulp
  std::string where;             // the first row that has it, "viscosity.txt:17"
};

struct PowReport {
  std::string origin;                 // the file pow comes from, or why it was not found
  bool found = false;
  std::size_t exponents = 0;          // distinct exponents listed in the vector files
  std::size_t correctly_rounded = 0;
  std::size_t one_ulp = 0;            // differing by exactly 1 ulp
  std::uint64_t worst_ulp = 0;
  double farthest_from_midpoint = 0;  // largest distance from a midpoint among those differing
  std::vector<DifferingExponent> differing;  // the first kListed of them
  std::size_t viscosity_cases = 0;
  std::size_t cases_off_reference = 0;  // whose value with this pow is not the reference's
  std::size_t worked_off_reference = 0; // of which worked results
  // Where this tool's arithmetic and the vector files disagree (wrong exponents, or another
  // value although pow gave every correctly rounded power): the check cannot be trusted.
  std::size_t inconsistent = 0;
  std::vector<std::string> inconsistencies;  // the first few

  std::size_t differ() const { return exponents - correctly_rounded; }
  bool usable() const { return found && inconsistent == 0; }
  bool correctly_rounded_everywhere() const { return differ() == 0 && worked_off_reference == 0; }
};

constexpr std::size_t kListed = 100;      // differing exponents kept for the report
constexpr std::size_t kListedText = 10;   // of which the text report prints
constexpr std::size_t kInconsistenciesKept = 10;

// 12345678 -> "12,345,678".
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t k = digits.size(); k > 3; k -= 3) digits.insert(k - 3, ",");
  return digits;
}

// A positive distance in ulp, rounded up to two significant digits, so that "within" holds.
std::string within(double x) {
  if (!(x > 0)) return "0";
  const double unit = std::pow(10.0, std::floor(std::log10(x)) - 1);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2g", std::ceil(x / unit) * unit);
  return buf;
}

std::string distance(double from_midpoint) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2g", from_midpoint);
  return buf;
}

// Sets the expected output of a viscosity case: the value formed with pow, or with the
// library's own 10^x recognised (own_power), the correctly rounded reference. Without pow it
// stays the reference, and the check fails for want of pow.
void expect_viscosity(CheckCase &c, const host::CrtPow &pow, bool own_power) {
  if (!c.viscosity || !pow.function) return;
  const ViscosityInputs &v = *c.viscosity;
  c.expected[static_cast<std::size_t>(c.frame.ipyout[0] - 1)] =
      own_power ? v.reference : host::viscosity_with_pow(pow.function, v.t, v.nc, v.z);
}

// Reports on pow over every viscosity case: the exponents where it is not correctly rounded,
// and the cases where the value formed with it is not the reference. Call it under the x87
// control word of the calls that follow, as pow runs under the caller's.
PowReport report_crt_pow(const CaseList &cases, const host::CrtPow &pow) {
  PowReport r;
  r.origin = pow.origin;
  r.found = pow.function != nullptr;
  if (!r.found) return r;
  std::map<std::uint64_t, bool> seen;  // exponent bits -> pow returned the correct power
  cases.for_each(true, [&](CheckCase &c) {
    const ViscosityInputs &v = *c.viscosity;
    ++r.viscosity_cases;
    auto inconsistent = [&r](std::string what) {
      if (++r.inconsistent <= kInconsistenciesKept) r.inconsistencies.push_back(std::move(what));
    };
    double e[4];
    const int n = host::viscosity_exponents(v.t, v.nc, e);
    bool all_correct = true;
    for (int i = 0; i < v.listed; ++i) {
      if (i >= n || !host::same_result(v.exponent[i], e[i])) {
        inconsistent(c.name + ": e" + std::to_string(i + 1) + " formed here is " +
                     host::describe(i < n ? e[i] : host::kNaN) + ", the file lists " +
                     host::describe(v.exponent[i]));
        continue;
      }
      const double p = pow.function(10.0, e[i]);
      const bool correct = host::same_result(v.power[i], p);
      all_correct = all_correct && correct;
      if (!seen.emplace(host::bits_of(e[i]), correct).second) continue;
      ++r.exponents;
      if (correct) {
        ++r.correctly_rounded;
        continue;
      }
      DifferingExponent d{e[i], p, v.power[i], host::ulp_distance(v.power[i], p),
                          0.5 - std::fabs(v.offset[i]), c.name};
      if (d.ulp == 1) ++r.one_ulp;
      r.worst_ulp = std::max(r.worst_ulp, d.ulp);
      r.farthest_from_midpoint = std::max(r.farthest_from_midpoint, d.from_midpoint);
      if (r.differing.size() < kListed) r.differing.push_back(d);
    }
    const double formed = host::viscosity_with_pow(pow.function, v.t, v.nc, v.z);
    if (!host::same_result(v.reference, formed)) {
      if (v.listed > 0 && all_correct) {
        inconsistent(c.name + ": with correctly rounded powers this tool forms " +
                     host::describe(formed) + ", the file lists " + host::describe(v.reference));
      }
      ++r.cases_off_reference;
      if (v.listed == 0) ++r.worked_off_reference;
    }
    return true;
  });
  return r;
}

// True when two passes found the same differing exponents (the text lists them once).
bool same_exponents(const PowReport &a, const PowReport &b) {
  if (a.differing.size() != b.differing.size() || a.differ() != b.differ()) return false;
  for (std::size_t k = 0; k < a.differing.size(); ++k) {
    if (host::bits_of(a.differing[k].exponent) != host::bits_of(b.differing[k].exponent) ||
        host::bits_of(a.differing[k].pow) != host::bits_of(b.differing[k].pow)) {
      return false;
    }
  }
  return true;
}

std::string pow_text(const PowReport &r, bool same_as_before) {
  const std::string indent = "       ";
  std::string s = "  pow  " + r.origin + "\n";
  if (!r.found) return s + indent + "FAILED: the viscosity cannot be checked without it\n";
  s += indent + grouped(r.correctly_rounded) + " of " + grouped(r.exponents) +
       " exponents of the vectors correctly rounded";
  if (r.differ() > 0) {
    const std::size_t more = r.differ() - r.one_ulp;
    if (r.one_ulp > 0) {
      s += "; " + grouped(r.one_ulp) + " differ" + (r.one_ulp == 1 ? "s" : "") + " by 1 ulp";
    }
    if (more > 0) {
      s += "; " + grouped(more) + " by more (worst " +
           (r.worst_ulp == UINT64_MAX ? std::string("not a number") : grouped(r.worst_ulp) +
                                                                          " ulp") + ")";
    }
    s += ", " + std::string(r.differ() == 1 ? "" : "all ") + "within " +
         within(r.farthest_from_midpoint) + " ulp of a midpoint";
  }
  s += "\n" + indent + grouped(r.cases_off_reference) + " of " + grouped(r.viscosity_cases) +
       " viscosity results with it differ from the correctly rounded reference";
  if (r.worked_off_reference > 0) {
    s += " (" + grouped(r.worked_off_reference) + " of them worked results)";
  }
  s += "; the library is checked against the values formed with it\n";
  if (same_as_before) {
    if (r.differ() > 0) s += indent + "the same exponents as above\n";
  } else {
    const std::size_t shown = std::min(r.differing.size(), kListedText);
    for (std::size_t k = 0; k < shown; ++k) {
      const DifferingExponent &d = r.differing[k];
      char values[96];
      std::snprintf(values, sizeof values, "pow %a, correctly rounded %a", d.pow,
                    d.correctly_rounded);
      s += indent + d.where + "  e = " + host::describe(d.exponent) + "\n" + indent + "  " +
           values + ", 10^e lies " + distance(d.from_midpoint) + " ulp from the midpoint\n";
    }
    if (r.differ() > shown) {
      s += indent + "... and " + grouped(r.differ() - shown) + " more exponents (--json lists " +
           std::to_string(kListed) + ")\n";
    }
  }
  for (const std::string &i : r.inconsistencies) {
    s += indent + "FAILED: this tool and the vector files disagree: " + i + "\n";
  }
  if (r.inconsistent > r.inconsistencies.size()) {
    s += indent + "... and " + grouped(r.inconsistent - r.inconsistencies.size()) +
         " more disagreements\n";
  }
  return s;
}

Json pow_json(const PowReport &r) {
  Json j;
  j["origin"] = r.origin;
  j["found"] = r.found;
  j["exponents"] = r.exponents;
  j["correctly_rounded"] = r.correctly_rounded;
  j["differ"] = r.differ();
  j["differ_by_1_ulp"] = r.one_ulp;
  j["worst_ulp"] = r.worst_ulp == UINT64_MAX ? Json() : ulp_json(r.worst_ulp);
  j["farthest_from_midpoint_ulp"] = within(r.farthest_from_midpoint);
  j["viscosity_cases"] = r.viscosity_cases;
  j["cases_off_reference"] = r.cases_off_reference;
  j["worked_off_reference"] = r.worked_off_reference;
  j["differing"] = Json::array();
  for (const DifferingExponent &d : r.differing) {
    Json e;
    e["exponent"] = double_json(d.exponent);
    e["pow"] = double_json(d.pow);
    e["correctly_rounded"] = double_json(d.correctly_rounded);
    e["ulp"] = d.ulp == UINT64_MAX ? Json() : ulp_json(d.ulp);
    e["from_midpoint_ulp"] = distance(d.from_midpoint);
    e["where"] = d.where;
    j["differing"].push_back(e);
  }
  j["inconsistent"] = r.inconsistent;
  j["inconsistencies"] = r.inconsistencies;
  return j;
}

// ---- The comparison: the frame after a call against the case, every output bit (through
// host::for_each_output_mismatch, as the tests and the fuzzer walk YOUT), ISTAT, and the
// inputs, which must come back untouched.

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
  // The library's own correctly rounded 10^x (a VK38IF_POW10=exact build), recognised where
  // this pow differs from the correctly rounded power: then the viscosity is expected to be
  // the reference, formed with correctly rounded powers, and pow is not the library's.
  bool own_power = false;
  std::size_t own_power_cases = 0;  // cases where pow and the correctly rounded powers differ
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
  std::deque<CheckCase> failed_cases;  // the cases they point to (a deque: they stay in place)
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
  bool own_power() const {
    for (const Pass &p : passes) {
      if (!p.own_power) return false;
    }
    return !passes.empty();
  }
  bool passed() const {
    return loaded && missing_names.empty() && ordinals != 0 && vectors.complete() &&
           mismatches == 0 && pow_usable() &&
           (!strict || pow_correctly_rounded() || own_power());
  }
};

// The index of a routine in host::kRoutines and in Pass::tallies.
size_t routine_index(host::Routine r) {
  for (size_t k = 0; k < 4; ++k) {
    if (host::kRoutines[k] == r) return k;
  }
  return 0;
}

// The first output element that differs, in words; the worst distance over all of them.
struct OutputWalk {
  const CheckCase &c;
  const host::Frame &after;
  Tally &tally;
  Mismatch *first;
  bool seen = false;

  void operator()(std::size_t k, double expected, double actual) {
    const bool marker = host::is_marker(expected);
    if (!marker) {
      const std::uint64_t d = host::ulp_distance(expected, actual);
      if (d != UINT64_MAX && d > tally.worst_ulp) tally.worst_ulp = d;
    }
    if (seen) return;
    seen = true;
    const std::string element = "YOUT(" + std::to_string(k + 1) + ")";
    if (marker) {
      *first = Mismatch{&c, 0, element,
                        element + " must be left alone, but was written: " +
                            host::describe(actual)};
      return;
    }
    // Outputs count from YOUT(IPYOUT(1)), after the markers placed before it.
    const std::int64_t output = static_cast<std::int64_t>(k) + 2 - after.ipyout[0];
    *first = Mismatch{&c, 0, element,
                      "output " + std::to_string(output) + ", " + element + "\n  " +
                          host::describe_mismatch(expected, actual),
                      true, expected, actual};
  }
};

// Adds the case run to the tally; returns true when it matches, else fills *m with the first
// difference.
bool compare_case(const CheckCase &c, const host::Frame &after, Tally &tally, Mismatch *m) {
  ++tally.cases;
  const host::Frame &before = c.frame;
  if (after.yout.size() != c.expected.size()) {
    *m = Mismatch{&c, 0, "YOUT", "YOUT changed size"};
  } else if (host::for_each_output_mismatch(c.expected, after.yout.data(),
                                            OutputWalk{c, after, tally, m}) > 0) {
    // *m holds the first.
  } else if (after.istat != 1) {
    *m = Mismatch{&c, 0, "ISTAT", "ISTAT is " + std::to_string(after.istat) + ", expected 1"};
  } else if (!host::same_array_bits(before.xin, after.xin)) {
    *m = Mismatch{&c, 0, "XIN", "XIN was written"};
  } else if (before.iin != after.iin || before.nout != after.nout ||
             before.ipxin != after.ipxin || before.ipyout != after.ipyout) {
    *m = Mismatch{&c, 0, "IIN/NOUT/IPXIN/IPYOUT",
                  "an integer input (IIN, NOUT, IPXIN or IPYOUT) was written"};
  } else {
    return true;
  }
  ++tally.mismatches;
  if (!m->has_values || host::ulp_distance(m->expected, m->actual) == UINT64_MAX) {
    ++tally.unmeasured;
  }
  return false;
}

// ---- The passes: every case once, twice on Windows (at the caller's x87 control word and at
// the 64-bit Windows default).

constexpr size_t kShownFailures = 5;

void run_pass(const host::Routines &routines, const CaseList &cases, const host::CrtPow &pow,
              Pass &pass, size_t pass_index, Report &report) {
  cases.for_each(false, [&](CheckCase &c) {
    expect_viscosity(c, pow, pass.own_power);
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
        report.failed_cases.push_back(std::move(c));
        m.c = &report.failed_cases.back();
        m.pass = pass_index;
        report.failures.push_back(std::move(m));
      }
    }
    return true;
  });
}

// Recognises the library's own correctly rounded 10^x: on every viscosity case where the value
// formed with this pow is not the correctly rounded reference, the library gives the
// reference. Then every viscosity case expects its reference. Where pow and the correctly
// rounded powers agree on every case, the two cannot be told apart, and need not be.
void recognise_own_power(const host::Routines &routines, const CaseList &cases,
                         const host::CrtPow &pow, Pass &pass) {
  std::size_t differing = 0;
  bool gives_reference = true;
  cases.for_each(true, [&](CheckCase &c) {
    expect_viscosity(c, pow, false);
    const std::size_t at = static_cast<std::size_t>(c.frame.ipyout[0] - 1);
    if (host::same_result(c.expected[at], c.viscosity->reference)) return true;
    ++differing;
    host::Frame after = c.frame;
    {
      CrashGuardScope guard(host::export_name(c.routine), c.name.c_str());
      host::call(routines, c.routine, after);
    }
    gives_reference = host::same_result(after.yout[at], c.viscosity->reference);
    return gives_reference;
  });
  if (!gives_reference || differing == 0) return;
  pass.own_power = true;
  pass.own_power_cases = differing;
}

// Each pass first forms the expected viscosities with the platform's pow under its own x87
// control word, as the library's calls of pow run under the caller's, then looks for the
// library's own 10^x.
void run_passes(const host::Routines &routines, const CaseList &cases, Report &r) {
  const host::CrtPow pow = host::find_crt_pow();
  // Passes stay in place while a Mismatch points at a case: reserve, no reallocation.
  r.passes.reserve(2);
#if defined(_WIN32)
  Pass caller;
  caller.control_word = host::x87_control_word();
  char label[80];
  std::snprintf(label, sizeof label, "at the caller's x87 control word, 0x%03X",
                static_cast<unsigned>(caller.control_word));
  caller.label = label;
  caller.pow = report_crt_pow(cases, pow);
  recognise_own_power(routines, cases, pow, caller);
  r.passes.push_back(caller);
  run_pass(routines, cases, pow, r.passes.back(), 0, r);
  Pass windows;
  windows.control_word = host::kX87Windows;
  windows.label = "at x87 control word 0x27F (53-bit precision, the 64-bit Windows default)";
  host::X87ControlWordScope scope(host::kX87Windows);
  windows.pow = report_crt_pow(cases, pow);
  recognise_own_power(routines, cases, pow, windows);
  r.passes.push_back(windows);
  run_pass(routines, cases, pow, r.passes.back(), 1, r);
#else
  Pass results;
  results.label = "results";
  results.pow = report_crt_pow(cases, pow);
  recognise_own_power(routines, cases, pow, results);
  r.passes.push_back(results);
  run_pass(routines, cases, pow, r.passes.back(), 0, r);
#endif
}

// ---- The report for people.

std::string worst_text(const Tally &t) {
  std::string s = std::to_string(t.worst_ulp) + " ulp";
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

std::string verdict(const Report &r) {
  if (r.passed()) {
    std::string s = "check: passed: " + std::to_string(r.case_runs) +
                    " case runs, every result identical to the last bit";
    if (!r.vectors.found) s += " (worked results only)";
    if (r.own_power()) {
      s += " (the viscosity with the library's own correctly rounded 10^x)";
    } else if (!r.pow_correctly_rounded()) {
      s += " (the viscosity as formed with this pow)";
    }
    return s;
  }
  std::string s;
  auto add = [&s](const std::string &part) { s += (s.empty() ? "" : "; ") + part; };
  if (r.mismatches > 0) {
    add(std::to_string(r.mismatches) + " of " + std::to_string(r.case_runs) +
        " case runs mismatched");
  }
  if (r.ordinals == 0) add("ordinals 1 to 4 do not resolve to the four names in order");
  if (!r.pow_usable()) add("the platform's pow cannot be used to check the viscosity");
  if (r.strict && r.pow_usable() && !r.pow_correctly_rounded() && !r.own_power()) {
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

void print_text(const Report &r) {
  outf("library   %s\n", r.library.c_str());
  outf("version   %s\n", r.version.c_str());
  out("names    ");
  for (host::Routine routine : host::kRoutines) outf(" %s", host::export_name(routine));
  out(" resolve\n");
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
    out(pow_text(p.pow, n > 0 && same_exponents(p.pow, r.passes[n - 1].pow)));
    if (p.own_power) {
      outf("  10^x     the library's own, correctly rounded, not pow: it gives the viscosity of\n"
           "           the correctly rounded powers in all %lld cases where pow's differs\n",
           static_cast<long long>(p.own_power_cases));
    }
  }
  for (const Mismatch &m : r.failures) {
    const std::string pass = r.passes.size() > 1 ? ", " + r.passes[m.pass].label : "";
    outf("FAIL %s %s (%s)%s\n  inputs   %s\n  %s\n", host::export_name(m.c->routine),
         m.c->name.c_str(), m.c->source.c_str(), pass.c_str(), inputs_text(m.c->inputs).c_str(),
         m.text.c_str());
  }
  if (r.mismatches > static_cast<std::int64_t>(r.failures.size())) {
    outf("... and %lld more mismatches\n",
         static_cast<long long>(r.mismatches - static_cast<std::int64_t>(r.failures.size())));
  }
  outf("%s\n", verdict(r).c_str());
}

// ---- The report for machines.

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
  j["pass_label"] = r.passes[m.pass].label;
  j["inputs"] = inputs_json(m.c->inputs);
  j["element"] = m.element;
  if (m.has_values) {
    j["expected"] = double_json(m.expected);
    j["actual"] = double_json(m.actual);
    const std::uint64_t d = host::ulp_distance(m.expected, m.actual);
    if (d == UINT64_MAX) {
      j["ulp_not_measurable"] = "NaN against a number has no distance in ulp";
    } else {
      j["ulp"] = ulp_json(d);
    }
  }
  j["message"] = m.text;
  return j;
}

// A field of what did not run (a library that did not load, or lacks a routine) is null.
void print_json(const Report &r) {
  const bool ran = !r.passes.empty();
  Json j;
  j["library"] = nullable(r.library);
  j["library_file"] = nullable(r.module_file);
  j["library_version"] = nullable(r.version);
  j["loaded"] = r.loaded;
  j["load_error"] = nullable(r.load_error);
  j["missing_names"] = r.loaded ? Json(r.missing_names) : Json();
  j["ordinals"] = r.ordinals < 0 ? Json() : Json(r.ordinals == 1);
  j["vectors"] = vectors_json(r.vectors);
  j["passes"] = Json::array();
  for (const Pass &p : r.passes) {
    Json pass;
    pass["label"] = p.label;
    pass["x87_control_word"] = p.control_word < 0 ? Json() : Json(p.control_word);
    pass["routines"] = Json::array();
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
    pass["own_power_of_ten"] = p.own_power;
    pass["own_power_of_ten_cases"] = p.own_power_cases;
    j["passes"].push_back(pass);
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

}  // namespace

// ---- The command.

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
  for (unsigned n = 1; n <= 4; ++n) {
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
