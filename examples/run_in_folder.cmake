# run_in_folder.cmake: the example host run as a user runs it after copying it, from folders
# named with characters outside every code page: beside the library it prints the flue gas
# results; without the library it says in one line on stderr which file it tried, in UTF-8,
# and the system's reason; and --help is help, not a path. With STATUS_ZERO, a build of the
# library whose routines store ISTAT 0, beside another copy: a line on stderr for each routine,
# and for the array call, no result on stdout, and exit status 3.
#   cmake -DHOST=<program> -DLIBRARY=<library> -DLIBRARY_NAME=<the name the host loads>
#         [-DEMULATOR=<runner>] -DWORK=<folder> -DEXPECT=<regex of the results>
#         -DREASON=<regex of the reason>
#         [-DSTATUS_ZERO=<library> -DARRAYS=<array library> -DARRAYS_NAME=<the name it loads>]
#         -P run_in_folder.cmake
cmake_minimum_required(VERSION 3.20)
set(folder "Prüfung Ordner ü 测试")
cmake_path(GET HOST FILENAME host_name)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/${folder}" "${WORK}/${folder} ohne")
file(COPY "${HOST}" DESTINATION "${WORK}/${folder}")
file(COPY_FILE "${LIBRARY}" "${WORK}/${folder}/${LIBRARY_NAME}")
file(COPY "${HOST}" DESTINATION "${WORK}/${folder} ohne")

# (label, folder, argument, status, stdout regex, stderr regex)
set(runs
  "beside the library|${folder}||0|${EXPECT}|^$"
  "without the library|${folder} ohne||1|^$|^host: cannot load [^\n]*${folder} ohne[/\\\\]${LIBRARY_NAME}: ${REASON}\n$"
  "--help|${folder} ohne|--help|0|^Usage: host \\[LIBRARY\\]\n|^$")
if(STATUS_ZERO)
  file(MAKE_DIRECTORY "${WORK}/${folder} status")
  file(COPY "${HOST}" DESTINATION "${WORK}/${folder} status")
  file(COPY_FILE "${STATUS_ZERO}" "${WORK}/${folder} status/${LIBRARY_NAME}")
  file(COPY_FILE "${ARRAYS}" "${WORK}/${folder} status/${ARRAYS_NAME}")
  set(not_used "reported ISTAT 0, not 1: its result is not used\n")
  string(CONCAT reported "^host: VK38IF_PUAVMOLW ${not_used}host: VK38IF_PUGENTHM ${not_used}"
         "host: VK38IF_PUGVISC ${not_used}host: VK38IF_PUGISOW ${not_used}"
         "host: VK38IF_PUGVISC reported an ISTAT other than 1 for 3 of 3 states in one array "
         "call\n$")
  list(APPEND runs "routines that store ISTAT 0|${folder} status||3|^$|${reported}")
endif()
set(problems "")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 label)
  list(GET fields 1 where)
  list(GET fields 2 argument)
  list(GET fields 3 status)
  list(GET fields 4 out_regex)
  list(GET fields 5 err_regex)
  execute_process(COMMAND ${EMULATOR} "${WORK}/${where}/${host_name}" ${argument}
                  WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  if(NOT rc STREQUAL status)
    string(APPEND problems "${label}: exit status ${rc}, expected ${status}\n")
  endif()
  if(NOT out MATCHES "${out_regex}")
    string(APPEND problems "${label}: stdout does not match ${out_regex}\n")
  endif()
  if(NOT err MATCHES "${err_regex}")
    string(APPEND problems "${label}: stderr does not match ${err_regex}\n")
  endif()
  if(problems)
    string(APPEND problems "--- stdout:\n${out}--- stderr:\n${err}")
    break()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
