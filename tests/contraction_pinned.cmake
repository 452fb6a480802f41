# contraction_pinned.cmake: the library's sources keep contraction into FMA off by themselves
# (src/props/fp_rules.h), compiled outside this project's flags. Compiles a canary, a product
# and a sum in two statements and in one, with FLAGS alone, which must give an FMA instruction
# (or the flags would prove nothing), then each of SOURCES with the same FLAGS, whose objects
# must hold none.
#   cmake -DCOMPILER=<c++> -DFLAGS=<flag;...> -DSOURCES=<source;...> -DINCLUDES=<dir;...>
#         -DOBJDUMP=<objdump> -DWORK_DIR=<dir> -P contraction_pinned.cmake
foreach(var COMPILER FLAGS SOURCES INCLUDES OBJDUMP WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "contraction_pinned.cmake: -D${var}=... is missing")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
set(include_flags "")
foreach(dir IN LISTS INCLUDES)
  list(APPEND include_flags -I${dir})
endforeach()

# fma_count(out source): compiles source with FLAGS and counts the FMA instructions
# (vfmadd, vfmsub, vfnmadd, vfnmsub) in its object.
function(fma_count out source)
  get_filename_component(name ${source} NAME_WE)
  set(object ${WORK_DIR}/${name}.o)
  execute_process(
    COMMAND ${COMPILER} -std=c++17 ${FLAGS} -DVK38IF_BUILDING ${include_flags} -c ${source}
            -o ${object}
    ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${COMPILER} ${FLAGS} could not compile ${source}:\n${errors}")
  endif()
  execute_process(COMMAND ${OBJDUMP} -d ${object} OUTPUT_VARIABLE code RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -d ${object} failed")
  endif()
  string(REGEX MATCHALL "\tvfn?m(add|sub)[0-9]" fused "${code}")
  list(LENGTH fused count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

set(canary ${WORK_DIR}/canary.cpp)
file(WRITE ${canary} [[
double product_then_sum(double a, double b, double c) {
  const double p = a * b;
  const double s = p + c;
  return s;
}
double in_one_statement(double a, double b, double c) { return a * b + c; }
]])
fma_count(canary_count ${canary})
if(canary_count EQUAL 0)
  message(FATAL_ERROR "${COMPILER} ${FLAGS} fuses nothing even without the library's pragma: "
                      "these flags cannot show that the sources pin contraction off")
endif()

set(failures "")
foreach(source IN LISTS SOURCES)
  fma_count(count ${source})
  if(NOT count EQUAL 0)
    list(APPEND failures "${source}: ${count}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "FMA instructions in objects compiled with ${FLAGS}:\n  ${text}")
endif()
list(LENGTH SOURCES n)
message(STATUS "${COMPILER} ${FLAGS}: the canary fused, ${n} library sources without an FMA")
