// compare.h: the frame after a call against the case, every output bit (through
// host::for_each_output_mismatch, as the tests and the fuzzer walk YOUT), ISTAT, and the
// inputs, which must come back untouched.
#ifndef VK38IF_CLI_CHECK_COMPARE_H
#define VK38IF_CLI_CHECK_COMPARE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "check/cases.h"
#include "host_frame.h"

namespace vk38if::cli::check {

// What the first difference of a case run is.
enum class MismatchKind {
  kUlp,             // an output off by a distance in ulp (both finite, of one sign)
  kSignOrNotFinite, // an output of the other sign, or NaN or infinite against a number
  kUnwritten,       // an output left unwritten
  kStatus,          // ISTAT not 1
  kStrayWrite,      // an element written that must be left alone
  kInputWritten,    // an input that the routine wrote
};
inline constexpr int kMismatchKinds = 6;

// One routine's results over one pass.
struct Tally {
  std::int64_t cases = 0;
  std::int64_t mismatches = 0;
  // The largest distance in ulp over every result compared, matched or not (none for NaN);
  // and the largest between results both finite and of one sign, where a count of doubles
  // measures an error (the text report's "worst").
  std::uint64_t worst_ulp = 0;
  std::uint64_t worst_measurable_ulp = 0;
  // Mismatches with no distance in ulp: every kind but kUlp.
  std::int64_t unmeasured = 0;
  std::int64_t by_kind[kMismatchKinds] = {};  // mismatches by MismatchKind
  std::int64_t of(MismatchKind k) const { return by_kind[static_cast<int>(k)]; }
};

// The first difference of one case run.
struct Mismatch {
  const CheckCase *c = nullptr;
  std::size_t pass = 0;
  std::string element;  // "YOUT(3)", "ISTAT", "XIN", "IIN/NOUT/IPXIN/IPYOUT"
  std::string text;     // the story in words, for the text report
  MismatchKind kind = MismatchKind::kUlp;
  bool has_values = false;
  double expected = 0;
  double actual = 0;
};

// Adds the case run to the tally; returns true when it matches, else fills *m with the first
// difference.
bool compare_case(const CheckCase &c, const host::Frame &after, Tally &tally, Mismatch *m);

}  // namespace vk38if::cli::check

#endif  // VK38IF_CLI_CHECK_COMPARE_H
