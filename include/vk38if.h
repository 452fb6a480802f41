/* vk38if.h: the four property routines of the vk38if CO2/H2O/N2/O2 gas-mixture library.
 *
 * Every argument is passed by reference. Positions in IPXIN and IPYOUT are 1-based:
 * real input k begins at XIN[IPXIN[k-1] - 1], output element j is YOUT[IPYOUT[0] - 1 + j - 1].
 * Nothing is validated; positions and array lengths are the caller's to get right.
 * Components are always in the order 1 CO2, 2 H2O, 3 N2, 4 O2.
 */
#ifndef VK38IF_H
#define VK38IF_H

#include <stdint.h>

/* VK38IF_VERSION_MAJOR, _MINOR, _PATCH and _STRING: the version of this header and of the
 * library it declares. */
#include "vk38if_version.h"

#if defined(_WIN32)
#  if defined(VK38IF_BUILDING)
/* Building the DLL: its export table and ordinals come from vk38if.def alone. With dllexport
 * as well, lld-link numbers the exports from ordinal 0. */
#    define VK38IF_API
#  else
#    define VK38IF_API __declspec(dllimport)
#  endif
#else
#  define VK38IF_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Mean molar mass in g/mol.
 * XIN: z(1..NC) from IPXIN(1). IIN(1) = NC. YOUT(IPYOUT(1)) = result. ISTAT = 1.
 * NC <= 0 stores +0.0; NC > 4 is taken as 4. NOUT is not read. */
VK38IF_API void VK38IF_PUAVMOLW(const double *XIN, const int64_t *IIN, double *YOUT,
                                const int64_t *NOUT, const int64_t *IPXIN,
                                const int64_t *IPYOUT, int64_t *ISTAT);

/* Molar enthalpy relative to 273.15 K (single-precision value), in kJ/mol.
 * XIN: T in K at IPXIN(1); IPXIN(2) is never read; z(1..NC) from IPXIN(3).
 * IIN(1) = NC. YOUT(IPYOUT(1)) = result. ISTAT = 1.
 * NC <= 0 stores +0.0; NC > 4 is taken as 4. NOUT is not read. */
VK38IF_API void VK38IF_PUGENTHM(const double *XIN, const int64_t *IIN, double *YOUT,
                                const int64_t *NOUT, const int64_t *IPXIN,
                                const int64_t *IPYOUT, int64_t *ISTAT);

/* Gas-side values in equilibrium with adsorbed loadings, one per component.
 * XIN: w(1..4) from IPXIN(3); parameter array P from IPXIN(4), column by column with
 * leading dimension IIN(2) >= 2, column c = (a_c, b_c) for c = 1, 2.
 * IPXIN(1), IPXIN(2), IPXIN(5), IIN(1) and IIN(3) are never read.
 * NOUT = n: Y(1..min(n, 4)) stored from YOUT(IPYOUT(1)); nothing stored for n <= 0.
 * ISTAT = 1. Argument positions 8 to 11 carry nothing and are never read. */
VK38IF_API void VK38IF_PUGISOW(const double *XIN, const int64_t *IIN, double *YOUT,
                               const int64_t *NOUT, const int64_t *IPXIN,
                               const int64_t *IPYOUT, int64_t *ISTAT, const void *ARG8,
                               const void *ARG9, const void *ARG10, const void *ARG11);

/* Mixture viscosity in Pa*s, from component viscosities in mPa*s.
 * XIN: T in K at IPXIN(1); IPXIN(2) is never read; z(1..NC) from IPXIN(3).
 * IIN(1) = NC. YOUT(IPYOUT(1)) = result. ISTAT = 1.
 * NC <= 0 stores +0.0; NC > 4 is taken as 4. NOUT is not read. */
VK38IF_API void VK38IF_PUGVISC(const double *XIN, const int64_t *IIN, double *YOUT,
                               const int64_t *NOUT, const int64_t *IPXIN,
                               const int64_t *IPYOUT, int64_t *ISTAT);

/* The two shapes of routine, for hosts that resolve the names at run time. */
typedef void (*vk38if_routine7)(const double *, const int64_t *, double *, const int64_t *,
                                const int64_t *, const int64_t *, int64_t *);
typedef void (*vk38if_routine11)(const double *, const int64_t *, double *, const int64_t *,
                                 const int64_t *, const int64_t *, int64_t *, const void *,
                                 const void *, const void *, const void *);

#ifdef __cplusplus
}
#endif

#endif /* VK38IF_H */
