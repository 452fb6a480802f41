// compare.cpp: one case run against its case, bit by bit.
#include "check/compare.h"

#include "double_bits.h"

namespace vk38if::cli::check {

namespace {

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

}  // namespace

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

}  // namespace vk38if::cli::check
