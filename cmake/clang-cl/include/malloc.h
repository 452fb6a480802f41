// <malloc.h> for the clang-cl cross-build: names _mm_malloc, so that clang's <mm_malloc.h>
// (pulled in by the SSE2 intrinsics) defines no allocating functions. The library allocates
// nothing, and a call to _mm_malloc stays a compile error.
#pragma once
#define _mm_malloc _mm_malloc
