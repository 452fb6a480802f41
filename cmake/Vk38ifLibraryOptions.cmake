# Build settings shared by the vk38if library and the benchmark's floor library, so that the
# floors are compiled and linked exactly as the routines they are measured against.

# vk38if_exact_floating_point(target): no contraction into FMA and no fast-math, whatever the
# user's flags say. Target options come after CMAKE_CXX_FLAGS on the command line, so these win.
function(vk38if_exact_floating_point target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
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
function(vk38if_host_library target)
  cmake_parse_arguments(ARG "WITH_START_UP_CODE" "" "" ${ARGN})
  target_compile_features(${target} PRIVATE cxx_std_17)
  vk38if_exact_floating_point(${target})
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
