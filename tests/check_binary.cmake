# check_binary.cmake: what the built library exports and imports.
#   cmake -DLIBRARY=<file> -DFORMAT=elf|pe -DOBJDUMP=<objdump> [-DNM=<nm>]
#         [-DALSO_NEEDED=<regex of one more ELF dependency>] [-DPOW10=crt|exact]
#         -P check_binary.cmake
# ELF: exactly the four routines are defined in the dynamic symbol table, and the library
# needs nothing but libc and libm. PE: exactly the four names at ordinals 1 to 4 in
# alphabetical order, imports from KERNEL32.dll and msvcrt.dll only, and pow among them.
# POW10=exact (the library's own 10^x): no libm on Linux, and no pow imported on Windows.
set(routines VK38IF_PUAVMOLW VK38IF_PUGENTHM VK38IF_PUGISOW VK38IF_PUGVISC)

include(${CMAKE_CURRENT_LIST_DIR}/binary_inspection.cmake)

run(headers ${OBJDUMP} -p ${LIBRARY})

if(FORMAT STREQUAL "elf")
  run(symbols ${NM} -D --defined-only ${LIBRARY})
  # Lines "address type name[@@version]"; the version node itself has type A.
  string(REGEX MATCHALL "[0-9a-f]+ [^A ] [^\n]+" defined "${symbols}")
  set(names "")
  foreach(line IN LISTS defined)
    string(REGEX REPLACE "^[0-9a-f]+ . ([^@]+).*$" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  if(NOT names STREQUAL routines)
    fail("defines [${names}], expected exactly [${routines}]")
  endif()
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
  foreach(line IN LISTS needed)
    if(NOT line MATCHES "NEEDED +(libc\\.so\\.6|libm\\.so\\.6)$" AND
       NOT (DEFINED ALSO_NEEDED AND line MATCHES "NEEDED +${ALSO_NEEDED}$"))
      fail("unexpected dependency: ${line}")
    endif()
    if(POW10 STREQUAL "exact" AND line MATCHES "libm\\.so")
      fail("needs libm, though its 10^x is its own: ${line}")
    endif()
  endforeach()
elseif(FORMAT STREQUAL "pe")
  check_system_imports("${headers}")
  if(POW10 STREQUAL "exact")
    if(headers MATCHES "[ \t]pow\n")
      fail("imports pow, though its 10^x is its own")
    endif()
  # pow must be the C runtime's, imported, not libmingwex's x87 pow linked in.
  elseif(NOT headers MATCHES "DLL Name: msvcrt\\.dll[^D]*[ \t]pow\n")
    fail("does not import pow from msvcrt.dll")
  endif()
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" table "${headers}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z0-9_]+" entries "${table}")
  set(expected "")
  set(ordinal 0)
  foreach(name IN LISTS routines)
    list(APPEND expected "[   ${ordinal}] ${name}")
    math(EXPR ordinal "${ordinal} + 1")
  endforeach()
  if(NOT entries STREQUAL expected)
    fail("export table [${entries}], expected [${expected}]")
  endif()
  if(NOT headers MATCHES "Ordinal Base[ \t]+1\n")
    fail("ordinals do not start at 1")
  endif()
else()
  fail("FORMAT must be elf or pe")
endif()
message(STATUS "${LIBRARY}: exports and imports as required")
