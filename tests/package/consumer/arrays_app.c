/* arrays_app.c: the viscosity of equal quarters at three temperatures in one call of the
 * installed vk38if_arrays, with the routine of the installed vk38if, against one call of the
 * routine per state; and a NULL array refused with its status. Exits 0 when all agree. */
#include <stdio.h>
#include <string.h>

#include "vk38if_arrays.h"

int main(void) {
  const double t[3] = {300.0, 400.0, 500.0};
  const double z[4] = {0.25, 0.25, 0.25, 0.25};
  double many[3] = {0.0, 0.0, 0.0};
  int failures = 0;
  if (vk38if_viscosity_many(VK38IF_PUGVISC, 3, t, 1, z, 0, 4, many) != 0) ++failures;
  for (int k = 0; k < 3; ++k) {
    double xin[6] = {t[k], 0.0, 0.25, 0.25, 0.25, 0.25}, one = 0.0;
    const int64_t iin[1] = {4}, ipxin[3] = {1, 2, 3}, ipyout[1] = {1}, nout = 1;
    int64_t istat = 0;
    VK38IF_PUGVISC(xin, iin, &one, &nout, ipxin, ipyout, &istat);
    if (memcmp(&one, &many[k], sizeof one) != 0) {
      printf("T = %g: one call %a, the array call %a\n", t[k], one, many[k]);
      ++failures;
    }
  }
  if (vk38if_viscosity_many(VK38IF_PUGVISC, 3, NULL, 1, z, 0, 4, many) !=
      VK38IF_ARRAYS_NULL_POINTER) {
    printf("a NULL T was not refused\n");
    ++failures;
  }
  if (failures != 0) return 1;
  printf("arrays consumer: agrees\n");
  return 0;
}
