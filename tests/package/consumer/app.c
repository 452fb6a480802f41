/* app.c: calls each of the four routines, linked through the installed library, once with a
 * worked result (copied from tools/host/worked_results.h: tenths, tenths_300, mixture_500,
 * four_outputs), and compares the bits; checks the header's version macros against
 * EXPECTED_VERSION, the version of the installed package ("MAJOR.MINOR.PATCH"). Exits 0 when
 * all agree. */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "vk38if.h"

static int failures = 0;

static void expect(const char *what, double got, double want) {
  if (memcmp(&got, &want, sizeof got) != 0) {
    printf("%s: got %a (%.17g), want %a (%.17g)\n", what, got, got, want, want);
    ++failures;
  }
}

int main(void) {
  const int64_t none = 0;
  int64_t istat = 0;

  /* T, an unused real input, then z(1..4): CO2, H2O, N2, O2. */
  const double xin[6] = {300.0, 0.0, 0.1, 0.2, 0.3, 0.4};
  const int64_t nc[1] = {4};
  const int64_t ip_z[1] = {3};
  const int64_t ip_tz[3] = {1, 2, 3};
  const int64_t ip_out[1] = {1};
  double y = 0.0;

  VK38IF_PUAVMOLW(xin, nc, &y, &none, ip_z, ip_out, &istat);
  expect("molar mass", y, 29.2075);
  VK38IF_PUGVISC(xin, nc, &y, &none, ip_tz, ip_out, &istat);
  expect("viscosity at 300 K", y, 0.0001778662482184425);

  const double flue[6] = {500.0, 0.0, 0.12, 0.10, 0.75, 0.03};
  VK38IF_PUGENTHM(flue, nc, &y, &none, ip_tz, ip_out, &istat);
  expect("enthalpy at 500 K", y, 7.2676133935374985);

  /* Loadings w(1..4) at position 3, parameters (a1, b1, a2, b2) at 7, leading dimension 2. */
  const double load[10] = {0, 0, 1, 1, 1, 0, 3, 1, 4, 2};
  const int64_t iin[2] = {0, 2};
  const int64_t nout = 4;
  const int64_t ip_load[5] = {1, 2, 3, 7, 1};
  double out[4] = {0, 0, 0, 0};
  VK38IF_PUGISOW(load, iin, out, &nout, ip_load, ip_out, &istat, NULL, NULL, NULL, NULL);
  const double want[4] = {2.0, 0.5, 9999999866.485682, 0.0};
  for (int k = 0; k < 4; ++k) {
    char what[32];
    snprintf(what, sizeof what, "inverse loading Y(%d)", k + 1);
    expect(what, out[k], want[k]);
  }
  if (istat != 1) {
    printf("ISTAT: got %" PRId64 ", want 1\n", istat);
    ++failures;
  }

  char version[32];
  snprintf(version, sizeof version, "%d.%d.%d", VK38IF_VERSION_MAJOR, VK38IF_VERSION_MINOR,
           VK38IF_VERSION_PATCH);
  if (strcmp(version, EXPECTED_VERSION) != 0 || strcmp(VK38IF_VERSION_STRING, EXPECTED_VERSION) != 0) {
    printf("vk38if.h: version %s, string \"%s\", the package is %s\n", version,
           VK38IF_VERSION_STRING, EXPECTED_VERSION);
    ++failures;
  }

  if (failures != 0) {
    printf("consumer: %d mismatches\n", failures);
    return 1;
  }
  printf("consumer: all four routines agree\n");
  return 0;
}
