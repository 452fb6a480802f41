// x87.h: reads and sets the x87 control word, and MXCSR, the SSE control and status register
// (x86-64, GCC or clang). A DLL runs under its host's control word: 64-bit Windows starts
// programs at 0x27F (53-bit precision), Wine's main thread at 0x37F.
#ifndef VK38IF_TOOLS_X87_H
#define VK38IF_TOOLS_X87_H

#include <cstdint>
#include <xmmintrin.h>

namespace vk38if::host {

inline constexpr std::uint16_t kX87Windows = 0x27F;  // 53-bit precision, the Windows x64 default
inline constexpr std::uint16_t kX87Extended = 0x37F; // 64-bit precision, glibc's and Wine's

inline std::uint16_t x87_control_word() {
  std::uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void set_x87_control_word(std::uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

// MXCSR: bits 0-5 are the sticky exception flags, 6 DAZ, 7-12 the exception masks, 13-14 the
// rounding control, 15 FTZ. 0x1F80 (all masked, round to nearest) is every platform's default.
inline constexpr std::uint32_t kMxcsrDefault = 0x1F80;
inline constexpr std::uint32_t kMxcsrFlags = 0x3F;

inline std::uint32_t mxcsr() { return _mm_getcsr(); }
inline void set_mxcsr(std::uint32_t value) { _mm_setcsr(value); }

// Sets the control word for a scope and restores the previous one after it.
class X87ControlWordScope {
 public:
  explicit X87ControlWordScope(std::uint16_t cw) : saved_(x87_control_word()) {
    set_x87_control_word(cw);
  }
  X87ControlWordScope(const X87ControlWordScope &) = delete;
  X87ControlWordScope &operator=(const X87ControlWordScope &) = delete;
  ~X87ControlWordScope() { set_x87_control_word(saved_); }

 private:
  std::uint16_t saved_;
};

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_X87_H
