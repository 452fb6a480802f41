# Build settings shared by the vk38if library and the benchmark's floor library, so that the
# floors are compiled and linked exactly as the routines they are measured against.

# vk38if_exact_floating_point(target): no contraction into FMA and no fast-math, whatever the
# user's flags say. Target options come after CMAKE_CXX_FLAGS on the command line, so these win.
function(vk38if_exact_floating_point target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# Every symbol of a library resolved at link time. Sanitizer builds turn this off: their runtime
# lives in the executable, and the instrumented library calls into it.
option(VK38IF_NO_UNDEFINED "Link the libraries with -Wl,--no-undefined" ON)

# vk38if_host_library(target): a shared library that a host loads by file name. Exact floating
# point, no C++ runtime feature, every symbol hidden unless exported by name, full RELRO and
# no executable stack; on Windows no lib prefix, libgcc/libstdc++ linked in so that the DLL
# imports only KERNEL32 and msvcrt, and ASLR with 64-bit addresses and no-execute data stated
# rather than left to the linker's defaults, which older binutils do not set.
function(vk38if_host_library target)
  target_compile_features(${target} PRIVATE cxx_std_17)
  vk38if_exact_floating_point(${target})
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  # No auto-vectorisation: the routines work on a handful of scalars, and a 16-byte load of two
  # doubles that were stored one by one (the host's inputs, the per-component terms) waits for
  # both stores to retire, which costs more than the vector instruction saves.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-tree-vectorize>
                                           $<$<CXX_COMPILER_ID:Clang>:-fno-vectorize -fno-slp-vectorize>)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++
      -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
  else()
    target_link_options(${target} PRIVATE
      -Wl,--as-needed -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
    if(VK38IF_NO_UNDEFINED)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
endfunction()
