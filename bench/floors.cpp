// floors.cpp: the benchmark's frame floors. Each has one of the two argument frames of the
// vk38if routines, is exported and called the same way, and does the least any routine does:
// it resolves one real input and the output position and stores one output. A routine's cost
// beyond its floor is the cost of its own arithmetic.
#include <cstdint>

#if defined(_WIN32)
#define VK38IF_FLOOR_API __declspec(dllexport)
#else
#define VK38IF_FLOOR_API __attribute__((visibility("default")))
#endif

extern "C" {

// Seven argument positions: YOUT(IPYOUT(1)) = XIN(IPXIN(1)).
VK38IF_FLOOR_API void vk38if_frame_floor7(const double *XIN, const std::int64_t * /*IIN*/,
                                          double *YOUT, const std::int64_t * /*NOUT*/,
                                          const std::int64_t *IPXIN, const std::int64_t *IPYOUT,
                                          std::int64_t * /*ISTAT*/) {
  YOUT[IPYOUT[0] - 1] = XIN[IPXIN[0] - 1];
}

// Eleven argument positions: YOUT(IPYOUT(1)) = XIN(IPXIN(3)), the first loading that the
// inverse-loading routine reads.
VK38IF_FLOOR_API void vk38if_frame_floor11(const double *XIN, const std::int64_t * /*IIN*/,
                                           double *YOUT, const std::int64_t * /*NOUT*/,
                                           const std::int64_t *IPXIN, const std::int64_t *IPYOUT,
                                           std::int64_t * /*ISTAT*/, const void * /*ARG8*/,
                                           const void * /*ARG9*/, const void * /*ARG10*/,
                                           const void * /*ARG11*/) {
  YOUT[IPYOUT[0] - 1] = XIN[IPXIN[2] - 1];
}

}  // extern "C"
