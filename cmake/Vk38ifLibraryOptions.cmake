# Build settings shared by the vk38if library and the benchmark's floor library, so that the
# floors are compiled and linked exactly as the routines they are measured against.

# The machine of the Windows import libraries made from .def files, for llvm-dlltool (-m) and
# lib.exe (/machine:): x64 unless the toolchain file says otherwise (cmake/clang-cl-aarch64.cmake).
if(NOT DEFINED VK38IF_DLLTOOL_MACHINE)
  set(VK38IF_DLLTOOL_MACHINE i386:x86-64)
endif()
if(NOT DEFINED VK38IF_LIB_MACHINE)
  set(VK38IF_LIB_MACHINE x64)
endif()

# vk38if_exact_floating_point(target): no contraction into FMA and no fast-math, whatever the
# user's flags say. Target options come after CMAKE_CXX_FLAGS on the command line, so these win.
# MSVC-ABI compilers: precise floating point, and for clang-cl its contraction off as well
# (cl.exe contracts only under /fp:contract or /fp:fast).
function(vk38if_exact_floating_point target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /fp:precise
                                             $<$<CXX_COMPILER_ID:Clang>:/clang:-ffp-contract=off>)
  else()
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
  endif()
endfunction()

# vk38if_host_library(target): a shared library that a host loads by file name. Exact floating
# point, no C++ runtime feature, every symbol hidden unless exported by name, full RELRO and
# no executable stack; ASLR with 64-bit addresses and no-execute data stated on Windows rather
# than left to the linker's defaults, which older binutils do not set.
# Loading it runs nothing: no C runtime start-up code is linked in. The Windows DLL has an
# entry point of its own that only answers TRUE (src/frame/dll_entry.cpp, added to the target's
# sources here, after those it has) and links no library but msvcrt's import library, for pow,
# so that it imports nothing else; the Linux library has no _init, _fini, constructors or init
# and fini arrays.
# Two builds from different directories give the same bytes: no timestamp in the PE headers
# or the export table, and no build directory in the objects.
# WITH_START_UP_CODE (test-only builds): the C runtime's usual start-up code instead, with its
# DllMain or constructors, and the runtime's own libraries.
# MSVC-ABI compilers (cl.exe, clang-cl): vk38if_msvc_host_library below.
function(vk38if_host_library target)
  cmake_parse_arguments(ARG "WITH_START_UP_CODE" "" "" ${ARGN})
  target_compile_features(${target} PRIVATE cxx_std_17)
  vk38if_exact_floating_point(${target})
  if(MSVC)
    vk38if_msvc_host_library(${target})
    return()
  endif()
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  # No auto-vectorisation: the routines work on a handful of scalars, and a 16-byte load of two
  # doubles that were stored one by one (the host's inputs, the per-component terms) waits for
  # both stores to retire, which costs more than the vector instruction saves.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-tree-vectorize>
                                           $<$<CXX_COMPILER_ID:Clang>:-fno-vectorize -fno-slp-vectorize>)
  # Paths in debug information and in __FILE__ relative to the trees; the binary tree comes
  # last because the compilers apply the last matching map, and it may lie inside the source.
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                                           -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/frame/dll_entry.cpp)
    # A base relocation directory with nothing to fix up, so that Windows may move the DLL.
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/frame/base_relocation_block.cpp)
    # The stack protector's guard and failure handler live in mingw-w64's runtime, which is
    # not linked; a routine that needed anything else from it fails to link instead.
    target_compile_options(${target} PRIVATE -fno-stack-protector)
    if(ARG_WITH_START_UP_CODE)
      target_link_options(${target} PRIVATE -static-libgcc)
    else()
      target_link_options(${target} PRIVATE -nostdlib -Wl,--entry=vk38if_dll_entry)
      target_link_libraries(${target} PRIVATE msvcrt)
    endif()
    target_link_options(${target} PRIVATE
      -Wl,--no-insert-timestamp -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
    # The version resource read-only: GNU ld (BFD) writes a section named .rsrc readable and
    # writable, whatever its input sections say, and no linker option changes that. LLVM's
    # objcopy sets the flags as given and stamps no time (the PE checksum becomes 0, which
    # Windows does not check for a DLL).
    find_program(VK38IF_LLVM_OBJCOPY NAMES llvm-objcopy llvm-objcopy-14
                 HINTS /usr/lib/llvm-14/bin REQUIRED)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${VK38IF_LLVM_OBJCOPY} --set-section-flags .rsrc=alloc,load,readonly,data
              $<TARGET_FILE:${target}>
      VERBATIM)
  else()
    if(NOT ARG_WITH_START_UP_CODE)
      target_link_options(${target} PRIVATE -nostartfiles)
    endif()
    target_link_options(${target} PRIVATE
      -Wl,--as-needed -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
    if(VK38IF_NO_UNDEFINED)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
endfunction()

# vk38if_msvc_host_library(target): the same guarantees with an MSVC-ABI toolchain. No C++
# exceptions or RTTI (/EHs-c- /GR-); no security cookie, whose value and check live in the C
# runtime (/GS-); no C runtime named in the objects (/Zl) nor linked (/NODEFAULTLIB), the entry
# point our own (src/frame/dll_entry.cpp); _fltused, memset and memcpy from
# src/frame/msvc_support.cpp; pow imported from msvcrt.dll through an import library made from
# src/frame/msvcrt_pow.def. ASLR with 64-bit addresses and no-execute data stated. Debug
# information in vk38if.pdb (/Z7 in the objects, /DEBUG at the link), with unreferenced code
# still removed (/OPT:REF /OPT:ICF). /guard:cf is left out: its tables are found through the
# load configuration directory, which the C runtime provides, and the DLL makes no indirect
# call of its own.
function(vk38if_msvc_host_library target)
  set(frame ${PROJECT_SOURCE_DIR}/src/frame)
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_compile_options(${target} PRIVATE /EHs-c- /GR- /GS- /Zl /Z7)
  target_compile_options(${target} PRIVATE
    $<$<CXX_COMPILER_ID:Clang>:/clang:-fno-vectorize /clang:-fno-slp-vectorize
      /clang:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>)
  # clang-cl records its command line in the objects' debug information, which the PDB keeps:
  # the compiler runs with the build folder's paths relative (cmake/build-relative-compile.cmake)
  # and its compilation folder ".", so that no path of this build folder is recorded.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE
      /clang:-fdebug-compilation-dir=. /clang:-fcoverage-compilation-dir=.)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-DBUILD_DIR=${PROJECT_BINARY_DIR};-P;${PROJECT_SOURCE_DIR}/cmake/build-relative-compile.cmake;--")
  endif()
  target_sources(${target} PRIVATE ${frame}/dll_entry.cpp ${frame}/msvc_support.cpp)
  set_source_files_properties(${frame}/msvc_support.cpp TARGET_DIRECTORY ${target} PROPERTIES
    SKIP_UNITY_BUILD_INCLUSION ON
    COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:Clang>:/clang:-fno-builtin>")

  set(pow_library ${CMAKE_CURRENT_BINARY_DIR}/msvcrt_pow.lib)
  if(NOT TARGET vk38if_msvcrt_pow)
    if(VK38IF_LLVM_DLLTOOL)
      set(make_library ${VK38IF_LLVM_DLLTOOL} -m ${VK38IF_DLLTOOL_MACHINE} -d ${frame}/msvcrt_pow.def
                       -l ${pow_library})
    else()
      set(make_library ${CMAKE_AR} /nologo /machine:${VK38IF_LIB_MACHINE} /def:${frame}/msvcrt_pow.def
                       /out:${pow_library})
    endif()
    add_custom_command(OUTPUT ${pow_library} COMMAND ${make_library}
      DEPENDS ${frame}/msvcrt_pow.def COMMENT "Import library for msvcrt.dll's pow" VERBATIM)
    add_custom_target(vk38if_msvcrt_pow DEPENDS ${pow_library})
  endif()
  add_dependencies(${target} vk38if_msvcrt_pow)
  target_link_libraries(${target} PRIVATE ${pow_library})
  target_link_options(${target} PRIVATE /NODEFAULTLIB /ENTRY:vk38if_dll_entry
    /DYNAMICBASE /HIGHENTROPYVA /NXCOMPAT /DEBUG /OPT:REF /OPT:ICF /INCREMENTAL:NO /MANIFEST:NO
    /PDBALTPATH:%_PDB% $<$<CXX_COMPILER_ID:Clang>:/Brepro /PDBSOURCEPATH:C:/vk38if>)
endfunction()
