# Cross-build for 64-bit Windows with Debian's mingw-w64; tests run under wine64.
# The -posix compilers give the tests std::thread and std::mutex (GoogleTest needs them); every
# program and the DLL link their GCC runtime statically, so nothing needs libwinpthread-1.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VK38IF_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VK38IF_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VK38IF_MINGW_PREFIX}-g++-posix)
set(CMAKE_Fortran_COMPILER ${VK38IF_MINGW_PREFIX}-gfortran-posix)
set(CMAKE_RC_COMPILER ${VK38IF_MINGW_PREFIX}-windres)
# LLVM's strip for the install, the archives and the wheel: binutils' strip writes every PE
# section named .rsrc writable (and stamps the time), so the read-only resources of the DLLs
# (cmake/Vk38ifLibraryOptions.cmake) would not survive it.
find_program(CMAKE_STRIP NAMES llvm-strip llvm-strip-14 HINTS /usr/lib/llvm-14/bin REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${VK38IF_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
