// <malloc.h> for the clang-cl cross-build: the aligned allocation clang's own <mm_malloc.h>
// names. Declarations only, never called, never imported.
#pragma once
#include <stdlib.h>
extern "C" void *_aligned_malloc(size_t size, size_t alignment);
extern "C" void _aligned_free(void *block);
