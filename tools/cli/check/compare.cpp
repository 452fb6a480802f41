// compare.cpp: one case run against its case, bit by bit.
#include "check/compare.h"

#include <cmath>

#include "double_bits.h"
#include "library.h"

namespace vk38if::cli::check {

namespace {

// Two results with a distance in ulp between them that means something: both finite and of
// one sign. Across zero (-0 against 0 included) the count of doubles is no measure of error.
bool measurable(double expected, double actual) {
  return std::isfinite(expected) && std::isfinite(actual) &&
         std::signbit(expected) == std::signbit(actual);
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
      if (measurable(expected, actual) && d > tally.worst_measurable_ulp) {
        tally.worst_measurable_ulp = d;
      }
    }
    if (seen) return;
    seen = true;
    const std::string element = "YOUT(" + std::to_string(k + 1) + ")";
    if (marker) {
      *first = Mismatch{&c, 0, element,
                        element + " must be left alone, but was written: " +
                            host::describe(actual), MismatchKind::kStrayWrite};
      return;
    }
    // Outputs count from YOUT(IPYOUT(1)), after the markers placed before it.
    const std::int64_t output = static_cast<std::int64_t>(k) + 2 - after.ipyout[0];
    *first = Mismatch{&c, 0, element,
                      "output " + std::to_string(output) + ", " + element + "\n  " +
                          host::describe_mismatch(expected, actual),
                      host::same_bits(actual, host::kMarker) || host::same_bits(actual, kUnwritten)
                          ? MismatchKind::kUnwritten
                      : measurable(expected, actual) ? MismatchKind::kUlp
                                                     : MismatchKind::kSignOrNotFinite,
                      true, expected, actual};
  }
};

}  // namespace

bool compare_case(const CheckCase &c, const host::Frame &after, Tally &tally, Mismatch *m) {
  ++tally.cases;
  const host::Frame &before = c.frame;
  if (after.yout.size() != c.expected.size()) {
    *m = Mismatch{&c, 0, "YOUT", "YOUT changed size", MismatchKind::kStrayWrite};
  } else if (host::for_each_output_mismatch(c.expected, after.yout.data(),
                                            OutputWalk{c, after, tally, m}) > 0) {
    // *m holds the first.
  } else if (after.istat != 1) {
    *m = Mismatch{&c, 0, "ISTAT", "ISTAT is " + std::to_string(after.istat) + ", expected 1",
                  MismatchKind::kStatus};
  } else if (!host::same_array_bits(before.xin, after.xin)) {
    *m = Mismatch{&c, 0, "XIN", "XIN was written", MismatchKind::kInputWritten};
  } else if (before.iin != after.iin || before.nout != after.nout ||
             before.ipxin != after.ipxin || before.ipyout != after.ipyout) {
    *m = Mismatch{&c, 0, "IIN/NOUT/IPXIN/IPYOUT",
                  "an integer input (IIN, NOUT, IPXIN or IPYOUT) was written",
                  MismatchKind::kInputWritten};
  } else {
    return true;
  }
  ++tally.mismatches;
  ++tally.by_kind[static_cast<int>(m->kind)];
  if (m->kind != MismatchKind::kUlp) ++tally.unmeasured;
  return false;
}

}  // namespace vk38if::cli::check
