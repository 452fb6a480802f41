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

# pe_imports(out headers): the imports in the objdump -p output of a Windows binary, as a
# list of DLL:function items in the order of the import table.
function(pe_imports out headers)
  string(REGEX MATCHALL "\tDLL Name: [^\n]+\n\tvma:[^\n]*\n(\t[0-9a-f]+\t +[0-9]+ +[^\n]+\n)*"
         blocks "${headers}")
  set(items "")
  foreach(block IN LISTS blocks)
    string(REGEX MATCH "DLL Name: ([^\n]+)" _ "${block}")
    set(dll "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "\n\t[0-9a-f]+\t +[0-9]+ +[^\n]+" functions "${block}")
    foreach(line IN LISTS functions)
      string(REGEX REPLACE "^\n\t[0-9a-f]+\t +[0-9]+ +" "" name "${line}")
      list(APPEND items "${dll}:${name}")
    endforeach()
  endforeach()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# pe_data_directory(out headers name): "RVA size" of the data directory entry called name
# (e.g. "Thread Storage Directory") in the objdump -p output, or fails if there is none.
function(pe_data_directory out headers name)
  if(NOT headers MATCHES "\nEntry [0-9a-f] ([0-9a-f]+) ([0-9a-f]+) ${name}")
    fail("objdump -p shows no data directory entry '${name}'")
  endif()
  set(${out} "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# check_read_only_resources(): LIBRARY, a PE image, has a .rsrc section that is not writable,
# so that a stray write into the version resource faults instead of landing. OBJDUMP as above.
function(check_read_only_resources)
  run(sections ${OBJDUMP} -h ${LIBRARY})
  if(NOT sections MATCHES "\n +[0-9]+ \\.rsrc [^\n]*\n([^\n]*)")
    fail("no .rsrc section (the version resource)")
  endif()
  set(flags "${CMAKE_MATCH_1}")
  if(NOT flags MATCHES "READONLY")
    string(STRIP "${flags}" flags)
    fail(".rsrc is writable: [${flags}]")
  endif()
endfunction()

# check_stripped(): LIBRARY has no symbol table and no debug sections. NM and OBJDUMP name the
# tools of the binary's platform.
function(check_stripped)
  run(sections ${OBJDUMP} -h ${LIBRARY})
  string(REGEX MATCHALL " \\.(debug|zdebug|gnu_debuglink|stab)[^ ]*" debug "${sections}")
  if(debug)
    fail("not stripped: sections [${debug}]")
  endif()
  execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
  if(NOT err MATCHES "no symbols")
    string(LENGTH "${symbols}" length)
    fail("not stripped: nm lists symbols (${length} characters of them) ${err}")
  endif()
endfunction()
