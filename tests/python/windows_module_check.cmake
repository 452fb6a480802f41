# windows_module_check.cmake: the mingw-w64 build of vk38if._native (_native.pyd), which no
# Windows CPython here can load, is at least a module that one would: it imports from
# python3.dll (the stable ABI, not python3XY.dll) and the system's own DLLs alone, and exports
# its init function and nothing else.
#   cmake -DOBJDUMP=<objdump> -DMODULE=<_native.pyd> -P windows_module_check.cmake
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} exited with ${rc}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${out}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
list(SORT imports CASE INSENSITIVE)
if(NOT imports STREQUAL "KERNEL32.dll;msvcrt.dll;python3.dll")
  message(FATAL_ERROR "${MODULE} imports from [${imports}]; expected KERNEL32.dll, msvcrt.dll "
                      "and python3.dll")
endif()
# The export table's name lines, "\t[   0] PyInit__native" (the relocations' "[ 50f0] DIR64"
# lines start otherwise).
string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_]*\n" exports "${out}")
list(TRANSFORM exports REPLACE "^\n\t\\[ *[0-9]+\\] " "")
list(TRANSFORM exports STRIP)
if(NOT exports STREQUAL "PyInit__native")
  message(FATAL_ERROR "${MODULE} exports [${exports}]; expected PyInit__native alone")
endif()
message(STATUS "${MODULE}: imports from [${imports}], exports PyInit__native")
