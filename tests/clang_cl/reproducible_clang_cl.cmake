# reproducible_clang_cl.cmake: builds the clang-cl library a second time, from the same sources
# in another folder, and compares its vk38if.dll and vk38if.pdb with the first build's byte for
# byte (no time stamp, and no path of either build folder, in either file).
#   cmake -DSOURCE_DIR=<src> -DFIRST=<first build folder> -DWORK_DIR=<dir> -DGENERATOR=<gen>
#         -DMAKE_PROGRAM=<ninja> "-DCONFIGURE_OPTIONS=<-Dx=y;...>" -P reproducible_clang_cl.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
# A folder whose path differs from the first build's in length as well as in name.
set(second ${WORK_DIR}/a-second-clang-cl-build)
run_step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${second} -G ${GENERATOR}
         -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} ${CONFIGURE_OPTIONS})
run_step(${CMAKE_COMMAND} --build ${second})
foreach(file bin/vk38if.dll bin/vk38if.pdb)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FIRST}/${file} ${second}/${file}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "reproducible_clang_cl: ${FIRST}/${file} and ${second}/${file} differ")
  endif()
  file(SIZE ${FIRST}/${file} size)
  message(STATUS "${file}: ${size} bytes, the same in both builds")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
