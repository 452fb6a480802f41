# pkg_config_build.cmake: builds consumer/app.c with the flags that pkg-config gives for an
# installed vk38if, and runs it.
#   cmake -DPKG_CONFIG=<pkg-config> -DCC=<C compiler> -DPC_DIR=<prefix/lib/pkgconfig>
#         -DVERSION=<x.y.z> -DSOURCE=<app.c> -DWORK_DIR=<dir> -P pkg_config_build.cmake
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
run(version ${PKG_CONFIG} --modversion vk38if)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "pkg_config_build: vk38if.pc says version ${version}, the build is ${VERSION}")
endif()
run(flags ${PKG_CONFIG} --cflags --libs vk38if)
run(libdir ${PKG_CONFIG} --variable=libdir vk38if)
separate_arguments(flags UNIX_COMMAND "${flags}")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# The library is found at run time through the libdir that pkg-config reports.
run(ignored ${CC} -std=c11 -Wall -Werror "-DEXPECTED_VERSION=\"${VERSION}\"" ${SOURCE} ${flags} -Wl,-rpath,${libdir} -o ${WORK_DIR}/app)
run(output ${WORK_DIR}/app)
message(STATUS "${output}")
