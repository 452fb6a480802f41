// <stdlib.h> for the clang-cl cross-build: only what clang's <mm_malloc.h> needs (size_t). The
// SSE2 intrinsics of src/props/exp10_lanes.h pull that header in; the library allocates nothing.
#pragma once
#include <stddef.h>
