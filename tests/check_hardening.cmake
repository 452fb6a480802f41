# check_hardening.cmake: the exploit mitigations and the version stamp of the built library.
#   cmake -DLIBRARY=<file> -DFORMAT=elf -DREADELF=<readelf> -P check_hardening.cmake
#   cmake -DLIBRARY=<file> -DFORMAT=pe -DOBJDUMP=<objdump> -DWINDRES=<windres> -DVERSION=<x.y.z>
#         [-DVARIANT=<text>] -P ...
# ELF: full RELRO (a GNU_RELRO segment and BIND_NOW), a stack that is not executable, and no
# text relocations. PE: ASLR with 64-bit addresses (DYNAMIC_BASE, HIGH_ENTROPY_VA), no-execute
# data (NX_COMPAT), and a VERSIONINFO resource that carries VERSION and, with VARIANT, as its
# Comments the variant's text (which 10^x the viscosity uses; the array library has none).
include(${CMAKE_CURRENT_LIST_DIR}/binary_inspection.cmake)

if(FORMAT STREQUAL "elf")
  run(segments ${READELF} -l -W ${LIBRARY})
  run(dynamic ${READELF} -d -W ${LIBRARY})
  if(NOT segments MATCHES "\n +GNU_RELRO ")
    fail("no GNU_RELRO segment: link with -z relro")
  endif()
  if(NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]*NOW")
    fail("no BIND_NOW: RELRO is partial, link with -z now")
  endif()
  if(NOT segments MATCHES "\n +GNU_STACK +(0x[0-9a-f]+ +)+([RWE ]+) 0x")
    fail("no GNU_STACK segment: the stack would be executable")
  endif()
  set(stack_flags "${CMAKE_MATCH_2}")
  if(stack_flags MATCHES "E")
    fail("executable stack (GNU_STACK ${stack_flags}): link with -z noexecstack")
  endif()
  if(dynamic MATCHES "TEXTREL")
    fail("text relocations: some object was built without -fPIC")
  endif()
elseif(FORMAT STREQUAL "pe")
  run(headers ${OBJDUMP} -p ${LIBRARY})
  string(REGEX MATCH "DllCharacteristics[^\n]*\n(\t+[A-Z_]+\n)*" flags "${headers}")
  foreach(flag DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT)
    if(NOT flags MATCHES "\t${flag}\n")
      fail("DllCharacteristics lacks ${flag}: [${flags}]")
    endif()
  endforeach()
  run(resources ${WINDRES} -i ${LIBRARY} -O rc)
  string(REPLACE "." ", " numeric "${VERSION}")
  set(expected_values
      "FILEVERSION ${numeric}, 0\n" "PRODUCTVERSION ${numeric}, 0\n"
      "VALUE \"FileVersion\", \"${VERSION}\"" "VALUE \"ProductVersion\", \"${VERSION}\""
      "VALUE \"ProductName\", \"vk38if\"" "VALUE \"FileDescription\", \"[^\"]+\"")
  if(DEFINED VARIANT)
    string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" variant "${VARIANT}")
    list(APPEND expected_values "VALUE \"Comments\", \"${variant}\"")
  endif()
  foreach(expected IN LISTS expected_values)
    if(NOT resources MATCHES "${expected}")
      fail("version resource lacks ${expected}")
    endif()
  endforeach()
else()
  fail("FORMAT must be elf or pe")
endif()
message(STATUS "${LIBRARY}: hardened as required")
