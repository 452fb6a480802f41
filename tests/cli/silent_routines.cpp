// silent_routines.cpp: a test-only build of the library whose four routines report nothing
// true. With VK38IF_WRITE_NOTHING they return without writing an output or ISTAT; with
// VK38IF_STATUS_ZERO they compute as the exact routines do and then store 0 in ISTAT. eval and
// sweep must fail against either and print no value.
#include <cstdint>

#include "vk38if.h"

#undef VK38IF_PUAVMOLW
#undef VK38IF_PUGENTHM
#undef VK38IF_PUGISOW
#undef VK38IF_PUGVISC

namespace {
template <class... Arguments>
void ignore(const Arguments &...) {}
}  // namespace

#if defined(VK38IF_WRITE_NOTHING)
#define VK38IF_SILENT_BODY(EXACT, ...) ignore(__VA_ARGS__)
#elif defined(VK38IF_STATUS_ZERO)
#define VK38IF_SILENT_BODY(EXACT, ...) \
  EXACT(__VA_ARGS__);                  \
  *ISTAT = 0
#else
#error "define VK38IF_WRITE_NOTHING or VK38IF_STATUS_ZERO"
#endif

#define VK38IF_SILENT_ROUTINE7(NAME, EXACT)                                                \
  extern "C" VK38IF_API void NAME(const double *XIN, const int64_t *IIN, double *YOUT,     \
                                  const int64_t *NOUT, const int64_t *IPXIN,               \
                                  const int64_t *IPYOUT, int64_t *ISTAT) {                 \
    VK38IF_SILENT_BODY(EXACT, XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT);                 \
  }

VK38IF_SILENT_ROUTINE7(VK38IF_PUAVMOLW, vk38if_exact_PUAVMOLW)
VK38IF_SILENT_ROUTINE7(VK38IF_PUGENTHM, vk38if_exact_PUGENTHM)
VK38IF_SILENT_ROUTINE7(VK38IF_PUGVISC, vk38if_exact_PUGVISC)

extern "C" VK38IF_API void VK38IF_PUGISOW(const double *XIN, const int64_t *IIN, double *YOUT,
                                          const int64_t *NOUT, const int64_t *IPXIN,
                                          const int64_t *IPYOUT, int64_t *ISTAT, const void *A8,
                                          const void *A9, const void *A10, const void *A11) {
  VK38IF_SILENT_BODY(vk38if_exact_PUGISOW, XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT, A8, A9,
                     A10, A11);
}
