# check_imports.cmake: a Windows program imports from KERNEL32.dll and msvcrt.dll alone.
#   cmake -DPROGRAM=<file.exe> -DOBJDUMP=<objdump> -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: ${OBJDUMP} -p failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
foreach(line IN LISTS imports)
  if(NOT line MATCHES "DLL Name: (KERNEL32\\.dll|msvcrt\\.dll)$")
    message(FATAL_ERROR "${PROGRAM} imports from a DLL a user's machine may lack: ${line}")
  endif()
endforeach()
message(STATUS "${PROGRAM}: imports ${imports}")
