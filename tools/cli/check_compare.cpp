// check_compare.cpp: one case run against its expected frame.
#include "check_compare.h"

namespace vk38if::cli {

// Counts the run, compares outputs and ISTAT first, and looks at the inputs only when those match,
// so *m holds one difference at most and stays untouched on a match. The pass index in *m is left
// at 0. UINT64_MAX stands for "no distance in ulp" and is kept out of worst_ulp, which it would
// otherwise fill for good.
bool compare_case(const CheckCase &c, const host::Frame &after, Tally &tally, Mismatch *m) {
  using host::OutputMismatch;
  ++tally.cases;
  const OutputMismatch out = host::find_output_mismatch(c.expected, after);
  if (out.worst_ulp != UINT64_MAX && out.worst_ulp > tally.worst_ulp) {
    tally.worst_ulp = out.worst_ulp;
  }
  const host::Frame &before = c.frame;
  const std::string element = "YOUT(" + std::to_string(out.index + 1) + ")";
  switch (out.kind) {
    case OutputMismatch::kNone:
      // Compared by bits because place_among_junk puts NaN into XIN, and NaN never equals itself
      // under ==.
      if (!host::same_bits(before.xin, after.xin)) {
        *m = Mismatch{&c, 0, "XIN", "XIN was written"};
      } else if (before.iin != after.iin || before.nout != after.nout ||
                 before.ipxin != after.ipxin || before.ipyout != after.ipyout) {
        *m = Mismatch{&c, 0, "IIN/NOUT/IPXIN/IPYOUT",
                      "an integer input (IIN, NOUT, IPXIN or IPYOUT) was written"};
      } else {
        return true;
      }
      break;
    case OutputMismatch::kSize:
      *m = Mismatch{&c, 0, "YOUT", "YOUT changed size"};
      break;
    case OutputMismatch::kMarkerWritten:
      *m = Mismatch{&c, 0, element,
                    element + " must be left alone, but was written: " +
                        host::describe(out.actual)};
      break;
    // With IPYOUT(1) = 3 after two leading markers, index 2 is YOUT(3) and gives 2 + 2 - 3 =
    // output 1.
    case OutputMismatch::kWrongResult: {
      // The output number counts from YOUT(IPYOUT(1)); the frame holds markers before it.
      const std::int64_t output = static_cast<std::int64_t>(out.index) + 2 - after.ipyout[0];
      *m = Mismatch{&c, 0, element,
                    "output " + std::to_string(output) + ", " + element + "\n  " +
                        host::describe_mismatch(out.expected, out.actual),
                    true, out.expected, out.actual};
      break;
    }
    case OutputMismatch::kWrongStatus:
      *m = Mismatch{&c, 0, "ISTAT", "ISTAT is " + std::to_string(out.status) + ", expected 1"};
      break;
  }
  ++tally.mismatches;
  // has_values is tested first: without it, expected and actual are both 0 and would measure as
  // equal.
  if (!m->has_values || host::ulp_distance(m->expected, m->actual) == UINT64_MAX) {
    ++tally.unmeasured;
  }
  return false;
}

}  // namespace vk38if::cli
