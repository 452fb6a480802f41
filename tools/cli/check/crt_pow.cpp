// crt_pow.cpp: the expected viscosity formed with the C runtime's pow, and the report on pow.
#include "check/crt_pow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "double_bits.h"
#include "viscosity_with_pow.h"

namespace vk38if::cli::check {

namespace {

constexpr std::size_t kListed = 100;      // differing exponents kept for the report
constexpr std::size_t kListedText = 10;   // of which the text report prints
// Disagreements past this number are still counted in PowReport::inconsistent, and pow_text prints
// the difference as "more disagreements".
constexpr std::size_t kInconsistenciesKept = 10;

// 12345678 -> "12,345,678".
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right, so an insertion never moves the digits still to be grouped:
  // 1234567 becomes 1234,567 at k = 7, then 1,234,567 at k = 4. The strict k > 3 keeps 123 free of
  // a leading comma.
  for (std::size_t k = digits.size(); k > 3; k -= 3) digits.insert(k - 3, ",");
  return digits;
}

// A positive distance in ulp, rounded up to two significant digits, so that "within" holds.
std::string within(double x) {
  // Written as a negation so that NaN is caught along with zero and negative values, before the
  // logarithm.
  if (!(x > 0)) return "0";
  // The unit is the place of the second significant digit: for 0.0123 floor(log10) is -2, so the
  // unit is 0.001, and ceil(12.3) units give 0.013.
  const double unit = std::pow(10.0, std::floor(std::log10(x)) - 1);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2g", std::ceil(x / unit) * unit);
  return buf;
}

// A distance from a midpoint in ulp (0 to 0.5), to two significant digits: "0.00031".
std::string distance(double from_midpoint) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2g", from_midpoint);
  return buf;
}

}  // namespace

void expect_viscosity(CheckCase &c, const host::CrtPow &pow, bool own_power) {
  if (!c.viscosity || !pow.function) return;
  const ViscosityInputs &v = *c.viscosity;
  // ipyout[0] is a position counted from 1, hence the 1 taken off for the index.
  c.expected[static_cast<std::size_t>(c.frame.ipyout[0] - 1)] =
      own_power ? v.reference : host::viscosity_with_pow(pow.function, v.t, v.nc, v.z);
}

