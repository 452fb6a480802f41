# build_wheel.cmake: lays out the package with the library inside it in a fresh STAGE folder
# and builds the platform wheel WHEEL from it (python -m build, no isolation, no network).
#   cmake -DPYTHON=<python3> -DSOURCE=<python/> -DLIBRARY=<built library> -DLIBRARY_FILE=<name
#         the package loads> -DPLATFORM=<linux_x86_64|win_amd64> -DSTAGE=<dir> -DWHEEL=<file>
#         -P build_wheel.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/vk38if)
file(COPY ${SOURCE}/pyproject.toml ${SOURCE}/setup.py ${SOURCE}/README.md ${SOURCE}/../LICENSE
     DESTINATION ${STAGE})
file(GLOB modules ${SOURCE}/vk38if/*.py)
file(COPY ${modules} DESTINATION ${STAGE}/vk38if)
file(COPY_FILE ${LIBRARY} ${STAGE}/vk38if/${LIBRARY_FILE})
file(WRITE ${STAGE}/setup.cfg "[bdist_wheel]\nplat_name = ${PLATFORM}\n")

get_filename_component(dist ${WHEEL} DIRECTORY)
file(REMOVE ${WHEEL})
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
# wheel dates every file of the zip by SOURCE_DATE_EPOCH, else by the time of the run: 0 where
# the user sets nothing, which wheel writes as 1980-01-01, the first date a zip can hold.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} 0)
endif()
execute_process(COMMAND ${PYTHON} -m build --wheel --no-isolation --outdir ${dist} ${STAGE}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WHEEL})
  message(FATAL_ERROR "build_wheel: ${PYTHON} -m build exited with ${rc}, expected ${WHEEL}:\n${out}")
endif()
