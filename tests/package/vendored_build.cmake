# vendored_build.cmake: configures and builds vendored/, a project that takes vk38if in with
# add_subdirectory, runs its program, and checks that vk38if added no install rule.
#   cmake -DSOURCE_DIR=<vk38if> -DWORK_DIR=<dir> -DGENERATOR=<generator> -DOPTIONS=<a;b>
#         -P vendored_build.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run_step(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/vendored -B ${WORK_DIR} -G ${GENERATOR}
    -DVK38IF_SOURCE_DIR=${SOURCE_DIR} ${OPTIONS})
run_step(${CMAKE_COMMAND} --build ${WORK_DIR})
run_step(${CMAKE_COMMAND} -E chdir ${WORK_DIR} ${EMULATOR} ${WORK_DIR}/app${SUFFIX})

file(GLOB_RECURSE scripts ${WORK_DIR}/vk38if/cmake_install.cmake)
foreach(script IN LISTS scripts)
  file(STRINGS ${script} rules REGEX "file\\(INSTALL")
  if(rules)
    message(FATAL_ERROR "vendored_build: ${script} installs files:\n${rules}")
  endif()
endforeach()
message(STATUS "vendored vk38if: the library alone, no install rule")