PowReport report_crt_pow(const CaseList &cases, const host::CrtPow &pow) {
  PowReport r;
  r.origin = pow.origin;
  r.found = pow.function != nullptr;
  if (!r.found) return r;
  std::map<std::uint64_t, bool> seen;  // exponent bits -> pow returned the correct power
  // The body dereferences c.viscosity unchecked, so it relies on this walk handing over viscosity
  // cases only.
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
      // The test of i against n comes first, so an element of e that was not formed is never read;
      // such an exponent is reported as NaN.
      if (i >= n || !host::same_result(v.exponent[i], e[i])) {
        inconsistent(c.name + ": e" + std::to_string(i + 1) + " formed here is " +
                     host::describe(i < n ? e[i] : host::kNaN) + ", the file lists " +
                     host::describe(v.exponent[i]));
        // The listed power belongs to the listed exponent, so pow is not judged on an exponent
        // that differs from it.
        continue;
      }
      const double p = pow.function(10.0, e[i]);
      const bool correct = host::same_result(v.power[i], p);
      all_correct = all_correct && correct;
      // Many rows can share an exponent, and the statistics below count it once, by its bits.
      // all_correct is about the case, so it is updated above, before repeats are skipped.
      if (!seen.emplace(host::bits_of(e[i]), correct).second) continue;
      ++r.exponents;
      if (correct) {
        ++r.correctly_rounded;
        continue;
      }
      // The offset is turned into a distance from the midpoint, half an ulp away: an offset of
      // 0.4997 or -0.4997 gives 0.0003.
      DifferingExponent d{e[i], p, v.power[i], host::ulp_distance(v.power[i], p),
                          0.5 - std::fabs(v.offset[i]), c.name};
      if (d.ulp == 1) ++r.one_ulp;
      // A NaN from pow has the distance UINT64_MAX, which then wins every maximum; pow_text and
      // pow_json test for that value instead of printing it as a number.
      r.worst_ulp = std::max(r.worst_ulp, d.ulp);
      r.farthest_from_midpoint = std::max(r.farthest_from_midpoint, d.from_midpoint);
      if (r.differing.size() < kListed) r.differing.push_back(d);
    }
    const double formed = host::viscosity_with_pow(pow.function, v.t, v.nc, v.z);
    if (!host::same_result(v.reference, formed)) {
      // If pow gave the correct power each time, a different viscosity cannot be pow's doing, so
      // the arithmetic here and the file disagree. Without listed powers all_correct is true for
      // want of any test and proves nothing, hence the check on v.listed.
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

std::size_t recognise_own_power(const CallCases &call, const CaseList &cases,
                                const host::CrtPow &pow) {
  constexpr std::size_t kBatch = 4096;
  std::size_t differing = 0;
  bool gives_reference = true;
  std::vector<CheckCase> batch;
  auto flush = [&]() {
    const std::vector<std::optional<host::Frame>> after = call(batch);
    // One result that is not the reference settles the question, so the loop ends there. A case
    // without a frame after the call counts as such a result.
    for (std::size_t k = 0; k < batch.size() && gives_reference; ++k) {
      const std::size_t at = static_cast<std::size_t>(batch[k].frame.ipyout[0] - 1);
      gives_reference = after[k] && host::same_result(after[k]->yout[at], batch[k].viscosity->reference);
    }
    batch.clear();
    return gives_reference;
  };
  cases.for_each(true, [&](CheckCase &c) {
    expect_viscosity(c, pow, false);
    const std::size_t at = static_cast<std::size_t>(c.frame.ipyout[0] - 1);
    // Where pow already forms the reference, a library using pow and one with its own power give
    // the same value, so the call would tell nothing.
    if (host::same_result(c.expected[at], c.viscosity->reference)) return true;
    ++differing;
    // The case is moved from here on, so the return below looks at the batch only.
    batch.push_back(std::move(c));
    // A full batch is called at once, which bounds the frames held in memory; a false from flush
    // ends the walk early.
    return batch.size() < kBatch || flush();
  });
  // The last batch is usually not full and still has to be called, unless an earlier one has
  // already decided against recognition.
  if (gives_reference && !batch.empty()) flush();
  // 0 also comes back when no case differed, so a caller cannot tell that from a library that was
  // not recognised.
  return gives_reference ? differing : 0;
}

bool same_exponents(const PowReport &a, const PowReport &b) {
  // The lists hold at most kListed entries, so the totals are compared too: beyond the hundredth
  // exponent only the counts can show a difference.
  if (a.differing.size() != b.differing.size() || a.differ() != b.differ()) return false;
  for (std::size_t k = 0; k < a.differing.size(); ++k) {
    // Bits are compared rather than values, so a NaN from pow equals the same NaN in the other
    // pass.
    if (host::bits_of(a.differing[k].exponent) != host::bits_of(b.differing[k].exponent) ||
        host::bits_of(a.differing[k].pow) != host::bits_of(b.differing[k].pow)) {
      return false;
    }
  }
  return true;
}

std::string pow_text(const PowReport &r, bool same_as_before, bool verbose,
                     const std::string &also_as_before) {
  const std::string indent = "       ";
  std::string s = "  pow  " + r.origin + "\n";
  if (!r.found) return s + indent + "FAILED: the viscosity cannot be checked without it\n";
  // With disagreements the short form is not used, as it would return before the FAILED lines at
  // the end.
  if (same_as_before && r.inconsistent == 0) {
    return s + indent + "the same exponents and viscosities as above" + also_as_before + "\n";
  }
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
    if (!verbose) s += " (--verbose lists them)";
  }
  // What the viscosity is held to, said as what it is: pow's own rounding is expected.
  const std::size_t reference = r.viscosity_cases - r.cases_off_reference;
  s += "\n" + indent + "the viscosity is expected as this pow forms it: the correctly rounded " +
       "reference in " + (r.cases_off_reference == 0 ? "all " : "") + grouped(reference) +
       (r.cases_off_reference == 0 ? "" : " of " + grouped(r.viscosity_cases)) + " cases";
  if (r.cases_off_reference > 0) {
    s += ", pow's own rounding in " + grouped(r.cases_off_reference);
    if (r.worked_off_reference > 0) {
      s += " (" + grouped(r.worked_off_reference) + " of them worked results)";
    }
  }
  s += "\n";
  if (verbose) {
    const std::size_t shown = std::min(r.differing.size(), kListedText);
    for (std::size_t k = 0; k < shown; ++k) {
      const DifferingExponent &d = r.differing[k];
      char values[96];
      std::snprintf(values, sizeof values, "pow %a, correctly rounded %a", d.pow,
                    d.correctly_rounded);
      s += indent + d.where + "  e = " + host::describe(d.exponent) + "\n" + indent + "  " +
           values + ", 10^e lies " + distance(d.from_midpoint) + " ulp from the midpoint\n";
    }
    // The rest is taken from the full count, not from the list, which stops at kListed: with 250
    // differing exponents 10 are shown and 240 are announced.
    if (r.differ() > shown) {
      s += indent + "... and " + grouped(r.differ() - shown) + " more exponents (--json lists " +
           std::to_string(kListed) + ")\n";
    }
  }
  // Printed with or without verbose, since a disagreement makes usable() false.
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

}  // namespace vk38if::cli::check
