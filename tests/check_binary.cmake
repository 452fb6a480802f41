# check_binary.cmake: what the built library exports and imports, and that loading it runs
# no start-up code of its own.
#   cmake -DLIBRARY=<file> -DFORMAT=elf|pe -DOBJDUMP=<objdump> -DNM=<nm>
#         [-DALSO_NEEDED=<regex of one more ELF dependency>] [-DINSTRUMENTED=ON]
#         [-DSTRIPPED=ON] [-DPOW10=crt|exact] [-DPOW_SYMBOL=<name>] [-DEXPORTS=<names>]
#         -P check_binary.cmake
# ELF: exactly the four routines are defined in the dynamic symbol table, the library needs
# nothing but libc and libm, and pow is the one symbol it takes from them (POW_SYMBOL, default
# pow: __pow_finite on x86-64, pow's core without its wrapper); it has no _init or
# _fini and no init, preinit or fini array. A sanitizer build (INSTRUMENTED) has the
# sanitizer's constructors and calls, so only the exports and dependencies are checked there.
# PE: exactly the four names at ordinals 1 to 4 in alphabetical order; the one import is pow
# from msvcrt.dll; no TLS directory and no TLS or C runtime initialiser section.
# STRIPPED: also no symbol table and no debug sections, as in the installed tree.
# POW10=exact (the library's own 10^x): no pow either, so nothing is taken from any library
# (ELF: no libm needed) and nothing imported (PE: no import table entry at all).
# EXPORTS (the array library): these names instead of the four routines, in alphabetical order;
# it needs no pow either, so nothing is taken from any library, as in the exact build.
cmake_minimum_required(VERSION 3.25)
set(routines VK38IF_PUAVMOLW VK38IF_PUGENTHM VK38IF_PUGISOW VK38IF_PUGVISC)
if(DEFINED EXPORTS)
  set(routines ${EXPORTS})
  set(POW10 exact)
endif()

if(NOT DEFINED POW_SYMBOL)
  set(POW_SYMBOL pow)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/binary_inspection.cmake)

run(headers ${OBJDUMP} -p ${LIBRARY})
run(sections ${OBJDUMP} -h ${LIBRARY})
string(REGEX MATCHALL "\n +[0-9]+ [^ ]+" section_names "${sections}")
list(TRANSFORM section_names REPLACE "^\n +[0-9]+ " "")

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
  if(NOT INSTRUMENTED)
    run(undefined ${NM} -D --undefined-only ${LIBRARY})
    string(REGEX MATCHALL "[^ \n]+\n" taken "${undefined}")
    list(TRANSFORM taken REPLACE "(@.*)?\n$" "")
    if(POW10 STREQUAL "exact")
      if(taken)
        fail("takes [${taken}] from other libraries, expected nothing")
      endif()
    elseif(NOT taken STREQUAL POW_SYMBOL)
      fail("takes [${taken}] from other libraries, expected ${POW_SYMBOL} alone")
    endif()
    string(REGEX MATCHALL "\n  (INIT|FINI|PREINIT_ARRAY|INIT_ARRAY|FINI_ARRAY) " init "${headers}")
    if(init)
      list(TRANSFORM init STRIP)
      fail("dynamic section has start-up or shutdown entries [${init}]: link with -nostartfiles")
    endif()
    foreach(name .init .fini .preinit_array .init_array .fini_array .ctors .dtors)
      if(name IN_LIST section_names)
        fail("has a ${name} section: something runs code at load or unload")
      endif()
    endforeach()
  endif()
elseif(FORMAT STREQUAL "pe")
  check_system_imports("${headers}")
  # pow must be the C runtime's, imported, not libmingwex's x87 pow linked in; anything more
  # would be C runtime start-up code (calloc, _initterm, _lock, VirtualProtect and the like).
  pe_imports(imports "${headers}")
  if(POW10 STREQUAL "exact")
    if(imports)
      fail("imports [${imports}], expected nothing")
    endif()
  elseif(NOT imports STREQUAL "msvcrt.dll:pow")
    fail("imports [${imports}], expected msvcrt.dll:pow alone")
  endif()
  # TLS callbacks run on every thread the host starts and ends.
  pe_data_directory(tls "${headers}" "Thread Storage Directory")
  if(NOT tls MATCHES "^0+ 0+$")
    fail("has a TLS directory (RVA and size ${tls})")
  endif()
  foreach(name .tls .CRT)
    if(name IN_LIST section_names)
      fail("has a ${name} section: C runtime start-up code is linked in")
    endif()
  endforeach()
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
if(STRIPPED)
  check_stripped()
endif()
message(STATUS "${LIBRARY}: exports and imports as required")
