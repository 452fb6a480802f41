# run_cli.cmake: runs the vk38if tool and checks its exit status and its output.
#   cmake -DCOMMAND=<emulator;program;args> -DSTATUS=<n> [-DEXPECT=<regex;...>]
#         [-DJSON=<key path=value;...>] [-DPRELOAD=<shared library>] [-DQEMU=ON] -P run_cli.cmake
# Every regex of EXPECT must match the output (stdout and stderr together). Each JSON item
# "a.0.b=value" parses the output as JSON and compares the member at that path. PRELOAD is
# set as LD_PRELOAD for the program alone; under qemu-user (QEMU) through QEMU_SET_ENV, so that
# it reaches the emulated program and not qemu itself, an x86-64 process.
if(PRELOAD AND QEMU)
  list(PREPEND COMMAND ${CMAKE_COMMAND} -E env QEMU_SET_ENV=LD_PRELOAD=${PRELOAD})
elseif(PRELOAD)
  list(PREPEND COMMAND ${CMAKE_COMMAND} -E env LD_PRELOAD=${PRELOAD})
endif()
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
string(REPLACE "\r" "" out "${out}")
set(problems "")
if(NOT rc STREQUAL STATUS)
  string(APPEND problems "exit status ${rc}, expected ${STATUS}\n")
endif()
foreach(regex IN LISTS EXPECT)
  if(NOT out MATCHES "${regex}")
    string(APPEND problems "output does not match: ${regex}\n")
  endif()
endforeach()
foreach(item IN LISTS JSON)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${item}")
  set(want "${CMAKE_MATCH_2}")
  string(REPLACE "." ";" path "${CMAKE_MATCH_1}")
  string(JSON got ERROR_VARIABLE json_error GET "${out}" ${path})
  if(json_error)
    string(APPEND problems "JSON ${CMAKE_MATCH_1}: ${json_error}\n")
  elseif(NOT got STREQUAL want)
    string(APPEND problems "JSON ${CMAKE_MATCH_1} is '${got}', expected '${want}'\n")
  endif()
endforeach()
if(problems)
  list(JOIN COMMAND " " shown)
  message(FATAL_ERROR "${shown}\n${problems}--- output:\n${out}")
endif()
