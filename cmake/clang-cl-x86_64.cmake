# Cross-build of the library alone for 64-bit Windows and the MSVC ABI (x86_64-pc-windows-msvc),
# with Debian's clang-cl, lld-link and llvm-rc. There are no MSVC or Windows SDK headers or
# libraries here, and the library needs none: cmake/clang-cl/include stands in for the six
# standard headers it reaches, the four it includes (<cstdint>, <cfloat>, <cmath>, <math.h>)
# and the <stdlib.h> and <malloc.h> that clang's SSE2 intrinsics include. The version
# resource's <winver.h> comes from mingw-w64, and pow's import library is made from a .def.
# Tests, tools and benchmarks are not built with it: the mingw-w64 ones load this DLL
# (tests/clang_cl).
# Debian packages: clang-tools-14 (clang-cl), lld (lld-link), llvm (llvm-rc, llvm-dlltool) and
# mingw-w64 (dlltool, winver.h): tools/packages.txt.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT DEFINED VK38IF_CLANG_CL_TARGET)  # cmake/clang-cl-aarch64.cmake sets these for ARM64
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
  set(VK38IF_CLANG_CL_TARGET x86_64-pc-windows-msvc)
  # The machine of the import libraries: llvm-dlltool -m, lib.exe /machine:.
  set(VK38IF_DLLTOOL_MACHINE i386:x86-64)
  set(VK38IF_LIB_MACHINE x64)
  set(VK38IF_EXPORT_DLLTOOL_NAME x86_64-w64-mingw32-dlltool)
endif()

find_program(VK38IF_CLANG_CL NAMES clang-cl clang-cl-14 HINTS /usr/lib/llvm-14/bin REQUIRED)
find_program(VK38IF_LLD_LINK NAMES lld-link lld-link-14 HINTS /usr/lib/llvm-14/bin REQUIRED)
find_program(VK38IF_LLVM_RC NAMES llvm-rc llvm-rc-14 HINTS /usr/lib/llvm-14/bin REQUIRED)
find_program(VK38IF_LLVM_LIB NAMES llvm-lib llvm-lib-14 HINTS /usr/lib/llvm-14/bin REQUIRED)
find_program(VK38IF_LLVM_MT NAMES llvm-mt llvm-mt-14 HINTS /usr/lib/llvm-14/bin)
# The import libraries (pow's, and the DLL's own vk38if.lib) from .def files.
find_program(VK38IF_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 HINTS /usr/lib/llvm-14/bin REQUIRED)
# lld-link 14 writes an export directory with ordinal base 0 (slot 0 empty) from a .def; GNU
# dlltool's export object gives the ordinal base 1 of vk38if.def, as link.exe and GNU ld do.
# There is no GNU dlltool for ARM64 in Debian: that build writes its export directory itself
# (VK38IF_EXPORT_DLLTOOL_NAME empty; src/CMakeLists.txt).
if(VK38IF_EXPORT_DLLTOOL_NAME)
  find_program(VK38IF_EXPORT_DLLTOOL NAMES ${VK38IF_EXPORT_DLLTOOL_NAME} REQUIRED)
  # The assembler that dlltool runs for it, through cmake/dlltool-assembler.cmake, which writes
  # 0 for the export directory's time stamp.
  find_program(VK38IF_EXPORT_ASSEMBLER NAMES x86_64-w64-mingw32-as REQUIRED)
endif()

set(CMAKE_C_COMPILER ${VK38IF_CLANG_CL})
set(CMAKE_CXX_COMPILER ${VK38IF_CLANG_CL})
set(CMAKE_C_COMPILER_TARGET ${VK38IF_CLANG_CL_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${VK38IF_CLANG_CL_TARGET})
set(CMAKE_LINKER ${VK38IF_LLD_LINK})
set(CMAKE_AR ${VK38IF_LLVM_LIB})
set(CMAKE_RC_COMPILER ${VK38IF_LLVM_RC})
if(VK38IF_LLVM_MT)
  set(CMAKE_MT ${VK38IF_LLVM_MT})
endif()

# No system include path (/X): the standard headers the library uses, and nothing else.
set(CMAKE_C_FLAGS_INIT "/X -imsvc ${CMAKE_CURRENT_LIST_DIR}/clang-cl/include")
set(CMAKE_CXX_FLAGS_INIT "/X -imsvc ${CMAKE_CURRENT_LIST_DIR}/clang-cl/include")
set(CMAKE_RC_FLAGS_INIT "/I /usr/x86_64-w64-mingw32/include ${VK38IF_RC_FLAGS}")
# No kernel32.lib and the like to link: the DLL imports pow alone.
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "")
# The compiler checks cannot link a program without the C runtime's libraries.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
