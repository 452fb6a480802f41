# check_glibc_versions.cmake: a Linux library needs no glibc symbol version newer than NEWEST,
# so that it loads on every glibc from that release on.
#   cmake -DLIBRARY=<file> -DOBJDUMP=<objdump> -DNEWEST=2.17 [-DPOW10=crt|exact]
#         [-DPOW_SYMBOL=pow] [-DPOW_VERSION=2.2.5] -P check_glibc_versions.cmake
# POW10=exact: the library's 10^x is its own, and it imports no pow. Else it imports the C
# runtime's pow as POW_SYMBOL@GLIBC_POW_VERSION: on x86-64 __pow_finite@GLIBC_2.15, pow's core
# without its error-handling wrapper; on ARM64 pow@GLIBC_2.17, glibc's first pow there.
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
if(POW10 STREQUAL "exact")
  if(symbols MATCHES " (__)?pow(_finite)?\n")
    fail("imports pow, though its 10^x is its own")
  endif()
else()
  if(NOT DEFINED POW_SYMBOL)
    set(POW_SYMBOL pow)
  endif()
  if(NOT DEFINED POW_VERSION)
    set(POW_VERSION 2.2.5)
  endif()
  string(REPLACE "." "\\." version_pattern "${POW_VERSION}")
  if(NOT symbols MATCHES "GLIBC_${version_pattern}\\)? +${POW_SYMBOL}\n")
    fail("does not import ${POW_SYMBOL}@GLIBC_${POW_VERSION}")
  endif()
endif()
message(STATUS "${LIBRARY}: nothing newer than GLIBC_${NEWEST}")
