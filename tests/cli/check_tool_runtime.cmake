# check_tool_runtime.cmake: the Linux tool needs no glibc and no libstdc++ symbol version newer
# than those that docs/tool.md and the README state next to the check (the library itself
# needs glibc 2.17 alone; the glibc_versions test holds it to that).
#   cmake -DLIBRARY=<the tool> -DOBJDUMP=<objdump> -DGLIBC=2.34 -DGLIBCXX=3.4.29
#         -P check_tool_runtime.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../binary_inspection.cmake)

run(symbols ${OBJDUMP} -T ${LIBRARY})
set(too_new "")
foreach(runtime GLIBC GLIBCXX)
  string(REGEX MATCHALL "\\*UND\\*[^\n]*[( ]${runtime}_[0-9.]+[^\n]*" imported "${symbols}")
  foreach(line IN LISTS imported)
    string(REGEX REPLACE "^.*${runtime}_([0-9.]+).* ([^ ]+)$" "\\1;\\2" version_and_name "${line}")
    list(GET version_and_name 0 version)
    list(GET version_and_name 1 name)
    if(version VERSION_GREATER ${runtime})
      list(APPEND too_new "${name}@${runtime}_${version}")
    endif()
  endforeach()
endforeach()
if(too_new)
  fail("needs more than glibc ${GLIBC} and libstdc++ ${GLIBCXX} (update the documented need): ${too_new}")
endif()
message(STATUS "${LIBRARY}: nothing newer than GLIBC_${GLIBC} and GLIBCXX_${GLIBCXX}")
