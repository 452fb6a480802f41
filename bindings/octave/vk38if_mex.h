/* vk38if_mex.h: what the four MEX gateways of vk38if share (Octave's mkoctfile --mex and
 * MATLAB's mex build the same files).
 *
 * One state per row. Each gateway checks its arguments, then hands the states to the array
 * library (vk38if_arrays.h), which calls the routine once per state with a host call frame:
 * every result is the routine's own double, NaN bits included; nothing is computed here.
 *
 * Octave and MATLAB hold a matrix column by column, and the array library reads a state's
 * mole fractions or loadings next to each other, so the rows of Z and W are copied in blocks
 * of VK38IF_MEX_BLOCK states into a row-major buffer on the stack (and the inverse loading's
 * outputs back out of one): nothing allocated but the result, and a block fits in the
 * first-level cache.
 *
 * Errors are raised with mexErrMsgIdAndTxt before anything is evaluated:
 *   vk38if:nargin   wrong number of inputs       vk38if:nargout  more than one output
 *   vk38if:type     not a real full double matrix (complex, sparse, single, integer, char,
 *                   logical, cell, struct); nout not a real number
 *   vk38if:shape    wrong column count, more than two dimensions, T not a column
 *   vk38if:rows     row counts that are neither equal nor 1
 *   vk38if:nout     nout not a whole number, or more outputs than W holds loadings for
 *   vk38if:library  the array library refused the call (a defect here, never expected)
 */
#ifndef VK38IF_MEX_H
#define VK38IF_MEX_H

#include <stdint.h>

#include "mex.h"
#include "vk38if_arrays.h"

#define VK38IF_MEX_BLOCK 256

/* Each gateway uses some of these functions: inline, so that the others raise no warning. */
#if defined(_MSC_VER) && !defined(__cplusplus)
#define VK38IF_MEX_FUNCTION static __inline
#else
#define VK38IF_MEX_FUNCTION static inline
#endif

/* The array library reads no element for an empty operand but refuses a null pointer, which
 * an empty matrix may give. */
static const double vk38if_mex_nothing[4] = {0.0, 0.0, 0.0, 0.0};

VK38IF_MEX_FUNCTION const double *vk38if_mex_data(const mxArray *a) {
  const double *data = mxGetNumberOfElements(a) > 0 ? mxGetPr(a) : 0;
  return data ? data : vk38if_mex_nothing;
}

VK38IF_MEX_FUNCTION void vk38if_mex_arguments(int nlhs, int nrhs, int fewest, int most,
                                              const char *usage) {
  if (nrhs < fewest || nrhs > most) {
    if (fewest == most) {
      mexErrMsgIdAndTxt("vk38if:nargin", "%d input%s expected (%s), not %d", fewest,
                        fewest > 1 ? "s" : "", usage, nrhs);
    }
    mexErrMsgIdAndTxt("vk38if:nargin", "%d or %d inputs expected (%s), not %d", fewest, most, usage,
                      nrhs);
  }
  if (nlhs > 1) {
    mexErrMsgIdAndTxt("vk38if:nargout", "one output (%s), not %d", usage, nlhs);
  }
}

/* A real full double matrix; returns its row count. */
VK38IF_MEX_FUNCTION int64_t vk38if_mex_matrix(const mxArray *a, const char *name) {
  if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a)) {
    mexErrMsgIdAndTxt("vk38if:type", "%s must be a real full double matrix, not %s%s%s", name,
                      mxIsSparse(a) ? "sparse " : "", mxIsComplex(a) ? "complex " : "",
                      mxGetClassName(a));
  }
  if (mxGetNumberOfDimensions(a) != 2) {
    mexErrMsgIdAndTxt("vk38if:shape",
                      "%s must be a matrix, one state per row; it has %d dimensions", name,
                      (int)mxGetNumberOfDimensions(a));
  }
  return (int64_t)mxGetM(a);
}

/* The number of states: each operand has n rows, or one row that applies to every state. */
VK38IF_MEX_FUNCTION int64_t vk38if_mex_states(int64_t rows_a, const char *name_a, int64_t rows_b,
                                              const char *name_b) {
  if (rows_a == rows_b || rows_b == 1) return rows_a;
  if (rows_a == 1) return rows_b;
  mexErrMsgIdAndTxt(
      "vk38if:rows",
      "%s has %lld rows and %s has %lld: one state per row, or a single row for every state",
      name_a, (long long)rows_a, name_b, (long long)rows_b);
  return 0;
}

/* Columns of Z: 0 to 4 mole fractions (CO2, H2O, N2, O2); NC is the column count, so fewer
 * columns evaluate the first components only, as the routine does for NC < 4. */
