# Vk38ifOptions.cmake: every option of the build, its default and what it needs. The parts
# that are built only when the project is the top-level build (not when a host project vendors
# it with add_subdirectory) default to PROJECT_IS_TOP_LEVEL.
#
#   option                     default          needs
#   VK38IF_BUILD_TESTS         top level        GoogleTest (Debian: googletest, libgtest-dev), python3
#   VK38IF_BUILD_EXAMPLES      top level        -
#   VK38IF_BUILD_BENCHMARKS    top level        Google Benchmark on Linux (libbenchmark-dev)
#   VK38IF_BUILD_TOOLS         top level        nlohmann/json (nlohmann-json3-dev)
#   VK38IF_BUILD_PYTHON        top level        python3-setuptools, python3-wheel, python3-build
#   VK38IF_PYTHON_EXTENSION    native Linux     VK38IF_BUILD_PYTHON; python3-dev (CPython >= 3.11;
#                                               the mingw-w64 x86-64 build makes the Windows
#                                               module anyway, for the wheel on request);
#                                               defined in python/CMakeLists.txt
#   VK38IF_INSTALL             top level        -
#   VK38IF_BUILD_OCTAVE        auto (top level) Octave's mkoctfile and octave-cli (octave,
#                                               liboctave-dev); native Linux builds, no sanitizer
#   VK38IF_POW10               crt              -
#   VK38IF_PORTABLE_LANES      OFF              VK38IF_POW10=exact; x86-64 (elsewhere always portable)
#   VK38IF_WERROR              OFF              -
#   VK38IF_NO_UNDEFINED        ON               OFF under a sanitizer
#   VK38IF_TEST_FORTRAN        ON               VK38IF_BUILD_TESTS; gfortran (and its mingw-w64 cross compiler)
#   VK38IF_TEST_CSHARP         ON               VK38IF_BUILD_TESTS; mcs and mono (mono-mcs, mono-runtime); native builds
#   VK38IF_BENCH_PEER          ON               VK38IF_BUILD_BENCHMARKS; gfortran (and its mingw-w64 cross compiler)
#   VK38IF_BUILD_FUZZERS       OFF              VK38IF_BUILD_TESTS; clang (the linux-fuzz preset)
#   VK38IF_FUZZ_SECONDS        60               VK38IF_BUILD_FUZZERS
#   VK38IF_TEST_CLANG_CL       OFF              VK38IF_BUILD_TESTS, the mingw-w64 cross-build;
#                                               clang-cl, lld-link, llvm-rc (the windows-clang-cl presets)
#   VK38IF_TEST_DLL_FILE       OFF              an MSVC-ABI cross-build whose DLL cannot run here
#                                               (the windows-arm64 presets); llvm-readobj
#   VK38IF_NATIVE_BUILD_DIR    empty            the ARM64 exact and WebAssembly builds' tests:
#                                               an x86-64 exact build tree (linux-exact)
#   VK38IF_GOOGLETEST_SOURCE_DIR /usr/src/googletest   cross-builds with VK38IF_BUILD_TESTS
#   VK38IF_PYTHON              found            VK38IF_BUILD_PYTHON; empty: the first python3 that
#                                               has setuptools, wheel and build (python/CMakeLists.txt)
# Programs that the tests find on PATH by themselves are no options: VK38IF_PYTHON3 (tests/cli),
# VK38IF_PKG_CONFIG (tests/package), VK38IF_MCS and VK38IF_MONO (tests/bindings), VK38IF_GNUPLOT
# (cmake/Vk38ifDocs.cmake).

# The parts of the build.
option(VK38IF_BUILD_TESTS "Build the test suite" ${PROJECT_IS_TOP_LEVEL})
option(VK38IF_BUILD_EXAMPLES "Build the example host" ${PROJECT_IS_TOP_LEVEL})
option(VK38IF_BUILD_BENCHMARKS "Build the benchmarks (target bench runs them)" ${PROJECT_IS_TOP_LEVEL})
option(VK38IF_BUILD_TOOLS "Build the vk38if command-line tool" ${PROJECT_IS_TOP_LEVEL})
option(VK38IF_BUILD_PYTHON "Build the Python wheel, target wheel (needs python3-setuptools, python3-wheel, python3-build)" ${PROJECT_IS_TOP_LEVEL})
option(VK38IF_INSTALL "Install rules, package files and CPack archives" ${PROJECT_IS_TOP_LEVEL})
# The Octave MEX functions (bindings/octave/): auto builds them where mkoctfile and octave-cli
# are found, on requires them (CI sets it through the environment, so that a machine without
# Octave fails instead of skipping them), off leaves them out, as it does by default when vk38if
# is vendored. They are native Linux builds only: the Windows builds are cross-built, and
# octave-cli lacks a sanitizer's runtime.
if(NOT PROJECT_IS_TOP_LEVEL)
  set(octave_default off)
