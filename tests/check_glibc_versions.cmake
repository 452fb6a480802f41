# check_glibc_versions.cmake: a Linux library needs no glibc symbol version newer than NEWEST,
# so that it loads on every glibc from that release on.
#   cmake -DLIBRARY=<file> -DOBJDUMP=<objdump> -DNEWEST=2.17 -P check_glibc_versions.cmake
include(${CMAKE_CURRENT_LIST_DIR}/binary_inspection.cmake)

run(symbols ${OBJDUMP} -T ${LIBRARY})
# Lines "address flags section size (GLIBC_x.y[.z]) name" for what is imported from glibc.
string(REGEX MATCHALL "\\*UND\\*[^\n]*GLIBC_[0-9.]+[^\n]*" imported "${symbols}")
set(too_new "")
foreach(line IN LISTS imported)
  string(REGEX REPLACE "^.*GLIBC_([0-9.]+).* ([^ ]+)$" "\\1;\\2" version_and_name "${line}")
  list(GET version_and_name 0 version)
  list(GET version_and_name 1 name)
  if(version VERSION_GREATER NEWEST)
    list(APPEND too_new "${name}@GLIBC_${version}")
  endif()
endforeach()
if(too_new)
  fail("needs glibc newer than ${NEWEST}: ${too_new}")
endif()
if(NOT symbols MATCHES "GLIBC_2\\.2\\.5\\)? +pow\n")
  fail("does not import pow@GLIBC_2.2.5")
endif()
message(STATUS "${LIBRARY}: nothing newer than GLIBC_${NEWEST}")
