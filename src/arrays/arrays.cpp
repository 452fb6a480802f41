// arrays.cpp: one vk38if routine over many states. Each state gets a host call frame on the
// stack, laid out as a host lays it out (inputs copied into XIN, 1-based positions, the count
// in IIN), and one call of the routine that the caller resolved in its own vk38if library; the
// output position moves along the caller's output array, so each result is stored by the
// routine itself, straight where it belongs. Every frame has room for whatever any of the four
// routines reads (IIN(1..3), IPXIN(1..5), NOUT, and XIN from each position on), so a routine
// handed to the wrong call still reads only the call's own arrays.
#include "vk38if_arrays.h"

#include <cstdint>

#if defined(VK38IF_ARRAYS_VISCOSITY_LANES)
#include "viscosity_lanes.h"
#endif

namespace {

constexpr std::int64_t kComponents = 4;
// The largest element index whose byte offset still fits in an int64_t.
constexpr std::int64_t kLargestIndex = INT64_MAX / static_cast<std::int64_t>(sizeof(double));

// The number of elements of a row that the routine reads: a count limited to 0..4, as the
// routines limit NC.
std::int64_t used(std::int64_t count) {
  if (count <= 0) return 0;
  return count < kComponents ? count : kComponents;
}

// Copies the first `count` (0 to 4) elements of a row, one store each: no loop that a compiler
// could turn into a call of the C runtime's memcpy, which the library does not import.
void copy_row(const double *from, std::int64_t count, double *to) {
  if (count > 0) to[0] = from[0];
  if (count > 1) to[1] = from[1];
  if (count > 2) to[2] = from[2];
  if (count > 3) to[3] = from[3];
}

// Whether element (n - 1) * stride + width - 1 has an index below kLargestIndex; n > 0.
bool addressable(std::int64_t n, std::int64_t stride, std::int64_t width) {
  if (width > kLargestIndex) return false;
  if (stride == 0 || n == 1) return true;
  return (n - 1) <= (kLargestIndex - width) / stride;
}

// The bytes from an array's first element read or written to its last: n rows of `width`
// elements, `stride` apart (none for width 0). addressable() has bounded the count.
struct Span {
  std::uintptr_t begin;
  std::uint64_t bytes;
};

Span span(const double *base, std::int64_t n, std::int64_t stride, std::int64_t width) {
  const auto elements =
      static_cast<std::uint64_t>(width <= 0 ? 0 : (stride == 0 ? 0 : (n - 1) * stride) + width);
  return {reinterpret_cast<std::uintptr_t>(base), elements * sizeof(double)};
}

// Whether two spans share a byte. The differences are taken modulo 2^64, so a span that
// reaches past the top of the address space is still compared as one range.
bool overlap(Span a, Span b) {
  if (a.bytes == 0 || b.bytes == 0) return false;
  return b.begin - a.begin < a.bytes || a.begin - b.begin < b.bytes;
}

// The checks shared by every function, in the order of the statuses' numbers.
std::int64_t refusal(bool any_null, std::int64_t n, bool any_negative_stride) {
  if (any_null) return VK38IF_ARRAYS_NULL_POINTER;
  if (n < 0) return VK38IF_ARRAYS_NEGATIVE_COUNT;
  if (any_negative_stride) return VK38IF_ARRAYS_BAD_STRIDE;
  return 0;
}

// The frame of the molar mass, the enthalpy and the viscosity: XIN = (T, an unused real input,
// z(1..4)); real input 1 at XIN(1), 2 at XIN(2), 3 at XIN(3). The molar mass has z as real
// input 1, at XIN(3). Real inputs 4 and 5 and IIN(2) = 2 are what the inverse loading would
// read (its parameters at XIN(3..6)). One frame serves every state; only what changes is
// copied again. on_lanes: the viscosity, whose states the exact build may put on SIMD lanes
// (below).
std::int64_t mixture(vk38if_routine7 routine, std::int64_t n, const double *t,
                     std::int64_t t_stride, bool with_temperature, const double *z,
                     std::int64_t z_stride, std::int64_t nc, double *out, bool on_lanes) {
  const std::int64_t status =
      refusal(!routine || (with_temperature && !t) || !z || !out, n, t_stride < 0 || z_stride < 0);
  if (status != 0) return status;
  if (n == 0) return 0;
  const std::int64_t width = used(nc);
  if (!addressable(n, z_stride, width) || !addressable(n, 1, 1) ||
      (with_temperature && !addressable(n, t_stride, 1))) {
    return VK38IF_ARRAYS_TOO_LARGE;
  }
  const Span out_span = span(out, n, 1, 1);
  if (overlap(out_span, span(z, n, z_stride, width)) ||
      (with_temperature && overlap(out_span, span(t, n, t_stride, 1)))) {
    return VK38IF_ARRAYS_OVERLAP;
  }
  double xin[2 + kComponents] = {};
  const std::int64_t iin[3] = {nc, 2, 0};
  const std::int64_t nout = 1;
  const std::int64_t ipxin_mixture[5] = {1, 2, 3, 3, 1};
  const std::int64_t ipxin_z[5] = {3, 2, 3, 3, 1};
  const std::int64_t *ipxin = with_temperature ? ipxin_mixture : ipxin_z;
  std::int64_t bad_status = 0;
  bool row_copied = false;
  const auto one_call = [&](std::int64_t k) {
    if (with_temperature) xin[0] = t[k * t_stride];
    if (!row_copied || z_stride != 0) copy_row(z + k * z_stride, width, xin + 2);
    row_copied = true;
    const std::int64_t ipyout[1] = {k + 1};
    std::int64_t istat = 0;
    routine(xin, iin, out, &nout, ipxin, ipyout, &istat);
    if (istat != 1) ++bad_status;
  };
  std::int64_t k = 0;
#if defined(VK38IF_ARRAYS_VISCOSITY_LANES)
  if (on_lanes) {
    // The exact build's viscosity: states on SIMD lanes (viscosity_lanes.h), if the routine
    // gives their bits on a probe state, through a frame of its own.
    const auto probe = [routine](double probe_t, const double *probe_z, double *value) {
      return mixture(routine, 1, &probe_t, 0, true, probe_z, 0, kComponents, value, false) == 0;
    };
    const vk38if::arrays::ViscosityStates states{t, t_stride, z, z_stride};
    k = vk38if::arrays::viscosity_on_lanes(n, states, nc, out, probe, one_call);
  }
#else
  static_cast<void>(on_lanes);
#endif
  for (; k < n; ++k) one_call(k);
  return bad_status;
}

}  // namespace

