# Build settings shared by the vk38if library and the benchmark's floor library, so that the
# floors are compiled and linked exactly as the routines they are measured against.

# vk38if_exact_floating_point(target): no contraction into FMA and no fast-math, whatever the
# user's flags say. Target options come after CMAKE_CXX_FLAGS on the command line, so these win.
function(vk38if_exact_floating_point target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# vk38if_host_library(target): a shared library that a host loads by file name. Exact floating
# point, no C++ runtime feature, every symbol hidden unless exported by name, and on Windows
# no lib prefix and libgcc/libstdc++ linked in, so that the DLL imports only KERNEL32 and msvcrt.
function(vk38if_host_library target)
  vk38if_exact_floating_point(${target})
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++)
  else()
    target_link_options(${target} PRIVATE
      -Wl,--no-undefined -Wl,--as-needed
      -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
  endif()
endfunction()
