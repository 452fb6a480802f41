# build_wheel.cmake: lays out the package in a fresh STAGE folder, with the libraries inside it
# stripped as `cmake --install` strips them (so they are the archives' bytes) and the facts of
# the build in vk38if/_build.py, and builds the platform wheel WHEEL from it (python -m build,
# no isolation, no network).
#   cmake -DPYTHON=<python3> -DSOURCE=<python/> -DLIBRARY=<built vk38if> -DLIBRARY_FILE=<name the
#         package loads> -DARRAYS=<built vk38if_arrays> -DARRAYS_FILE=<its name>
#         -DEXTENSION=<built extension module, or empty> -DEXTENSION_FILE=<its name in the
#         package: _native.abi3.so, _native.pyd> -DSTRIP=<strip>
#         -DVERSION=<package version> -DPOW10=<crt|exact> -DPLATFORM=<linux_x86_64|win_amd64>
#         -DSTAGE=<dir> -DWHEEL=<file> -P build_wheel.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/vk38if)
file(COPY ${SOURCE}/setup.py ${SOURCE}/README.md ${SOURCE}/../LICENSE DESTINATION ${STAGE})
# The extension module is built on CPython 3.11's stable ABI: the wheel that carries it is for
# 3.11 and later (setup.py tags it cp311-abi3).
file(READ ${SOURCE}/pyproject.toml pyproject)
if(EXTENSION)
  string(REPLACE "requires-python = \">=3.9\"" "requires-python = \">=3.11\"" pyproject
         "${pyproject}")
endif()
file(WRITE ${STAGE}/pyproject.toml "${pyproject}")
file(GLOB modules ${SOURCE}/vk38if/*.py)
list(FILTER modules EXCLUDE REGEX "/_build\\.py$")
file(COPY ${modules} DESTINATION ${STAGE}/vk38if)

# The install's strip, with the same PE time stamp (Vk38ifInstall.cmake: SOURCE_DATE_EPOCH, or
# 0 when it is not set).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} 0)
endif()
set(pairs "${LIBRARY}|${LIBRARY_FILE}" "${ARRAYS}|${ARRAYS_FILE}")
if(EXTENSION)
  list(APPEND pairs "${EXTENSION}|${EXTENSION_FILE}")
endif()
foreach(pair IN LISTS pairs)
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 built)
  list(GET pair 1 name)
  file(COPY_FILE ${built} ${STAGE}/vk38if/${name})
  execute_process(COMMAND ${STRIP} ${STAGE}/vk38if/${name} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "build_wheel: ${STRIP} ${name} exited with ${rc}")
  endif()
endforeach()
unset(ENV{SOURCE_DATE_EPOCH})

file(SHA256 ${STAGE}/vk38if/${LIBRARY_FILE} library_sha256)
file(WRITE ${STAGE}/vk38if/_build.py
"\"\"\"Facts of the build that made this package, written by build_wheel.cmake.\"\"\"
VERSION = \"${VERSION}\"
# The viscosity's 10^x: \"crt\", the C runtime's pow, or \"exact\", the library's own correctly
# rounded exp10; true of the library file whose SHA-256 follows.
POW10 = \"${POW10}\"
LIBRARY_SHA256 = \"${library_sha256}\"
")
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
