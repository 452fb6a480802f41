// <math.h> for the clang-cl cross-build: empty, as <cmath> here.
#pragma once
