# check_tree.cmake: lays out an installed tree, or makes and unpacks a CPack archive, and
# compares the files in it with the expected list; for an archive, runs `vk38if check` from it.
#   cmake -DMODE=install -DBUILD_DIR=<build> -DWORK_DIR=<dir> -DEXPECTED=<a;b;...> -P check_tree.cmake
#   cmake -DMODE=archive -DBUILD_DIR=<build> -DWORK_DIR=<dir> -DEXPECTED=<...> -DCPACK=<cpack>
#         -DPACKAGE=<file name without extension> -DEXTENSION=.zip|.tar.gz
#         [-DTOOL=bin/vk38if[.exe]] [-DEMULATOR=<runner>] [-DREADME_LINE=<text>] -P check_tree.cmake
# README_LINE: the README at the archive's top names the variant in its third line.
# The tree is made afresh every time, so that a file left from an earlier run hides nothing.
function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "check_tree: ${text}")
endfunction()

function(run)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "COMMAND" ${ARGN})
  execute_process(COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARG_COMMAND " " command)
    fail("${command} (in ${ARG_WORKING_DIRECTORY}) exited with ${rc}:\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(MODE STREQUAL "install")
  set(root ${WORK_DIR}/tree)
  run(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${root} WORKING_DIRECTORY ${WORK_DIR})
elseif(MODE STREQUAL "archive")
  run(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR} WORKING_DIRECTORY ${WORK_DIR})
  set(archive ${WORK_DIR}/${PACKAGE}${EXTENSION})
  if(NOT EXISTS ${archive})
    fail("cpack made no ${archive}")
  endif()
  file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
  run(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${WORK_DIR}/unpacked)
  set(root ${WORK_DIR}/unpacked/${PACKAGE})
else()
  fail("MODE must be install or archive")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
set(expected ${EXPECTED})
list(REMOVE_ITEM expected "")
list(SORT expected)
list(SORT found)
set(missing ${expected})
list(REMOVE_ITEM missing ${found})
set(unexpected ${found})
list(REMOVE_ITEM unexpected ${expected})
if(missing OR unexpected)
  fail("${root}:\n  missing: [${missing}]\n  not expected: [${unexpected}]")
endif()

if(DEFINED README_LINE)
  file(READ ${root}/README.md readme)
  string(REGEX MATCH "^[^\n]*\n[^\n]*\n([^\n]*)" _ "${readme}")
  set(line "${CMAKE_MATCH_1}")
  string(FIND "${line}" "(${README_LINE})" at)
  if(at EQUAL -1)
    fail("${root}/README.md: the third line does not name the variant (${README_LINE}): ${line}")
  endif()
endif()

# The tool finds the library and the vectors from its own place, whatever the current folder.
if(TOOL)
  run(COMMAND ${EMULATOR} ${root}/${TOOL} check WORKING_DIRECTORY ${WORK_DIR})
  message(STATUS "${TOOL} check passed in ${root}")
endif()
message(STATUS "${root}: the expected files, no others")
