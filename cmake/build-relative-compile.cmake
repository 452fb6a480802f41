# build-relative-compile.cmake: the compiler launcher of the clang-cl library build. Runs the
# command after "--" in the build folder (where Ninja runs it) with every path inside that
# folder made relative to it. clang 14 records its whole command line in each object's CodeView
# build information, which lld-link copies into the PDB: with the build folder's path in it,
# two builds from different folders would give different PDBs, and through /Brepro (the PE
# time stamp and the PDB's GUID are hashes of the contents) different DLLs.
#   cmake -DBUILD_DIR=<build folder> -P build-relative-compile.cmake -- <compiler> <argument>...
if(NOT DEFINED BUILD_DIR)
  message(FATAL_ERROR "build-relative-compile.cmake: -DBUILD_DIR=... is missing")
endif()
set(command "")
set(after_separator OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(after_separator)
    string(REPLACE "${BUILD_DIR}/" "" argument "${CMAKE_ARGV${i}}")
    list(APPEND command "${argument}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "build-relative-compile.cmake: no command after --")
endif()
execute_process(COMMAND ${command} WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the compiler exited with ${rc}")
endif()