VK38IF_MEX_FUNCTION int64_t vk38if_mex_components(const mxArray *z) {
  const int64_t columns = (int64_t)mxGetN(z);
  if (columns > 4) {
    mexErrMsgIdAndTxt("vk38if:shape",
                      "Z has %lld columns: at most 4 mole fractions (CO2, H2O, N2, O2) per row",
                      (long long)columns);
  }
  return columns;
}

VK38IF_MEX_FUNCTION void vk38if_mex_temperatures(const mxArray *t) {
  if (mxGetN(t) != 1) {
    mexErrMsgIdAndTxt(
        "vk38if:shape",
        "T must be a column of temperatures, one per state, or a scalar; it is %lldx%lld",
        (long long)mxGetM(t), (long long)mxGetN(t));
  }
}

VK38IF_MEX_FUNCTION void vk38if_mex_status(int64_t status) {
  if (status != 0) {
    mexErrMsgIdAndTxt("vk38if:library", "the array library returned %lld", (long long)status);
  }
}

/* The result, every element of which the routine writes: not cleared first, which for 10^6
 * states of the inverse loading saves a third of the cost of the call. */
VK38IF_MEX_FUNCTION mxArray *vk38if_mex_result(int64_t rows, int64_t columns) {
  return mxCreateUninitNumericMatrix((mwSize)rows, (mwSize)columns, mxDOUBLE_CLASS, mxREAL);
}

/* Rows first..first+count-1 of a rows x columns matrix, row after row into buffer. */
VK38IF_MEX_FUNCTION void vk38if_mex_rows(const double *matrix, int64_t rows, int64_t columns,
                                         int64_t first, int64_t count, double *buffer) {
  int64_t k, i;
  for (k = 0; k < count; ++k) {
    for (i = 0; i < columns; ++i) buffer[k * columns + i] = matrix[first + k + i * rows];
  }
}

/* M = vk38if_molar_mass(Z) */
VK38IF_MEX_FUNCTION void vk38if_mex_molar_mass(int nlhs, mxArray *plhs[], int nrhs,
                                               const mxArray *prhs[]) {
  int64_t n, nc, first;
  const double *z;
  double *out;
  double block[VK38IF_MEX_BLOCK * 4];
  vk38if_mex_arguments(nlhs, nrhs, 1, 1, "M = vk38if_molar_mass(Z)");
  n = vk38if_mex_matrix(prhs[0], "Z");
  nc = vk38if_mex_components(prhs[0]);
  plhs[0] = vk38if_mex_result(n, 1);
  if (n == 0) return;
  z = vk38if_mex_data(prhs[0]);
  out = mxGetPr(plhs[0]);
  if (n == 1) {
    vk38if_mex_status(vk38if_molar_mass_many(VK38IF_PUAVMOLW, 1, z, 0, nc, out));
    return;
  }
  for (first = 0; first < n; first += VK38IF_MEX_BLOCK) {
    const int64_t count = n - first < VK38IF_MEX_BLOCK ? n - first : VK38IF_MEX_BLOCK;
    vk38if_mex_rows(z, n, nc, first, count, block);
    vk38if_mex_status(vk38if_molar_mass_many(VK38IF_PUAVMOLW, count, block, nc, nc, out + first));
  }
}

typedef int64_t (*vk38if_mex_mixture_many)(vk38if_routine7, int64_t, const double *, int64_t,
                                           const double *, int64_t, int64_t, double *);

/* H = vk38if_enthalpy(T, Z), V = vk38if_viscosity(T, Z) */
VK38IF_MEX_FUNCTION void vk38if_mex_mixture(int nlhs, mxArray *plhs[], int nrhs,
                                            const mxArray *prhs[], vk38if_mex_mixture_many many,
                                            vk38if_routine7 routine, const char *usage) {
  int64_t t_rows, z_rows, n, nc, first, t_stride;
  const double *t, *z;
  double *out;
  double block[VK38IF_MEX_BLOCK * 4];
  vk38if_mex_arguments(nlhs, nrhs, 2, 2, usage);
  t_rows = vk38if_mex_matrix(prhs[0], "T");
  vk38if_mex_temperatures(prhs[0]);
  z_rows = vk38if_mex_matrix(prhs[1], "Z");
  nc = vk38if_mex_components(prhs[1]);
  n = vk38if_mex_states(t_rows, "T", z_rows, "Z");
  plhs[0] = vk38if_mex_result(n, 1);
  if (n == 0) return;
  t = vk38if_mex_data(prhs[0]);
  z = vk38if_mex_data(prhs[1]);
  out = mxGetPr(plhs[0]);
  t_stride = t_rows == 1 ? 0 : 1;
  if (z_rows == 1) {
    vk38if_mex_status(many(routine, n, t, t_stride, z, 0, nc, out));
    return;
  }
  for (first = 0; first < n; first += VK38IF_MEX_BLOCK) {
    const int64_t count = n - first < VK38IF_MEX_BLOCK ? n - first : VK38IF_MEX_BLOCK;
    vk38if_mex_rows(z, n, nc, first, count, block);
    vk38if_mex_status(
        many(routine, count, t + first * t_stride, t_stride, block, nc, nc, out + first));
  }
}

