# vendored_build.cmake: configures and builds vendored/, a project that takes vk38if in with
# add_subdirectory, runs its program, and checks that vk38if added no install rule.
#   cmake -DSOURCE_DIR=<vk38if> -DWORK_DIR=<dir> -DGENERATOR=<generator> -DOPTIONS=<a;b>
#         -P vendored_build.cmake
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "vendored_build: ${command} exited with ${rc}:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/vendored -B ${WORK_DIR} -G ${GENERATOR}
    -DVK38IF_SOURCE_DIR=${SOURCE_DIR} ${OPTIONS})
run(${CMAKE_COMMAND} --build ${WORK_DIR})
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR} ${EMULATOR} ${WORK_DIR}/app${SUFFIX})

file(GLOB_RECURSE scripts ${WORK_DIR}/vk38if/cmake_install.cmake)
foreach(script IN LISTS scripts)
  file(STRINGS ${script} rules REGEX "file\\(INSTALL")
  if(rules)
    message(FATAL_ERROR "vendored_build: ${script} installs files:\n${rules}")
  endif()
endforeach()
message(STATUS "vendored vk38if: the library alone, no install rule")
