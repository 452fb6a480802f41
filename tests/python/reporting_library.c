/* reporting_library.c: a test-only library with vk38if's four routines that computes nothing:
 * each stores 42.0 in every output element it is asked for, and in ISTAT 1 when the first
 * value it reads (T; z(1) for the molar mass; w(1) for the inverse loading) is below 350, else
 * 0. With REPORTING_SILENT it leaves ISTAT as it found it. The binding must pass 42.0 on where
 * the status is 1 and raise, naming the routine and the first state, where it is not. */
#include <stdint.h>

#if defined(_WIN32)
#define EXPORTED __declspec(dllexport)
#else
#define EXPORTED __attribute__((visibility("default")))
#endif

static void report(double first, int64_t *istat) {
#if !defined(REPORTING_SILENT)
  *istat = first < 350.0 ? 1 : 0;
#else
  (void)first;
  (void)istat;
#endif
}

static void mixture(const double *xin, double *yout, const int64_t *ipxin, const int64_t *ipyout,
                    int64_t *istat) {
  yout[ipyout[0] - 1] = 42.0;
  report(xin[ipxin[0] - 1], istat);
}

EXPORTED void VK38IF_PUAVMOLW(const double *XIN, const int64_t *IIN, double *YOUT,
                              const int64_t *NOUT, const int64_t *IPXIN, const int64_t *IPYOUT,
                              int64_t *ISTAT) {
  (void)IIN;
  (void)NOUT;
  mixture(XIN, YOUT, IPXIN, IPYOUT, ISTAT);
}

EXPORTED void VK38IF_PUGENTHM(const double *XIN, const int64_t *IIN, double *YOUT,
                              const int64_t *NOUT, const int64_t *IPXIN, const int64_t *IPYOUT,
                              int64_t *ISTAT) {
  (void)IIN;
  (void)NOUT;
  mixture(XIN, YOUT, IPXIN, IPYOUT, ISTAT);
}

EXPORTED void VK38IF_PUGVISC(const double *XIN, const int64_t *IIN, double *YOUT,
                             const int64_t *NOUT, const int64_t *IPXIN, const int64_t *IPYOUT,
                             int64_t *ISTAT) {
  (void)IIN;
  (void)NOUT;
  mixture(XIN, YOUT, IPXIN, IPYOUT, ISTAT);
}

EXPORTED void VK38IF_PUGISOW(const double *XIN, const int64_t *IIN, double *YOUT,
                             const int64_t *NOUT, const int64_t *IPXIN, const int64_t *IPYOUT,
                             int64_t *ISTAT, const void *A8, const void *A9, const void *A10,
                             const void *A11) {
  (void)IIN;
  (void)A8;
  (void)A9;
  (void)A10;
  (void)A11;
  for (int64_t j = 0; j < *NOUT && j < 4; ++j) YOUT[IPYOUT[0] - 1 + j] = 42.0;
  report(XIN[IPXIN[2] - 1], ISTAT);
}
