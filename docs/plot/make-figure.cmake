# make-figure.cmake: runs `vk38if sweep --csv` for the flue gas and for each pure component,
# then docs/plot/properties.gp, which draws the SVG from those files, and the PNG with PNG_OUT.
#   cmake -DTOOL=<vk38if> -DGNUPLOT=<gnuplot> -DWORK_DIR=<dir> -DOUT=<svg> [-DPNG_OUT=<png>]
#         [-DCOMMITTED=<svg>] -P make-figure.cmake
# With COMMITTED, fails unless OUT is byte for byte that file: the committed figure must be
# what the library and the script draw now.
set(sweeps
  "mixture 0.12,0.10,0.75,0.03"
  "co2 1,0,0,0" "h2o 0,1,0,0" "n2 0,0,1,0" "o2 0,0,0,1")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(sweep IN LISTS sweeps)
  separate_arguments(sweep)
  list(GET sweep 0 name)
  list(GET sweep 1 z)
  execute_process(COMMAND ${TOOL} sweep --T 200:1000:10 --z ${z} --csv
    OUTPUT_FILE ${WORK_DIR}/${name}.csv RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make-figure: ${TOOL} sweep --z ${z} exited with ${rc}: ${err}")
  endif()
endforeach()

get_filename_component(script ${CMAKE_CURRENT_LIST_DIR}/properties.gp ABSOLUTE)
execute_process(COMMAND ${GNUPLOT} -e "data='${WORK_DIR}'; out='${OUT}'" ${script}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make-figure: gnuplot exited with ${rc}: ${err}")
endif()
# The PNG beside it. Its pixels depend on the fonts installed, so no test compares its bytes.
if(PNG_OUT)
  execute_process(COMMAND ${GNUPLOT} -e "data='${WORK_DIR}'; out='${PNG_OUT}'; png=1" ${script}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make-figure: gnuplot (png) exited with ${rc}: ${err}")
  endif()
  message(STATUS "make-figure: ${PNG_OUT}")
endif()

if(COMMITTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "make-figure: ${COMMITTED} is not what the library and properties.gp "
                        "draw now (${OUT}); regenerate it: cmake --build --preset linux --target docs")
  endif()
endif()
message(STATUS "make-figure: ${OUT}")
