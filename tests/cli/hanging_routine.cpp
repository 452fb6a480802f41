// hanging_routine.cpp: a test-only build of the library whose molar-mass routine does not
// return for the worked case tenths (z = 0.1 0.2 0.3 0.4) and is exact elsewhere: it loops for
// ever, or with VK38IF_END_THE_PROCESS ends the process at once with status 0 (_exit on
// Linux, ExitProcess on Windows), running nothing of the caller's. check, eval and sweep must
// name the routine and the case within their deadline, not wait for ever or end with it.
#include <cstdint>

#include "vk38if.h"

#if defined(VK38IF_END_THE_PROCESS) && defined(_WIN32)
#include <windows.h>
#elif defined(VK38IF_END_THE_PROCESS)
#include <unistd.h>
#endif

namespace {

#if !defined(VK38IF_END_THE_PROCESS)
// Volatile: a loop without side effects the compiler may assume to end.
volatile std::uint64_t g_spins = 0;
#endif

[[noreturn]] void do_not_return() {
#if defined(VK38IF_END_THE_PROCESS) && defined(_WIN32)
  ExitProcess(0);
#elif defined(VK38IF_END_THE_PROCESS)
  _exit(0);
#else
  for (;;) g_spins = g_spins + 1;
#endif
}

}  // namespace

#undef VK38IF_PUAVMOLW
extern "C" VK38IF_API void VK38IF_PUAVMOLW(const double *XIN, const int64_t *IIN, double *YOUT,
                                           const int64_t *NOUT, const int64_t *IPXIN,
                                           const int64_t *IPYOUT, int64_t *ISTAT) {
  const double *z = XIN + IPXIN[0] - 1;
  if (IIN[0] == 4 && z[0] == 0.1 && z[1] == 0.2 && z[2] == 0.3 && z[3] == 0.4) do_not_return();
  vk38if_exact_PUAVMOLW(XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT);
}