/* nout as the routine takes it: a whole number of any sign (<= 0 writes nothing, above 4 is
 * taken as 4). */
VK38IF_MEX_FUNCTION int64_t vk38if_mex_nout(const mxArray *a) {
  double value;
  if (!mxIsNumeric(a) || mxIsComplex(a) || mxIsSparse(a) || mxGetNumberOfElements(a) != 1) {
    mexErrMsgIdAndTxt("vk38if:type", "nout must be a real number, the outputs wanted");
  }
  value = mxGetScalar(a);
  /* The range of int64_t, and no NaN (which fails every comparison). */
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0) ||
      value != (double)(int64_t)value) {
    mexErrMsgIdAndTxt("vk38if:nout", "nout must be a whole number, not %g", value);
  }
  return (int64_t)value;
}

/* Y = vk38if_inverse_loading(W, P) or vk38if_inverse_loading(W, P, nout) */
VK38IF_MEX_FUNCTION void vk38if_mex_inverse_loading(int nlhs, mxArray *plhs[], int nrhs,
                                                    const mxArray *prhs[]) {
  static const char usage[] = "Y = vk38if_inverse_loading(W, P) or (W, P, nout)";
  int64_t w_rows, p_rows, n, nw, w_stride, nout, written, needed, first, k, j;
  const double *w, *p;
  double *out;
  double loadings[VK38IF_MEX_BLOCK * 4];
  double outputs[VK38IF_MEX_BLOCK * 4];
  double parameters[4];
  vk38if_mex_arguments(nlhs, nrhs, 2, 3, usage);
  w_rows = vk38if_mex_matrix(prhs[0], "W");
  nw = (int64_t)mxGetN(prhs[0]);
  if (nw < 2 || nw > 4) {
    mexErrMsgIdAndTxt("vk38if:shape",
                      "W has %lld columns: 2 to 4 loadings (CO2, H2O, N2, O2) per row",
                      (long long)nw);
  }
  p_rows = vk38if_mex_matrix(prhs[1], "P");
  if (mxGetN(prhs[1]) != 4) {
    mexErrMsgIdAndTxt("vk38if:shape", "P has %lld columns: it must hold a1 b1 a2 b2 per row",
                      (long long)mxGetN(prhs[1]));
  }
  nout = nrhs == 3 ? vk38if_mex_nout(prhs[2]) : nw;
  written = nout <= 0 ? 0 : nout < 4 ? nout : 4;
  needed = nout <= 0 ? 0 : written < 2 ? 2 : written;
  if (needed > nw) {
    mexErrMsgIdAndTxt("vk38if:nout", "nout %lld reads %lld loadings, but W has %lld columns",
                      (long long)nout, (long long)needed, (long long)nw);
  }
  n = vk38if_mex_states(w_rows, "W", p_rows, "P");
  plhs[0] = vk38if_mex_result(n, written);
  if (n == 0) return;
  w = vk38if_mex_data(prhs[0]);
  p = vk38if_mex_data(prhs[1]);
  out = written > 0 ? mxGetPr(plhs[0]) : 0;
  w_stride = w_rows == 1 ? 0 : nw;
  for (first = 0; first < n; first += VK38IF_MEX_BLOCK) {
    const int64_t count = n - first < VK38IF_MEX_BLOCK ? n - first : VK38IF_MEX_BLOCK;
    const double *states = w;
    if (w_rows != 1) {
      vk38if_mex_rows(w, n, nw, first, count, loadings);
      states = loadings;
    }
    if (p_rows == 1) {
      vk38if_mex_status(vk38if_inverse_loading_many(VK38IF_PUGISOW, count, states, w_stride, nw, p,
                                                    nout, outputs, 4));
    } else {
      /* One parameter row per state: one call of the array library per state. */
      for (k = 0; k < count; ++k) {
        vk38if_mex_rows(p, n, 4, first + k, 1, parameters);
        vk38if_mex_status(vk38if_inverse_loading_many(VK38IF_PUGISOW, 1, states + k * w_stride,
                                                      w_stride, nw, parameters, nout,
                                                      outputs + k * 4, 4));
      }
    }
    for (j = 0; j < written; ++j) {
      for (k = 0; k < count; ++k) out[first + k + j * n] = outputs[k * 4 + j];
    }
  }
}

#endif /* VK38IF_MEX_H */
