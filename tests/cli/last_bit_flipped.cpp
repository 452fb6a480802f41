// last_bit_flipped.cpp: a test-only build of the library in which one routine's first output
// has its last bit flipped. The exact routine is compiled under another name (a definition
// VK38IF_<NAME>=vk38if_exact_<NAME>, set by CMake), and the exported name wraps it. check must
// fail against this library and name the case.
#include <cstdint>
#include <cstring>

#include "vk38if.h"

namespace {

// VK38IF_FLIP_SIGN flips the sign bit instead: a result as far off as a double can be, whose
// distance in ulp is beyond what a JSON number holds exactly.
#if defined(VK38IF_FLIP_SIGN)
constexpr std::uint64_t kFlipped = std::uint64_t{1} << 63;
#else
constexpr std::uint64_t kFlipped = 1;
#endif

void flip_last_bit(double *y) {
  std::uint64_t u;
  std::memcpy(&u, y, sizeof u);
  u ^= kFlipped;
  std::memcpy(y, &u, sizeof u);
}

}  // namespace

#define VK38IF_FLIPPED_ROUTINE7(NAME, EXACT)                                               \
  extern "C" VK38IF_API void NAME(const double *XIN, const int64_t *IIN, double *YOUT,     \
                                  const int64_t *NOUT, const int64_t *IPXIN,               \
                                  const int64_t *IPYOUT, int64_t *ISTAT) {                 \
    EXACT(XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT);                                     \
    flip_last_bit(&YOUT[IPYOUT[0] - 1]);                                                   \
  }

#if defined(VK38IF_FLIP_PUAVMOLW)
#undef VK38IF_PUAVMOLW
VK38IF_FLIPPED_ROUTINE7(VK38IF_PUAVMOLW, vk38if_exact_PUAVMOLW)
#elif defined(VK38IF_FLIP_PUGENTHM)
#undef VK38IF_PUGENTHM
VK38IF_FLIPPED_ROUTINE7(VK38IF_PUGENTHM, vk38if_exact_PUGENTHM)
#elif defined(VK38IF_FLIP_PUGVISC)
#undef VK38IF_PUGVISC
VK38IF_FLIPPED_ROUTINE7(VK38IF_PUGVISC, vk38if_exact_PUGVISC)
#elif defined(VK38IF_FLIP_PUGISOW)
#undef VK38IF_PUGISOW
extern "C" VK38IF_API void VK38IF_PUGISOW(const double *XIN, const int64_t *IIN, double *YOUT,
                                          const int64_t *NOUT, const int64_t *IPXIN,
                                          const int64_t *IPYOUT, int64_t *ISTAT, const void *A8,
                                          const void *A9, const void *A10, const void *A11) {
  vk38if_exact_PUGISOW(XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT, A8, A9, A10, A11);
  if (*NOUT >= 1) flip_last_bit(&YOUT[IPYOUT[0] - 1]);
}
#else
#error "define VK38IF_FLIP_<routine>"
#endif
