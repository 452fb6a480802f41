# binary_inspection.cmake: helpers of the cmake -P scripts that inspect a built binary, named
# by the variable LIBRARY in every message.

# fail(text...): stops the script with the binary's name and the text.
function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${LIBRARY}: ${text}")
endfunction()

# run(out command...): runs an inspection tool and stores its output in out, or fails.
function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    fail("${command} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# check_system_imports(headers): the objdump -p output of a Windows binary names no DLL but
# KERNEL32.dll and msvcrt.dll, which every Windows machine has.
function(check_system_imports headers)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(line IN LISTS imports)
    if(NOT line MATCHES "DLL Name: (KERNEL32\\.dll|msvcrt\\.dll)$")
      fail("imports from a DLL a user's machine may lack: ${line}")
    endif()
  endforeach()
endfunction()
