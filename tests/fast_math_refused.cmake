# fast_math_refused.cmake: one row of the fast-math refusal table. Compiles one library source
# with the library's own floating-point flags and then FLAGS, as a user's later options would
# come, and expects src/props/fp_rules.h to stop the build with its message.
#   cmake -DCOMPILER=<c++> -DSOURCE=<library source> -DFLAGS=<flag;...> -DMACRO=<name> -P ...
# MACRO is the one the guard must see. The row first checks that FLAGS defines MACRO with this
# compiler; a compiler that defines no macro for FLAGS gives the guard nothing to see, and the
# row says so and is skipped rather than passed.
foreach(var COMPILER SOURCE FLAGS MACRO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "fast_math_refused.cmake: -D${var}=... is missing")
  endif()
endforeach()
set(library_flags -std=c++17 -ffp-contract=off -fno-fast-math)

execute_process(
  COMMAND ${COMPILER} ${library_flags} ${FLAGS} -dM -E -x c++ /dev/null
  OUTPUT_VARIABLE macros ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not list the macros of ${FLAGS}:\n${errors}")
endif()
if(NOT macros MATCHES "#define ${MACRO} [1-9]")
  message("SKIPPED: ${COMPILER} defines no ${MACRO} for ${FLAGS}; the guard cannot see it")
  return()
endif()

execute_process(
  COMMAND ${COMPILER} ${library_flags} ${FLAGS} -fsyntax-only ${SOURCE}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "${FLAGS} defines ${MACRO}, yet ${SOURCE} compiled: the guard in "
                      "fp_rules.h does not test ${MACRO}")
endif()
if(NOT errors MATCHES "vk38if refuses to build with -ffast-math")
  message(FATAL_ERROR "${SOURCE} failed to compile with ${FLAGS}, but not with the guard's "
                      "message:\n${errors}")
endif()
message(STATUS "${FLAGS} (${MACRO}) refused")
