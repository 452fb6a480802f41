# run_csharp.cmake: compiles the C# binding with its example and the vector walk (mcs), runs
# them under mono against the built library, and compares the walk's output with that of the
# same walk in C++ (vk38if_vector_rows) byte for byte; the example must print the worked results.
#   cmake -DMCS=<mcs> -DMONO=<mono> -DBINDING_DIR=<bindings/csharp> -DTEST_DIR=<tests/bindings>
#         -DLIBRARY_DIR=<folder of libvk38if.so> -DREFERENCE=<vk38if_vector_rows>
#         -DVECTOR_DIR=<tests/vectors> -DWORK_DIR=<dir> [-DSTATUS_ZERO=<library>] -P ...
# With STATUS_ZERO, a build of the library whose routines store ISTAT 0, each of the wrapper's
# methods must throw RoutineStatusException naming its routine and the status.
function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "csharp_binding: ${text}")
endfunction()

# run(<output variable> command...): the command's standard output; fails on a non-zero exit.
function(run out)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    string(SUBSTRING "${stdout}" 0 4000 head)
    fail("${command} exited with ${rc}:\n${stderr}\n${head}")
  endif()
  set(${out} "${stdout}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(binding ${BINDING_DIR}/Vk38if.cs)
run(ignored ${MCS} -warnaserror+ -out:${WORK_DIR}/Example.exe ${BINDING_DIR}/Example.cs ${binding})
run(ignored ${MCS} -warnaserror+ -out:${WORK_DIR}/VectorRows.exe ${TEST_DIR}/VectorRows.cs ${binding})
run(ignored ${MCS} -warnaserror+ -out:${WORK_DIR}/StatusReported.exe ${TEST_DIR}/StatusReported.cs
    ${binding})

# mono finds libvk38if.so as DllImport("vk38if") through the loader's search path.
set(mono ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${LIBRARY_DIR} ${MONO})

# The flue gas at 500 K: the worked results of the enthalpy, the viscosity and the inverse
# loading, and the reference model's molar mass (as examples/host.c prints them).
run(example ${mono} ${WORK_DIR}/Example.exe)
string(CONCAT expected
  "mean molar mass  29.052419999999998 g/mol\n"
  "molar enthalpy   7.2676133935374985 kJ/mol\n"
  "viscosity        2.4629564435596909E-05 Pa s\n"
  "inverse loading  2 0.5 9999999866.4856815 0\n")
if(NOT example STREQUAL expected)
  fail("Example.exe printed\n${example}\nexpected\n${expected}")
endif()

run(from_csharp ${mono} ${WORK_DIR}/VectorRows.exe ${VECTOR_DIR})
run(from_cpp ${REFERENCE} ${VECTOR_DIR})
if(NOT from_csharp STREQUAL from_cpp)
  file(WRITE ${WORK_DIR}/csharp.txt "${from_csharp}")
  file(WRITE ${WORK_DIR}/cpp.txt "${from_cpp}")
  execute_process(COMMAND diff ${WORK_DIR}/cpp.txt ${WORK_DIR}/csharp.txt OUTPUT_VARIABLE diff)
  string(SUBSTRING "${diff}" 0 3000 diff)
  fail("the C# declarations and C++ give different outputs (< C++, > C#, both in "
       "${WORK_DIR}):\n${diff}")
endif()
if(STATUS_ZERO)
  # Under the name DllImport("vk38if") finds, in a folder of its own.
  file(MAKE_DIRECTORY ${WORK_DIR}/status_zero)
  file(COPY_FILE ${STATUS_ZERO} ${WORK_DIR}/status_zero/libvk38if.so)
  run(reported ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${WORK_DIR}/status_zero ${MONO}
      ${WORK_DIR}/StatusReported.exe)
  foreach(line "MolarMass: VK38IF_PUAVMOLW 0: VK38IF_PUAVMOLW reported ISTAT 0"
               "Enthalpy: VK38IF_PUGENTHM 0: VK38IF_PUGENTHM reported ISTAT 0"
               "Viscosity: VK38IF_PUGVISC 0: VK38IF_PUGVISC reported ISTAT 0"
               "InverseLoading: VK38IF_PUGISOW 0: VK38IF_PUGISOW reported ISTAT 0")
    string(FIND "${reported}" "${line}" at)
    if(at EQUAL -1)
      fail("against a library that stores ISTAT 0, StatusReported.exe printed\n${reported}\n"
           "without '${line}'")
    endif()
  endforeach()
endif()
string(REGEX MATCHALL "rows [0-9]+" rows "${from_cpp}")
message(STATUS "C# and C++ give the same bits on every vector row (${rows}); Example.exe "
               "prints the worked results")
