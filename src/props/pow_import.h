// pow_import.h: the C runtime's pow, imported as the library imports it. Included by the one
// source that calls it and by the benchmark's pow floor, so that both time the same function.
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
#else
#if defined(__GLIBC__) && defined(__x86_64__)
// glibc's first pow on x86-64 (version GLIBC_2.2.5), so that the library loads on glibc
// releases before 2.29, which added pow@GLIBC_2.29. Both are the same computation and return
// the same bits; the old one sits behind the older error-handling wrapper.
__asm__(".symver pow,pow@GLIBC_2.2.5");
#elif defined(__GLIBC__) && defined(__aarch64__)
// glibc's first pow on ARM64 (GLIBC_2.17, its first ARM64 release), for the same reason: the
// same computation as pow@GLIBC_2.29, behind the older error-handling wrapper.
__asm__(".symver pow,pow@GLIBC_2.17");
#endif
#endif

#endif  // VK38IF_PROPS_POW_IMPORT_H
