# pkg_config_build.cmake: builds consumer/app.c with the flags that pkg-config gives for an
# installed vk38if, and consumer/arrays_app.c with those for vk38if_arrays, and runs them.
#   cmake -DPKG_CONFIG=<pkg-config> -DCC=<C compiler> -DPC_DIR=<prefix/lib/pkgconfig>
#         -DVERSION=<x.y.z> -DSOURCE=<app.c> -DARRAYS_SOURCE=<arrays_app.c> -DWORK_DIR=<dir>
#         [-DEMULATOR=<program that runs the built programs>] -P pkg_config_build.cmake
function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "pkg_config_build: ${command} exited with ${rc}:\n${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(ENV{PKG_CONFIG_PATH} ${PC_DIR})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(package vk38if vk38if_arrays)
  run(version ${PKG_CONFIG} --modversion ${package})
  if(NOT version STREQUAL VERSION)
    message(FATAL_ERROR "pkg_config_build: ${package}.pc says version ${version}, the build is ${VERSION}")
  endif()
  run(flags ${PKG_CONFIG} --cflags --libs ${package})
  run(libdir ${PKG_CONFIG} --variable=libdir ${package})
  separate_arguments(flags UNIX_COMMAND "${flags}")
  if(package STREQUAL "vk38if")
    set(source ${SOURCE})
  else()
    set(source ${ARRAYS_SOURCE})
  endif()
  # The library is found at run time through the libdir that pkg-config reports.
  run(ignored ${CC} -std=c11 -Wall -Werror "-DEXPECTED_VERSION=\"${VERSION}\"" ${source} ${flags}
      -Wl,-rpath,${libdir} -o ${WORK_DIR}/${package}_app)
  run(output ${EMULATOR} ${WORK_DIR}/${package}_app)
  message(STATUS "${output}")
endforeach()
