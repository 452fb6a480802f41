// routines.cpp: the exported routines. Each is the frame step alone: it turns the host's
// 1-based start positions into references to first elements and hands them, with the integer
// inputs, to its property step. It reads no count and no element of XIN; NOUT is read only by
// the inverse-loading routine, through its property step.
#include "../props/fp_rules.h"

#include "vk38if.h"

#include "../props/property_steps.h"

namespace {

// Element at 1-based position p of a host array.
template <typename T>
T *at_position(T *base, std::int64_t p) {
  return base + (p - 1);
}

}  // namespace

namespace props = vk38if::props;

extern "C" {

// Real input 1: z.
VK38IF_API void VK38IF_PUAVMOLW(const double *XIN, const int64_t *IIN, double *YOUT,
                                const int64_t * /*NOUT*/, const int64_t *IPXIN,
                                const int64_t *IPYOUT, int64_t *ISTAT) {
  const double *z = at_position(XIN, IPXIN[0]);
  double *out = at_position(YOUT, IPYOUT[0]);
  props::molar_mass(z, &IIN[0], out, ISTAT);
}

// Real inputs 1: T, 2: never read (its position is not even looked at), 3: z.
VK38IF_API void VK38IF_PUGENTHM(const double *XIN, const int64_t *IIN, double *YOUT,
                                const int64_t * /*NOUT*/, const int64_t *IPXIN,
                                const int64_t *IPYOUT, int64_t *ISTAT) {
  const double *t = at_position(XIN, IPXIN[0]);
  const double *z = at_position(XIN, IPXIN[2]);
  double *out = at_position(YOUT, IPYOUT[0]);
  props::enthalpy(t, z, &IIN[0], out, ISTAT);
}

// Real inputs 3: loadings w, 4: parameter array P; 1, 2 and 5 are never read.
// Positions 8 to 11 exist so that the caller reserves their argument space.
VK38IF_API void VK38IF_PUGISOW(const double *XIN, const int64_t *IIN, double *YOUT,
                               const int64_t *NOUT, const int64_t *IPXIN,
                               const int64_t *IPYOUT, int64_t *ISTAT, const void * /*ARG8*/,
                               const void * /*ARG9*/, const void * /*ARG10*/,
                               const void * /*ARG11*/) {
  const double *w = at_position(XIN, IPXIN[2]);
  const double *params = at_position(XIN, IPXIN[3]);
  double *out = at_position(YOUT, IPYOUT[0]);
  props::inverse_loading(w, params, &IIN[1], out, NOUT, ISTAT);
}

// Real inputs 1: T, 2: never read, 3: z.
VK38IF_API void VK38IF_PUGVISC(const double *XIN, const int64_t *IIN, double *YOUT,
                               const int64_t * /*NOUT*/, const int64_t *IPXIN,
                               const int64_t *IPYOUT, int64_t *ISTAT) {
  const double *t = at_position(XIN, IPXIN[0]);
  const double *z = at_position(XIN, IPXIN[2]);
  double *out = at_position(YOUT, IPYOUT[0]);
  props::viscosity(t, z, &IIN[0], out, ISTAT);
}

}  // extern "C"
