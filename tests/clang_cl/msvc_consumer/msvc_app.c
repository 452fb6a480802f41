/* msvc_app.c: calls each of the four routines once with a worked result (the rows of
 * tests/package/consumer/app.c, copied from tools/host/worked_results.h: tenths, tenths_300,
 * mixture_500, four_outputs) and compares the bits. No C runtime: the process's exit status is
 * 0 when all agree, else one bit per routine that disagrees (1 molar mass, 2 viscosity,
 * 4 enthalpy, 8 inverse loading, 16 ISTAT). */
#include "vk38if.h"

int _fltused = 0; /* what the C runtime defines for a program that uses floating point */

static uint64_t bits(double x) {
  union {
    double d;
    uint64_t u;
  } v;
  v.d = x;
  return v.u;
}

int app_entry(void) {
  const int64_t none = 0;
  int64_t istat = 0;
  int failed = 0;

  const double xin[6] = {300.0, 0.0, 0.1, 0.2, 0.3, 0.4};
  const int64_t nc[1] = {4};
  const int64_t ip_z[1] = {3};
  const int64_t ip_tz[3] = {1, 2, 3};
  const int64_t ip_out[1] = {1};
  double y = 0.0;
  VK38IF_PUAVMOLW(xin, nc, &y, &none, ip_z, ip_out, &istat);
  if (bits(y) != bits(29.2075)) failed |= 1;
  VK38IF_PUGVISC(xin, nc, &y, &none, ip_tz, ip_out, &istat);
  if (bits(y) != bits(0.0001778662482184425)) failed |= 2;

  const double flue[6] = {500.0, 0.0, 0.12, 0.10, 0.75, 0.03};
  VK38IF_PUGENTHM(flue, nc, &y, &none, ip_tz, ip_out, &istat);
  if (bits(y) != bits(7.2676133935374985)) failed |= 4;

  const double load[10] = {0, 0, 1, 1, 1, 0, 3, 1, 4, 2};
  const int64_t iin[2] = {0, 2};
  const int64_t nout = 4;
  const int64_t ip_load[5] = {1, 2, 3, 7, 1};
  double out[4] = {0, 0, 0, 0};
  VK38IF_PUGISOW(load, iin, out, &nout, ip_load, ip_out, &istat, 0, 0, 0, 0);
  const double want[4] = {2.0, 0.5, 9999999866.485682, 0.0};
  for (int k = 0; k < 4; ++k) {
    if (bits(out[k]) != bits(want[k])) failed |= 8;
  }
  if (istat != 1) failed |= 16;
  return failed;
}
