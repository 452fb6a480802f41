# contraction_same_bits.cmake: the library's 10^x and its viscosity give their bits when the
# sources are compiled outside this project's flags, with contraction asked for on the command
# line (as `g++ -O2 -march=native -ffp-contract=fast`). Builds, with COMPILER and FLAGS alone:
#   - the library with its own 10^x (the sources of src/sources.cmake for VK38IF_POW10=exact,
#     in their order, as one translation unit), which CHECK_TOOL checks against the vectors;
#   - the proof tool's driver of exp10 (tools/exp10/exp10_eval.cpp), whose results on the
#     oracle's cases eval_check.py compares with the oracle's bits.
# A canary (a product and a sum) compiled alike tells whether the flags fuse on this machine.
#   cmake -DCOMPILER=<c++> -DFLAGS=<flag;...> -DSOURCE_DIR=<tree> -DINCLUDES=<dir;...>
#         -DCHECK_TOOL=<vk38if> -DPYTHON=<python3> -DOBJDUMP=<objdump> -DWORK_DIR=<dir>
#         -P contraction_same_bits.cmake
foreach(var COMPILER FLAGS SOURCE_DIR INCLUDES CHECK_TOOL PYTHON OBJDUMP WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "contraction_same_bits.cmake: -D${var}=... is missing")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/lib)
set(include_flags "")
foreach(dir IN LISTS INCLUDES)
  list(APPEND include_flags -I${dir})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

function(fma_count out binary)
  run_step(${OBJDUMP} -d ${binary})
  string(REGEX MATCHALL "\tvfn?m(add|sub)[0-9]" fused "${run_step_output}")
  list(LENGTH fused count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

file(WRITE ${WORK_DIR}/canary.cpp "double f(double a, double b, double c) { return a * b + c; }\n")
run_step(${COMPILER} ${FLAGS} -c ${WORK_DIR}/canary.cpp -o ${WORK_DIR}/canary.o)
fma_count(canary ${WORK_DIR}/canary.o)

# The library, as vk38if_add_library compiles it: one translation unit, in sources.cmake's order.
set(VK38IF_POW10 exact)
include(${SOURCE_DIR}/src/sources.cmake)
set(unity "")
foreach(source ${VK38IF_FRAME_SOURCE} ${VK38IF_PROPERTY_SOURCES} ${VK38IF_EXP10_SOURCES})
  string(APPEND unity "#include \"${source}\"\n")
endforeach()
file(WRITE ${WORK_DIR}/library.cpp "${unity}")
set(library ${WORK_DIR}/lib/libvk38if.so.1)
run_step(${COMPILER} -std=c++17 ${FLAGS} -fPIC -shared -DVK38IF_BUILDING ${include_flags}
    ${WORK_DIR}/library.cpp -o ${library})
fma_count(library_fused ${library})
run_step(${CHECK_TOOL} check --library ${library} --vectors ${SOURCE_DIR}/tests/vectors)
string(REGEX MATCH "check: passed[^\n]*" verdict "${run_step_output}")
if(NOT verdict MATCHES "with the library's own correctly rounded 10\\^x")
  message(FATAL_ERROR "${CHECK_TOOL} check passed the library compiled with ${FLAGS}, but not "
                      "as one with its own 10^x:\n${run_step_output}")
endif()

set(driver ${WORK_DIR}/exp10_eval)
run_step(${COMPILER} -std=c++17 ${FLAGS} -I${SOURCE_DIR}/src/exp10 -I${SOURCE_DIR}/tools/host
    ${SOURCE_DIR}/tools/exp10/exp10_eval.cpp ${SOURCE_DIR}/src/exp10/exp10.cpp -o ${driver})
run_step(${PYTHON} -B ${SOURCE_DIR}/tests/exp10/eval_check.py ${driver}
    ${SOURCE_DIR}/tests/exp10/oracle_cases.txt)
string(STRIP "${run_step_output}" exp10_verdict)

if(canary EQUAL 0)
  set(fusing "these flags fuse nothing on this machine (no FMA), so this run shows little")
else()
  set(fusing "the canary fused, the library has ${library_fused} FMA instructions")
endif()
list(JOIN FLAGS " " shown)
message(STATUS "${COMPILER} ${shown}: ${fusing}; ${verdict}; ${exp10_verdict}")
