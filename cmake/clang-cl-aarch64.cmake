# Cross-build of the library alone for Windows on ARM64 and the MSVC ABI
# (aarch64-pc-windows-msvc), with the same Debian clang-cl, lld-link and llvm-rc as the x64 build
# (cmake/clang-cl-x86_64.cmake, which this sets up). The exact viscosity takes the portable path
# (there is no SSE2), and the DLL is not run here: tests/clang_cl checks its headers, exports and
# imports statically, and the same sources give the ARM64 Linux bits, which run under qemu.
set(CMAKE_SYSTEM_PROCESSOR ARM64)
set(VK38IF_CLANG_CL_TARGET aarch64-pc-windows-msvc)
set(VK38IF_DLLTOOL_MACHINE arm64)
set(VK38IF_LIB_MACHINE arm64)
set(VK38IF_EXPORT_DLLTOOL_NAME "")
# mingw-w64's vadefs.h, which <winver.h> includes, knows no ARM64 MSVC target and stops the
# resource's preprocessing; the resource uses nothing of it (it is the same for every machine).
set(VK38IF_RC_FLAGS "/D_INC_VADEFS")
include(${CMAKE_CURRENT_LIST_DIR}/clang-cl-x86_64.cmake)
