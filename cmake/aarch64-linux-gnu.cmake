# Cross-build for 64-bit ARM Linux (aarch64) with Debian's GNU cross compilers; programs and
# tests run under qemu-user, which finds the ARM64 glibc and libstdc++ under the sysroot.
# Debian packages: g++-aarch64-linux-gnu, qemu-user (tools/packages.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VK38IF_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VK38IF_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${VK38IF_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${VK38IF_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu-aarch64 -L /usr/aarch64-linux-gnu, with LD_PRELOAD handed to the program (cmake/qemu-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu-run)
