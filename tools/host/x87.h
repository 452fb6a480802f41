// x87.h: reads and sets the x87 control word, and MXCSR, the SSE control and status register
// (x86-64, GCC or clang). A DLL runs under its host's control word: 64-bit Windows starts
// programs at 0x27F (53-bit precision), Wine's main thread at 0x37F.
// On ARM64 their counterpart is FPCR (rounding mode, flush-to-zero) with FPSR (the sticky
// flags); there is no x87 there, so its control word reads as the extended one and setting it
// does nothing.
#ifndef VK38IF_TOOLS_X87_H
#define VK38IF_TOOLS_X87_H

#include <cstdint>
#if defined(__x86_64__)
#include <xmmintrin.h>
#elif !defined(__aarch64__)
#error "x87.h knows the floating-point control registers of x86-64 and ARM64 only"
#endif

namespace vk38if::host {

inline constexpr std::uint16_t kX87Windows = 0x27F;  // 53-bit precision, the Windows x64 default
inline constexpr std::uint16_t kX87Extended = 0x37F; // 64-bit precision, glibc's and Wine's

#if defined(__x86_64__)
#define VK38IF_HAS_X87 1
inline constexpr bool kHasX87 = true;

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
#else
#define VK38IF_HAS_X87 0
inline constexpr bool kHasX87 = false;

inline std::uint16_t x87_control_word() { return kX87Extended; }
inline void set_x87_control_word(std::uint16_t) {}

// FPCR: bits 8-12 and 15 enable traps, 19 FZ16, 22-23 the rounding mode (0 nearest, 1 upward,
// 2 downward, 3 toward zero), 24 FZ (flush-to-zero), 25 DN (default NaN). 0 is Linux's default.
// FPSR: bits 0-4 are the sticky flags (invalid, division by zero, overflow, underflow,
// inexact), 7 the input-denormal flag.
inline constexpr std::uint64_t kFpcrDefault = 0;
inline constexpr std::uint64_t kFpsrFlags = 0x9F;

inline std::uint64_t fpcr() {
  std::uint64_t value;
  __asm__ volatile("mrs %0, fpcr" : "=r"(value));
  return value;
}
inline void set_fpcr(std::uint64_t value) { __asm__ volatile("msr fpcr, %0" : : "r"(value)); }
inline std::uint64_t fpsr() {
  std::uint64_t value;
  __asm__ volatile("mrs %0, fpsr" : "=r"(value));
  return value;
}
inline void set_fpsr(std::uint64_t value) { __asm__ volatile("msr fpsr, %0" : : "r"(value)); }
#endif

// The control words that the tests run at: the Windows default and the extended one where there
// is an x87, the stand-in's one elsewhere (the same run twice would prove nothing more).
#if VK38IF_HAS_X87
inline constexpr std::uint16_t kX87TestedWords[] = {kX87Windows, kX87Extended};
#else
inline constexpr std::uint16_t kX87TestedWords[] = {kX87Extended};
#endif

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