extern "C" {

VK38IF_ARRAYS_API int64_t vk38if_molar_mass_many(vk38if_routine7 routine, int64_t n,
                                                 const double *z, int64_t z_stride, int64_t nc,
                                                 double *out) {
  return mixture(routine, n, nullptr, 0, false, z, z_stride, nc, out, false);
}

VK38IF_ARRAYS_API int64_t vk38if_enthalpy_many(vk38if_routine7 routine, int64_t n,
                                               const double *t, int64_t t_stride,
                                               const double *z, int64_t z_stride, int64_t nc,
                                               double *out) {
  return mixture(routine, n, t, t_stride, true, z, z_stride, nc, out, false);
}

VK38IF_ARRAYS_API int64_t vk38if_viscosity_many(vk38if_routine7 routine, int64_t n,
                                                const double *t, int64_t t_stride,
                                                const double *z, int64_t z_stride, int64_t nc,
                                                double *out) {
  return mixture(routine, n, t, t_stride, true, z, z_stride, nc, out, true);
}

// XIN = (w(1..4), a1, b1, a2, b2): real input 3 (w) at XIN(1), 4 (P, column by column with
// leading dimension IIN(2) = 2) at XIN(5); real inputs 1, 2 and 5 are never read (a mixture
// routine would read T at XIN(1) and no fraction, IIN(1) being 0). Argument positions 8 to 11
// carry nothing. With no output per state the routine is handed a scratch element instead of
// the caller's array: vk38if's stores nothing there, another routine would.
VK38IF_ARRAYS_API int64_t vk38if_inverse_loading_many(vk38if_routine11 routine, int64_t n,
                                                      const double *w, int64_t w_stride,
                                                      int64_t nw, const double *p, int64_t nout,
                                                      double *out, int64_t out_stride) {
  const std::int64_t written = used(nout);
  const std::int64_t status = refusal(!routine || !w || !p || !out, n,
                                      w_stride < 0 || out_stride < written);
  if (status != 0) return status;
  // The loadings the routine reads: two for nout 1 and 2, then one per output.
  const std::int64_t read = written == 0 ? 0 : (written < 2 ? 2 : written);
  if (read > nw) return VK38IF_ARRAYS_TOO_FEW_LOADINGS;
  if (n == 0) return 0;
  if (!addressable(n, w_stride, read) || !addressable(n, out_stride, written)) {
    return VK38IF_ARRAYS_TOO_LARGE;
  }
  const Span out_span = span(out, n, out_stride, written);
  if (overlap(out_span, span(w, n, w_stride, read)) ||
      overlap(out_span, span(p, 1, 0, kComponents))) {
    return VK38IF_ARRAYS_OVERLAP;
  }
  double no_output = 0.0;
  double *const yout = written == 0 ? &no_output : out;
  double xin[2 * kComponents] = {};
  copy_row(p, kComponents, xin + kComponents);
  const std::int64_t iin[3] = {0, 2, 0};
  const std::int64_t ipxin[5] = {1, 1, 1, kComponents + 1, 1};
  std::int64_t bad_status = 0;
  for (std::int64_t k = 0; k < n; ++k) {
    if (k == 0 || w_stride != 0) copy_row(w + k * w_stride, read, xin);
    const std::int64_t ipyout[1] = {written == 0 ? 1 : k * out_stride + 1};
    std::int64_t istat = 0;
    routine(xin, iin, yout, &nout, ipxin, ipyout, &istat, nullptr, nullptr, nullptr, nullptr);
    if (istat != 1) ++bad_status;
  }
  return bad_status;
}

}  // extern "C"
