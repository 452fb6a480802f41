/* vk38if_arrays.h: one vk38if routine over N states in one call, from the vk38if_arrays library
 * (libvk38if_arrays.so.1, vk38if_arrays.dll).
 *
 * Each function takes the routine itself, as resolved by name in the vk38if library that the
 * caller loaded (dlsym, GetProcAddress, or the linked symbol), and calls it once per state with
 * a host call frame of its own on the stack, laid out as a host lays it out: so every result is
 * that library's own bits, whichever build it is (the exact build's viscosity computes most
 * states itself, with the same bits: see vk38if_viscosity_many). It keeps nothing between calls, allocates
 * nothing and starts no thread: calls from several threads may run at once as long as they
 * write to different output arrays.
 *
 * Arrays are contiguous doubles; a count, a stride or a width is an int64_t counted in
 * elements, not bytes. State k (0-based) reads
 *   T     t[k * t_stride]                     (t_stride 0: one T for all states)
 *   z, w  z[k * z_stride + i], i < min(nc, 4) (z_stride 0: one composition for all states)
 *   P     p[0..3] = a1, b1, a2, b2            (the same for every state)
 * and writes
 *   out[k] (one value per state), or out[k * out_stride + j], j < min(nout, 4) for the
 *   inverse loading; nothing else is written, and nothing outside these elements is read.
 *
 * Return value: the number of states whose ISTAT was not 1 after the call (0 from vk38if, whose
 * routines store 1 on every call), or, before any state is evaluated and with nothing written,
 * one of the negative VK38IF_ARRAYS_* statuses below. The checks are made in this order, and
 * the first that applies decides:
 *   1. a NULL routine or array                          VK38IF_ARRAYS_NULL_POINTER (-1)
 *   2. n < 0                                            VK38IF_ARRAYS_NEGATIVE_COUNT (-2)
 *   3. a negative stride, or out_stride < min(nout, 4)  VK38IF_ARRAYS_BAD_STRIDE (-3)
 *   4. too few loadings for nout (inverse loading)      VK38IF_ARRAYS_TOO_FEW_LOADINGS (-4)
 *   5. n = 0: nothing is evaluated                      0
 *   6. an element's index past an offset's range        VK38IF_ARRAYS_TOO_LARGE (-5)
 *   7. the output's elements overlap an input's         VK38IF_ARRAYS_OVERLAP (-6)
 * Overlap is judged by span: the bytes from an array's first element read or written to its
 * last (t, z, w and out with their strides, p's four elements; an input not read, such as z for
 * nc <= 0, or an output not written, for nout <= 0, has none), so in-place evaluation, or an
 * output interleaved with an input, is refused.
 *
 * Whichever of the four routines is handed to whichever call, it reads and writes only the
 * call's own frame on the stack and the documented elements of out: the result is then
 * meaningless, but nothing else is touched.
 */
#ifndef VK38IF_ARRAYS_H
#define VK38IF_ARRAYS_H

#include <stdint.h>

#include "vk38if.h"

#if defined(_WIN32)
#  if defined(VK38IF_ARRAYS_BUILDING)
#    define VK38IF_ARRAYS_API __declspec(dllexport)
#  else
#    define VK38IF_ARRAYS_API __declspec(dllimport)
#  endif
#else
#  define VK38IF_ARRAYS_API __attribute__((visibility("default")))
#endif

/* Refusals: nothing was read or written. */
#define VK38IF_ARRAYS_NULL_POINTER (-1)     /* the routine or an array is NULL */
#define VK38IF_ARRAYS_NEGATIVE_COUNT (-2)   /* n < 0 */
#define VK38IF_ARRAYS_BAD_STRIDE (-3)       /* a stride < 0, or out_stride < min(nout, 4) */
#define VK38IF_ARRAYS_TOO_FEW_LOADINGS (-4) /* nout reads more loadings than nw per state */
#define VK38IF_ARRAYS_TOO_LARGE (-5)        /* the last element's index overflows an offset */
#define VK38IF_ARRAYS_OVERLAP (-6)          /* the output overlaps an input */

#ifdef __cplusplus
extern "C" {
#endif

/* Mean molar mass, g/mol, of n compositions z of nc mole fractions (CO2, H2O, N2, O2); routine
 * is VK38IF_PUAVMOLW. IIN(1) = nc as given (nc <= 0 gives +0.0, above 4 is taken as 4). */
VK38IF_ARRAYS_API int64_t vk38if_molar_mass_many(vk38if_routine7 routine, int64_t n,
                                                 const double *z, int64_t z_stride, int64_t nc,
                                                 double *out);

/* Molar enthalpy relative to 273.15 K, kJ/mol, at n temperatures T in K; routine is
 * VK38IF_PUGENTHM. */
VK38IF_ARRAYS_API int64_t vk38if_enthalpy_many(vk38if_routine7 routine, int64_t n,
                                               const double *t, int64_t t_stride,
                                               const double *z, int64_t z_stride, int64_t nc,
                                               double *out);

/* Mixture viscosity, Pa s, at n temperatures T in K; routine is VK38IF_PUGVISC.
 * The exact build (VK38IF_POW10=exact) on x86-64, for nc >= 4 and n >= 8, evaluates the states
 * itself on SIMD lanes (SSE2, or AVX2 where the processor has it, looked for on each call of
 * 256 states or more), each with the exact variant's operations in their order, so with the
 * routine's bits. Every state that its fast path does not decide is handed to the routine:
 * about 1 in 5,000 from 30 K to 5000 K, every T whose powers leave the double path's range
 * (NaN, infinite, zero, far out), every exponent from 1 to 22.x (water's below 198 K), and
 * every viscosity that comes out NaN (a NaN's sign and payload are the routine's).
 * It first calls the routine once on a state of its own, 300 K and mole fractions 0.1, 0.2,
 * 0.3, 0.4: unless that gives the lanes' bits and ISTAT 1, the routine is called for every
 * state, as elsewhere. The crt build's VK38IF_PUGVISC passes that check, so the exact array
 * library hands it only the undecided states: its other results are the exact variant's. */
VK38IF_ARRAYS_API int64_t vk38if_viscosity_many(vk38if_routine7 routine, int64_t n,
                                                const double *t, int64_t t_stride,
                                                const double *z, int64_t z_stride, int64_t nc,
                                                double *out);

/* Gas-side values in equilibrium with n rows of nw loadings w; routine is VK38IF_PUGISOW.
 * NOUT = nout for every state; state k's min(nout, 4) values (none for nout <= 0) go to
 * out[k * out_stride ...]. The routine reads 2 loadings for nout 1 and 2, 3 for nout 3, 4 for
 * nout >= 4: more than nw is refused. */
VK38IF_ARRAYS_API int64_t vk38if_inverse_loading_many(vk38if_routine11 routine, int64_t n,
                                                      const double *w, int64_t w_stride,
                                                      int64_t nw, const double *p, int64_t nout,
                                                      double *out, int64_t out_stride);

#ifdef __cplusplus
}
#endif

#endif /* VK38IF_ARRAYS_H */
