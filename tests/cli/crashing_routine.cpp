// crashing_routine.cpp: a test-only build of the library whose enthalpy routine crashes at
// T = 400 K (the worked case mixture_400) and is exact elsewhere: it writes through a null
// pointer, or with VK38IF_OVERFLOW_THE_STACK recurses until the stack is used up. check must
// report the routine, the case and the kind of fault, not die silently.
#include <cstdint>

#include "vk38if.h"

namespace {

#if defined(VK38IF_OVERFLOW_THE_STACK)
// Never set: it only keeps the compiler from proving that the recursion has no end.
volatile bool g_stop = false;

// Each call keeps a block of its own (under a page: a larger frame needs the C runtime's stack
// probe) and reads it after the next call returns, so the recursion can neither be removed nor
// turned into a loop.
__attribute__((noinline)) double deeper(double x) {
  volatile char block[1024];
  block[0] = 1;
  if (g_stop) return x;
  return deeper(x + 1.0) + block[0];
}
#endif

void crash(double t) {
#if defined(VK38IF_OVERFLOW_THE_STACK)
  (void)deeper(t);
#else
  (void)t;
  volatile double *nowhere = nullptr;
  *nowhere = 1.0;
#endif
}

}  // namespace

#undef VK38IF_PUGENTHM
extern "C" VK38IF_API void VK38IF_PUGENTHM(const double *XIN, const int64_t *IIN, double *YOUT,
                                           const int64_t *NOUT, const int64_t *IPXIN,
                                           const int64_t *IPYOUT, int64_t *ISTAT) {
  if (XIN[IPXIN[0] - 1] == 400.0) crash(XIN[IPXIN[0] - 1]);
  vk38if_exact_PUGENTHM(XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT);
}
