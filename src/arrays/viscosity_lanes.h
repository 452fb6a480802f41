// viscosity_lanes.h: the exact variant's viscosity for many states at once, states on the
// lanes of SIMD registers (viscosity_lanes.cpp), for vk38if_viscosity_many in the exact build on
// x86-64. Each lane performs the routine's operations in its order (1/T once, the difference
// then the product, exp10's double path, the odd/even sum, the 0.001), so a state the lanes
// decide has the routine's bits; the caller redoes every other state with the routine.
#ifndef VK38IF_ARRAYS_VISCOSITY_LANES_H
#define VK38IF_ARRAYS_VISCOSITY_LANES_H

#include <cstdint>
#include <cstring>

namespace vk38if::arrays {

// A call's temperatures and compositions: state k has T = t[k * t_stride] and the four mole
// fractions z[k * z_stride + i], i < 4 (four components: the lanes take nc >= 4 alone).
struct ViscosityStates {
  const double *t;
  std::int64_t t_stride;
  const double *z;
  std::int64_t z_stride;
};

// The most states one chunk call takes: its verdict is one bit per state.
constexpr int kMaxChunk = 64;

// Evaluates states first .. first + count - 1 (0 < count <= kMaxChunk) and stores each state's
// viscosity that the lanes decide in out[k]. Returns the states left to the routine, bit i for
// state first + i, whose out[k] it has not written: a power that the double path does not take
// (T not finite, 0, or far out of range) or whose rounding test does not decide, a viscosity
// that is a NaN (whose sign and payload are the routine's to choose), and the states past the
// last whole register.
using ViscosityChunk = std::uint64_t (*)(const ViscosityStates &states, std::int64_t first,
                                         int count, double *out);

// The chunk function for a call of n states, chosen on every call (the library runs no start-up
// code and keeps nothing): four states a register with AVX2 for at least kAvx2From states where
// the processor has it and the system saves its registers (cpuid and xgetbv), else two with
// SSE2. A test-only build (VK38IF_ARRAYS_SSE2_ONLY) always takes SSE2.
ViscosityChunk viscosity_chunk(std::int64_t n);

// The fewest states for which AVX2 is looked for: the check costs about 2 us under a
// hypervisor (two cpuid), what AVX2 saves on some 150 states.
constexpr std::int64_t kAvx2From = 256;

// The fewest states worth a probe and a processor check.
constexpr std::int64_t kLanesFrom = 8;

// Whether the routine is this build's viscosity, judged on one state of the lanes' own (300 K,
// mole fractions 0.1, 0.2, 0.3, 0.4): probe(t, z, &value) calls the routine there and says
// whether it stored status 1; its value must have the lanes' bits. The other routines give
// other values there (an enthalpy, a molar mass, loadings).
template <class Probe>
bool routine_is_lanes_viscosity(ViscosityChunk chunk, Probe probe) {
  static constexpr double kProbeT = 300.0;
  static constexpr double kProbeZ[4] = {0.1, 0.2, 0.3, 0.4};
  const ViscosityStates probe_states{&kProbeT, 0, kProbeZ, 0};
  double on_lanes[4] = {};
  if (chunk(probe_states, 0, 4, on_lanes) != 0) return false;
  double from_routine = 0.0;
  if (!probe(kProbeT, kProbeZ, &from_routine)) return false;
  std::uint64_t a = 0, b = 0;
  std::memcpy(&a, &on_lanes[0], sizeof a);
  std::memcpy(&b, &from_routine, sizeof b);
  return a == b;
}

// vk38if_viscosity_many's states on lanes, for nc >= 4 (taken as 4) and at least kLanesFrom
// states, when the routine passes the probe: each chunk of states on the lanes, then
// one_call(k) for each state k that they leave to the routine. Returns the number of states
// done: n, or 0 when the caller is to call the routine for every state itself.
template <class Probe, class OneCall>
std::int64_t viscosity_on_lanes(std::int64_t n, const ViscosityStates &states, std::int64_t nc,
                                double *out, Probe probe, OneCall one_call) {
  if (nc < 4 || n < kLanesFrom) return 0;
  const ViscosityChunk chunk = viscosity_chunk(n);
  if (!routine_is_lanes_viscosity(chunk, probe)) return 0;
  for (std::int64_t k = 0; k < n; k += kMaxChunk) {
    const int count = n - k < kMaxChunk ? static_cast<int>(n - k) : kMaxChunk;
    std::uint64_t left = chunk(states, k, count, out);
    while (left != 0) {
      one_call(k + __builtin_ctzll(left));
      left &= left - 1;  // the lowest bit cleared
    }
  }
  return n;
}

}  // namespace vk38if::arrays

#endif  // VK38IF_ARRAYS_VISCOSITY_LANES_H
