// host_frame.h: a host call frame held in vectors, a call of any routine on it through its
// pointer, and the check of YOUT and ISTAT after the call.
#ifndef VK38IF_TOOLS_HOST_FRAME_H
#define VK38IF_TOOLS_HOST_FRAME_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "double_bits.h"
#include "routines.h"

namespace vk38if::host {

enum class Routine { kMolarMass, kEnthalpy, kInverseLoading, kViscosity };

inline const char *export_name(Routine r) {
  switch (r) {
    case Routine::kMolarMass: return "VK38IF_PUAVMOLW";
    case Routine::kEnthalpy: return "VK38IF_PUGENTHM";
    case Routine::kInverseLoading: return "VK38IF_PUGISOW";
    case Routine::kViscosity: return "VK38IF_PUGVISC";
  }
  return "?";
}

// The four routines in the order of their export names, which is also the order of export
// ordinals 1 to 4 in the DLL.
inline constexpr Routine kRoutines[] = {Routine::kMolarMass, Routine::kEnthalpy,
                                        Routine::kInverseLoading, Routine::kViscosity};
inline constexpr std::size_t kRoutineCount = std::size(kRoutines);

// A quiet NaN with a payload of its own: an output element that must be left alone keeps
// exactly these bits, which no computed NaN has.
inline const double kMarker = from_bits(0x7FF8DEADBEEF0042u);
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr std::int64_t kStatusPreset = -7;

// Everything a host passes. The arrays are exactly as long as the frame needs.
struct Frame {
  std::vector<double> xin;
  std::vector<std::int64_t> iin;
  std::vector<double> yout;
  std::int64_t nout = 0;
  std::vector<std::int64_t> ipxin;
  std::vector<std::int64_t> ipyout{1};
  std::int64_t istat = kStatusPreset;
};

// Junk for argument positions 8 to 11 of the inverse-loading routine, never read.
struct ExtraArgs {
  const void *arg8 = reinterpret_cast<const void *>(std::uintptr_t{0xDEADBEEF});
  const void *arg9 = nullptr;
  const void *arg10 = reinterpret_cast<const void *>(std::uintptr_t{1});
  const void *arg11 = reinterpret_cast<const void *>(~std::uintptr_t{0});
};

// The seven argument positions as a host passes them, for frames held outside a Frame.
struct FrameArgs {
  const double *xin;
  const std::int64_t *iin;
  double *yout;
  const std::int64_t *nout;
  const std::int64_t *ipxin;
  const std::int64_t *ipyout;
  std::int64_t *istat;
};

inline void call(const Routines &routines, Routine r, const FrameArgs &a, ExtraArgs extra = {}) {
  switch (r) {
    case Routine::kMolarMass:
      routines.molar_mass(a.xin, a.iin, a.yout, a.nout, a.ipxin, a.ipyout, a.istat);
      break;
    case Routine::kEnthalpy:
      routines.enthalpy(a.xin, a.iin, a.yout, a.nout, a.ipxin, a.ipyout, a.istat);
      break;
    case Routine::kViscosity:
      routines.viscosity(a.xin, a.iin, a.yout, a.nout, a.ipxin, a.ipyout, a.istat);
      break;
    case Routine::kInverseLoading:
      routines.inverse_loading(a.xin, a.iin, a.yout, a.nout, a.ipxin, a.ipyout, a.istat,
                               extra.arg8, extra.arg9, extra.arg10, extra.arg11);
      break;
  }
}

inline void call(const Routines &routines, Routine r, Frame &f, ExtraArgs extra = {}) {
  call(routines, r,
       FrameArgs{f.xin.data(), f.iin.data(), f.yout.data(), &f.nout, f.ipxin.data(),
                 f.ipyout.data(), &f.istat},
       extra);
}

// The frame of a single-output routine as the tests and the tool lay it out: XIN = (z(1..6))
// with IPXIN = (1) for the molar mass, XIN = (T, NaN, z(1..6)) with IPXIN = (1, 2, 3) for the
// others; IIN = (count); YOUT = (marker, marker), the second one never written.
inline Frame mixture_frame(Routine r, double t, std::int64_t count, const double *z6) {
  Frame f;
  if (r == Routine::kMolarMass) {
    f.ipxin = {1};
  } else {
    f.xin = {t, kNaN};
    f.ipxin = {1, 2, 3};
  }
  f.xin.insert(f.xin.end(), z6, z6 + 6);
  f.iin = {count};
  f.yout = {kMarker, kMarker};
  f.nout = 1;
  return f;
}

// The frame of the inverse-loading routine: XIN = (NaN, NaN, w(1..4), P, NaN), P being the
// 2 * ld values of its two columns, with IPXIN = (1, 2, 3, 7, 7 + 2 ld); IIN = (-9, ld, 123456),
// of which only IIN(2) is read; six output elements holding markers.
inline Frame loading_frame(std::int64_t nout, std::int64_t ld, const double *w4,
                           const double *p) {
  Frame f;
  f.xin = {kNaN, kNaN, w4[0], w4[1], w4[2], w4[3]};
  f.xin.insert(f.xin.end(), p, p + 2 * ld);
  f.xin.push_back(kNaN);
  f.ipxin = {1, 2, 3, 7, 7 + 2 * ld};
  f.iin = {-9, ld, 123456};
  f.yout.assign(6, kMarker);
  f.nout = nout;
  return f;
}

// YOUT as it must be after the call: y(1..written), then markers up to size elements.
inline std::vector<double> expected_outputs(size_t size, const double *y, int written) {
  std::vector<double> out(size, kMarker);
  for (int k = 0; k < written; ++k) out[static_cast<size_t>(k)] = y[k];
  return out;
}

// An expected output that is kMarker stands for an element the call must leave alone.
inline bool is_marker(double expected) { return same_bits(expected, kMarker); }

// The comparison of one output element: an element to be left alone must keep the marker's
// exact bits, a result must match by the NaN rule of same_result.
inline bool output_matches(double expected, double actual) {
  return is_marker(expected) ? same_bits(actual, kMarker) : same_result(expected, actual);
}

// The walk over YOUT: calls on_mismatch(k, expected[k], yout[k]) for each 0-based k whose
// element does not match by output_matches, in order, and returns how many did not. yout holds
// at least expected.size() elements.
template <typename OnMismatch>
std::size_t for_each_output_mismatch(const std::vector<double> &expected, const double *yout,
                                     OnMismatch &&on_mismatch) {
  std::size_t mismatches = 0;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (!output_matches(expected[k], yout[k])) {
      ++mismatches;
      on_mismatch(k, expected[k], yout[k]);
    }
  }
  return mismatches;
}

// Checks YOUT with for_each_output_mismatch, then ISTAT. expected has one element per element
// of after.yout. Returns "" when all match, else the first mismatch.
inline std::string first_mismatch(const std::vector<double> &expected, const Frame &after,
                                  std::int64_t expected_status = 1) {
  std::string first;
  auto note_first = [&first](std::size_t k, double e, double a) {
    if (!first.empty()) return;
    first = "YOUT(" + std::to_string(k + 1) + ") " +
            (is_marker(e) ? "must be left alone\n  " : "") + describe_mismatch(e, a);
  };
  for_each_output_mismatch(expected, after.yout.data(), note_first);
  if (!first.empty()) return first;
  if (after.istat != expected_status) {
    return "ISTAT is " + std::to_string(after.istat) + ", expected " +
           std::to_string(expected_status);
  }
  return "";
}

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_HOST_FRAME_H
