// msvc_support.cpp: what MSVC-ABI compilers (cl.exe, clang-cl) expect from the C runtime, which
// the DLL does not link. _fltused marks a module that uses floating point; memset and memcpy
// are what the compilers call for zeroing and copying arrays of the exact build's 10^x. Built
// apart from the library's translation unit, without builtins (clang-cl: -fno-builtin; cl.exe:
// #pragma function), so that the loops below stay loops instead of becoming calls to themselves.
// It also holds the one absolute address of the MSVC-ABI DLL (below).
#if defined(_MSC_VER)

#include <stddef.h>

extern "C" {

int _fltused = 0;

#if !defined(__clang__)
#pragma function(memset, memcpy)  // cl.exe: real functions, not its intrinsics
#endif

void *memset(void *destination, int value, size_t count) {
  unsigned char *d = static_cast<unsigned char *>(destination);
  for (size_t i = 0; i < count; ++i) d[i] = static_cast<unsigned char>(value);
  return destination;
}

void *memcpy(void *destination, const void *source, size_t count) {
  unsigned char *d = static_cast<unsigned char *>(destination);
  const unsigned char *s = static_cast<const unsigned char *>(source);
  for (size_t i = 0; i < count; ++i) d[i] = s[i];
  return destination;
}

// The MSVC-ABI linkers write a base relocation directory only for the absolute addresses an
// image holds, and the routines hold none: with the directory empty, Windows keeps the DLL at
// its preferred base whatever /DYNAMICBASE says. This one address, which the loader fixes up on
// every load, gives the directory its block. (GNU ld takes a block of padding instead, which
// lld-link leaves out of the directory: base_relocation_block.cpp.)
extern const void *const vk38if_relocated_address;
const void *const vk38if_relocated_address = &vk38if_relocated_address;

}  // extern "C"

#pragma comment(linker, "/include:vk38if_relocated_address")

#endif
