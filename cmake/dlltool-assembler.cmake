# dlltool-assembler.cmake: the assembler that GNU dlltool runs for `dlltool -e`, with the export
# directory's time stamp 0. dlltool writes the current time there and ignores
# SOURCE_DATE_EPOCH, so that two builds would give two export objects, and through lld-link's
# /Brepro hash two DLLs, debug directories and PDB GUIDs; with 0 they give the same.
#   dlltool -S <cmake> --as-flags "-DASSEMBLER=<as> -P dlltool-assembler.cmake" ...
# dlltool then runs: cmake -DASSEMBLER=<as> -P dlltool-assembler.cmake <as options> <file.s>
if(NOT DEFINED ASSEMBLER OR CMAKE_ARGC LESS 5)
  message(FATAL_ERROR "dlltool-assembler.cmake: run by dlltool -S with -DASSEMBLER=<as>")
endif()
# The arguments after -P and the script: the assembler's options, the source last.
set(options "")
set(seen_script OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(seen_script)
    list(APPEND options "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    set(seen_script ON)
    math(EXPR i "${i} + 1")  # the script's own path, skipped below
  endif()
endforeach()
list(POP_FRONT options)
list(POP_BACK options source)
file(READ "${source}" text)
string(REGEX REPLACE "\n(\t\\.long\t)0x[0-9a-fA-F]+(\t# Time and date)\n" "\n\\10\\2\n" zeroed
       "${text}")
if(zeroed STREQUAL text)
  message(FATAL_ERROR "dlltool-assembler.cmake: no export directory time stamp in ${source}")
endif()
file(WRITE "${source}.zero-time.s" "${zeroed}")
execute_process(COMMAND ${ASSEMBLER} ${options} "${source}.zero-time.s" RESULT_VARIABLE rc)
file(REMOVE "${source}.zero-time.s")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dlltool-assembler.cmake: ${ASSEMBLER} exited with ${rc}")
endif()
