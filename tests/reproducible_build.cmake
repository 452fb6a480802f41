# reproducible_build.cmake: builds the project a second time, from the same sources in another
# directory, installs both trees, and compares the library of the two byte for byte: in the
# build trees (symbols and all) and installed (stripped). The installed library must also have
# no symbols and no debug sections, and a DLL read-only resources. With TOOL, the command-line
# tool likewise; with WHEEL, the Python wheel of the two build trees; with CPACK, the archives
# that cpack makes of the two.
#   cmake -DSOURCE_DIR=<src> -DBUILD_DIR=<first build tree> -DWORK_DIR=<dir>
#         -DGENERATOR=<gen> -DMAKE_PROGRAM=<ninja> "-DCONFIGURE_OPTIONS=<-Dx=y;...>"
#         -DBUILT=<library in a build tree, relative> -DINSTALLED=<library in the install tree>
#         [-DTOOL=<tool in a build tree, relative> -DINSTALLED_TOOL=<in the install tree>]
#         [-DWHEEL=<wheel in a build tree, relative>] [-DCPACK=<cpack>]
#         -DFORMAT=elf|pe -DOBJDUMP=<objdump> -DNM=<nm> -P reproducible_build.cmake
include(${CMAKE_CURRENT_LIST_DIR}/binary_inspection.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(second ${WORK_DIR}/second-build)
# Plain `cmake --install`, as a user runs it: stripped by default. The first tree is installed
# and packed before the second is built, so that a time stamped by the install, by cpack or by
# the build would differ.
run_step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/first-installed)
if(CPACK)
  run_step(${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/first-package)
endif()
if(TOOL)
  set(tools ON)
else()
  set(tools OFF)
endif()
run_step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${second} -G ${GENERATOR}
         -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} ${CONFIGURE_OPTIONS}
         -DVK38IF_BUILD_TESTS=OFF -DVK38IF_BUILD_EXAMPLES=OFF -DVK38IF_BUILD_BENCHMARKS=OFF
         -DVK38IF_BUILD_TOOLS=${tools})
run_step(${CMAKE_COMMAND} --build ${second} --parallel 4)
run_step(${CMAKE_COMMAND} --install ${second} --prefix ${WORK_DIR}/second-installed)
if(CPACK)
  run_step(${CPACK} --config ${second}/CPackConfig.cmake -B ${WORK_DIR}/second-package)
endif()

set(pairs "${BUILD_DIR}/${BUILT}|${second}/${BUILT}"
          "${WORK_DIR}/first-installed/${INSTALLED}|${WORK_DIR}/second-installed/${INSTALLED}")
if(TOOL)
  list(APPEND pairs "${BUILD_DIR}/${TOOL}|${second}/${TOOL}"
       "${WORK_DIR}/first-installed/${INSTALLED_TOOL}|${WORK_DIR}/second-installed/${INSTALLED_TOOL}")
endif()
if(WHEEL)
  list(APPEND pairs "${BUILD_DIR}/${WHEEL}|${second}/${WHEEL}")
endif()
if(CPACK)
  file(GLOB archives RELATIVE ${WORK_DIR}/first-package
       ${WORK_DIR}/first-package/*.zip ${WORK_DIR}/first-package/*.tar.gz)
  if(NOT archives)
    message(FATAL_ERROR "reproducible_build: cpack made no archive in ${WORK_DIR}/first-package")
  endif()
  foreach(archive IN LISTS archives)
    list(APPEND pairs "${WORK_DIR}/first-package/${archive}|${WORK_DIR}/second-package/${archive}")
  endforeach()
endif()

foreach(pair IN LISTS pairs)
  string(REPLACE "|" ";" files "${pair}")
  list(GET files 0 first_file)
  list(GET files 1 second_file)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first_file} ${second_file}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "reproducible_build: ${first_file} and ${second_file} differ")
  endif()
  file(SIZE ${first_file} size)
  message(STATUS "${first_file}: ${size} bytes, the same in both builds")
endforeach()

set(LIBRARY ${WORK_DIR}/first-installed/${INSTALLED})
check_stripped()
message(STATUS "${LIBRARY}: stripped")
# The install's strip keeps the DLL's resources read-only (binutils' strip would not).
if(LIBRARY MATCHES "\\.dll$")
  check_read_only_resources()
  message(STATUS "${LIBRARY}: .rsrc read-only")
endif()