elseif(DEFINED ENV{VK38IF_BUILD_OCTAVE})
  set(octave_default $ENV{VK38IF_BUILD_OCTAVE})
else()
  set(octave_default auto)
endif()
set(VK38IF_BUILD_OCTAVE ${octave_default} CACHE STRING
    "The Octave MEX functions: auto (where mkoctfile is found), on (required), off")
set_property(CACHE VK38IF_BUILD_OCTAVE PROPERTY STRINGS auto on off)
if(NOT VK38IF_BUILD_OCTAVE MATCHES "^(auto|on|off)$")
  message(FATAL_ERROR "VK38IF_BUILD_OCTAVE must be auto, on or off, not '${VK38IF_BUILD_OCTAVE}'")
endif()

# The viscosity's 10^e: crt, the C runtime's pow (each platform's own last bits), or exact, the
# library's own correctly rounded exp10 (the same bits everywhere, no C runtime import).
set(VK38IF_POW10 crt CACHE STRING "The viscosity's 10^e: crt (the C runtime's pow) or exact")
set_property(CACHE VK38IF_POW10 PROPERTY STRINGS crt exact)
if(NOT VK38IF_POW10 MATCHES "^(crt|exact)$")
  message(FATAL_ERROR "VK38IF_POW10 must be crt or exact, not '${VK38IF_POW10}'")
endif()
# The exact viscosity's powers on x86-64: two at a time on SSE2 lanes, or with ON the portable
# path that every other processor takes (one exp10 call per power): the same bits either way.
option(VK38IF_PORTABLE_LANES "Exact build: one exp10 call per power instead of the SSE2 lanes" OFF)
# How every artifact names its variant: the DLL's version resource (Comments), the archive names
# and the archive README.
if(VK38IF_POW10 STREQUAL "exact")
  set(VK38IF_VARIANT_TEXT "10^x: correctly rounded, the same bits on every OS")
else()
  set(VK38IF_VARIANT_TEXT "10^x: the C runtime's pow")
endif()

# How the libraries are compiled and linked (cmake/Vk38ifWarnings.cmake,
# cmake/Vk38ifLibraryOptions.cmake). Every symbol of a library resolved at link time; sanitizer
# builds turn this off: their runtime lives in the executable, and the instrumented library
# calls into it.
option(VK38IF_WERROR "Treat compiler warnings as errors" OFF)
option(VK38IF_NO_UNDEFINED "Link the libraries with -Wl,--no-undefined" ON)

# Parts of the tests and benchmarks.
option(VK38IF_TEST_FORTRAN "Build and run the Fortran interface tests (needs gfortran)" ON)
option(VK38IF_TEST_CSHARP "Build and run the C# binding's test under mono (needs mono-mcs, mono-runtime)" ON)
option(VK38IF_BENCH_PEER "Time a plain Fortran peer of the routines beside the library (needs gfortran)" ON)
option(VK38IF_BUILD_FUZZERS "Build the libFuzzer target and its bounded run (clang)" OFF)
option(VK38IF_TEST_CLANG_CL "Build the library with clang-cl too, and test it with this build's programs" OFF)
option(VK38IF_TEST_DLL_FILE "Check the DLL from its file alone (a build whose DLL cannot run here)" OFF)
# The ARM64 exact and WebAssembly builds compare their library's digests of random frames with
# those of the x86-64 exact build in this tree (the linux-arm64-exact and wasm-exact presets set
# it to build/linux-exact).
set(VK38IF_NATIVE_BUILD_DIR "" CACHE PATH
    "An x86-64 exact build tree whose random_frames_digest the ARM64 exact and WebAssembly builds' tests run")
set(VK38IF_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz test (fuzz_frames, fuzz_frames_exact) fuzzes, in seconds")

# Where the tools and sources that the build needs are found.
set(VK38IF_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources for cross-builds")
set(VK38IF_PYTHON "" CACHE FILEPATH
    "Python 3 with setuptools, wheel and build: builds the wheel, runs the binding's tests (empty: found)")
