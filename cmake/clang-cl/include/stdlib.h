// <stdlib.h> for the clang-cl cross-build: what clang's own <mm_malloc.h> (pulled in by the
// SSE2 intrinsics of the exact viscosity) names. Declarations only: the library calls none
// of them, so none is imported.
#pragma once
typedef __SIZE_TYPE__ size_t;
extern "C" void *malloc(size_t size);
extern "C" void free(void *block);
