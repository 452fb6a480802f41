// pow_import.h: the C runtime's pow, imported as the library imports it, as crt_pow(x, y).
// Included by the one source that calls it and by the benchmark's pow floor, so that both time
// the same function.
#ifndef VK38IF_PROPS_POW_IMPORT_H
#define VK38IF_PROPS_POW_IMPORT_H

// The standard declarations first: a plain declaration of pow after the dllimport one, from a
// header included later, would silently drop the import.
#include <cmath>
#include <math.h>

#if defined(_WIN32)
// The C runtime DLL's pow, bound through its import entry (__imp_pow). mingw-w64's static
// libmingwex pow computes in x87 long double under the host's precision control, and at the
// Windows default of 53 bits (control word 0x27F) it is off by up to 42 units in the last place.
extern "C" __declspec(dllimport) double pow(double, double);
#define VK38IF_CRT_POW pow
#elif defined(__GLIBC__) && defined(__x86_64__)
// glibc x86-64: pow's core without its error-handling wrapper, __pow_finite@GLIBC_2.15. It
// returns pow's bits and raises pow's floating-point flags; it sets no errno on overflow or
// underflow, which the library never reads. pow@GLIBC_2.2.5, the version a library must bind to
// load before glibc 2.29, spends 20 of its 125 instructions a call in that wrapper; glibc 2.15
// and later have __pow_finite, so the library still loads on 2.17. The call is written as pow
// and only the symbol is renamed: the compiler knows pow touches no memory but errno, and a
// function it does not know would change how it allocates registers around the calls, and with
// that which NaN a product of two NaNs returns.
__asm__(".symver pow,__pow_finite@GLIBC_2.15");
#define VK38IF_CRT_POW pow
#elif defined(__GLIBC__) && defined(__aarch64__)
// glibc's first pow on ARM64 (GLIBC_2.17, its first ARM64 release), so that the library loads
// on glibc releases before 2.29, which added pow@GLIBC_2.29: the same computation, behind the
// older error-handling wrapper.
__asm__(".symver pow,pow@GLIBC_2.17");
#define VK38IF_CRT_POW pow
#else
#define VK38IF_CRT_POW pow
#endif

namespace vk38if::props {

// x^y from the C runtime, through the binding above.
inline double crt_pow(double x, double y) { return VK38IF_CRT_POW(x, y); }

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_POW_IMPORT_H
