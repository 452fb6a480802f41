// crashing_routine.cpp: a test-only build of the library whose enthalpy routine writes through
// a null pointer at T = 400 K (the worked case mixture_400) and is exact elsewhere. check must
// report the routine and the case, not die silently.
#include <cstdint>

#include "vk38if.h"

#undef VK38IF_PUGENTHM
extern "C" VK38IF_API void VK38IF_PUGENTHM(const double *XIN, const int64_t *IIN, double *YOUT,
                                           const int64_t *NOUT, const int64_t *IPXIN,
                                           const int64_t *IPYOUT, int64_t *ISTAT) {
  if (XIN[IPXIN[0] - 1] == 400.0) {
    volatile double *nowhere = nullptr;
    *nowhere = 1.0;
  }
  vk38if_exact_PUGENTHM(XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT);
}
