// elf_memory.cpp: memset and memcpy inside the library, for the Linux builds other than x86-64
// (ARM64). There GCC zeroes and copies the exact build's limb arrays (exp10.cpp's accurate path)
// by calling them, where on x86-64 it writes the stores inline; defined here and hidden, those
// calls bind inside the library, which then imports nothing, as on x86-64. Built apart from the
// library's translation unit without builtins or loop-to-call rewriting (-fno-builtin
// -fno-tree-loop-distribute-patterns), so that the loops stay loops instead of calling
// themselves.
#include <stddef.h>

extern "C" {

__attribute__((visibility("hidden"))) void *memset(void *destination, int value, size_t count) {
  unsigned char *d = static_cast<unsigned char *>(destination);
  for (size_t i = 0; i < count; ++i) d[i] = static_cast<unsigned char>(value);
  return destination;
}

__attribute__((visibility("hidden"))) void *memcpy(void *destination, const void *source,
                                                   size_t count) {
  unsigned char *d = static_cast<unsigned char *>(destination);
  const unsigned char *s = static_cast<const unsigned char *>(source);
  for (size_t i = 0; i < count; ++i) d[i] = s[i];
  return destination;
}

}  // extern "C"
