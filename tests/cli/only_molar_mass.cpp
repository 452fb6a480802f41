// only_molar_mass.cpp: a test-only build of the library that exports the molar mass alone (the
// other routines are compiled under other names). eval molar-mass must work with it.
#include <cstdint>

#include "vk38if.h"

#undef VK38IF_PUAVMOLW
extern "C" VK38IF_API void VK38IF_PUAVMOLW(const double *XIN, const int64_t *IIN, double *YOUT,
                                           const int64_t *NOUT, const int64_t *IPXIN,
                                           const int64_t *IPYOUT, int64_t *ISTAT) {
  vk38if_exact_PUAVMOLW(XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT);
}
