/* states_through_c: the states that random_states_test.m wrote, each through its routine in
 * one call of its own from C, with the frame laid out as a host lays it out (not through the
 * array library that the MEX functions call).
 *
 * Usage: states_through_c STATES RESULTS
 * STATES is a file of records of 11 64-bit words in this machine's byte order: the routine
 * (1 molar mass, 2 enthalpy, 3 viscosity, 4 inverse loading), the count (NC, or NOUT), T, four
 * mole fractions or loadings, a1 b1 a2 b2. RESULTS gets 4 doubles a record: YOUT(1..4) after
 * the call, each element the call does not write left as 0x7FF4DEAD00000000. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "vk38if.h"

enum { kWords = 11 };

static double from_word(uint64_t word) {
  double x;
  memcpy(&x, &word, sizeof x);
  return x;
}

int main(int argc, char **argv) {
  FILE *in, *out;
  uint64_t record[kWords];
  long long records = 0;
  if (argc != 3) {
    fprintf(stderr, "usage: states_through_c STATES RESULTS\n");
    return 2;
  }
  in = fopen(argv[1], "rb");
  out = fopen(argv[2], "wb");
  if (!in || !out) {
    fprintf(stderr, "states_through_c: cannot open %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  while (fread(record, sizeof record[0], kWords, in) == kWords) {
    const int64_t routine = (int64_t)record[0];
    const int64_t count = (int64_t)record[1];
    double yout[4];
    int64_t istat = 0;
    int k;
    for (k = 0; k < 4; ++k) yout[k] = from_word(0x7FF4DEAD00000000u);
    if (routine == 4) {
      /* XIN: two unread inputs, w(1..4), P with leading dimension 2, an unread input. */
      double xin[11];
      const int64_t iin[3] = {0, 2, 0}, ipxin[5] = {1, 2, 3, 7, 11}, ipyout[1] = {1};
      xin[0] = xin[1] = xin[10] = 0.0;
      for (k = 0; k < 8; ++k) xin[2 + k] = from_word(record[3 + k]);
      VK38IF_PUGISOW(xin, iin, yout, &count, ipxin, ipyout, &istat, NULL, NULL, NULL, NULL);
    } else {
      /* XIN: T, an unread input, z(1..4). */
      double xin[6];
      const int64_t iin[1] = {count}, ipyout[1] = {1}, nout = 1;
      const int64_t mixture_ipxin[3] = {1, 2, 3}, molar_mass_ipxin[1] = {3};
      xin[0] = from_word(record[2]);
      xin[1] = 0.0;
      for (k = 0; k < 4; ++k) xin[2 + k] = from_word(record[3 + k]);
      if (routine == 1) {
        VK38IF_PUAVMOLW(xin, iin, yout, &nout, molar_mass_ipxin, ipyout, &istat);
      } else if (routine == 2) {
        VK38IF_PUGENTHM(xin, iin, yout, &nout, mixture_ipxin, ipyout, &istat);
      } else if (routine == 3) {
        VK38IF_PUGVISC(xin, iin, yout, &nout, mixture_ipxin, ipyout, &istat);
      } else {
        fprintf(stderr, "states_through_c: record %lld names routine %lld\n", records,
                (long long)routine);
        return 1;
      }
    }
    if (istat != 1) {
      fprintf(stderr, "states_through_c: record %lld: ISTAT %lld\n", records, (long long)istat);
      return 1;
    }
    if (fwrite(yout, sizeof yout[0], 4, out) != 4) {
      fprintf(stderr, "states_through_c: cannot write %s\n", argv[2]);
      return 1;
    }
    ++records;
  }
  if (ferror(in) || fclose(out) != 0) {
    fprintf(stderr, "states_through_c: cannot read %s or write %s\n", argv[1], argv[2]);
    return 1;
  }
  fclose(in);
  printf("states_through_c: %lld states\n", records);
  return 0;
}
