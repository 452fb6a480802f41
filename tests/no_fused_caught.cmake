# no_fused_caught.cmake: check_no_fused.cmake must see what it looks for. Compiles one library
# source into an object with contraction allowed (-ffp-contract=fast after the library's own
# -ffp-contract=off, and FMA instructions on x86-64), runs the check on the object, and expects
# it to fail naming fused multiply-add instructions. The source is compiled from a copy without
# its include of fp_rules.h, whose pragma would keep GCC from fusing anything.
#   cmake -DCOMPILER=<c++, or clang-cl with -DSTYLE=msvc> -DSOURCE=<library source>
#         -DOBJDUMP=<objdump> -DWORK_DIR=<dir> [-DEXTRA_FLAGS=<flag;...>] -P no_fused_caught.cmake
foreach(var COMPILER SOURCE OBJDUMP WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "no_fused_caught.cmake: -D${var}=... is missing")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${SOURCE} NAME_WE)
get_filename_component(source_dir ${SOURCE} DIRECTORY)
set(object ${WORK_DIR}/${name}_contracted.obj)
file(READ ${SOURCE} text)
string(REGEX REPLACE "#include \"[./]*(props/)?fp_rules.h\"\n" "" unpinned "${text}")
if(unpinned STREQUAL text)
  message(FATAL_ERROR "${SOURCE} has no include of fp_rules.h to leave out")
endif()
set(copy ${WORK_DIR}/${name}_unpinned.cpp)
file(WRITE ${copy} "${unpinned}")
if(STYLE STREQUAL "msvc")
  set(compile ${COMPILER} /nologo -TP ${EXTRA_FLAGS} -std:c++17 /O2 /fp:precise
      /clang:-ffp-contract=off /clang:-ffp-contract=fast -I${source_dir} /Fo${object} -c -- ${copy})
else()
  set(compile ${COMPILER} -std=c++17 -O2 -ffp-contract=off -fno-fast-math -ffp-contract=fast
      ${EXTRA_FLAGS} -I${source_dir} -c ${copy} -o ${object})
endif()
execute_process(COMMAND ${compile} RESULT_VARIABLE rc OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not compile ${SOURCE} with -ffp-contract=fast:\n${errors}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -DLIBRARY=${object} -DOBJDUMP=${OBJDUMP}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_no_fused.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(rc EQUAL 0)
  message(FATAL_ERROR "check_no_fused.cmake passed ${object}, compiled with -ffp-contract=fast:\n${output}${errors}")
endif()
string(REGEX REPLACE "[ \t\n]+" " " errors "${errors}")  # CMake wraps the message's lines
if(NOT errors MATCHES "[1-9][0-9]* fused multiply-add instructions, the first: ")
  message(FATAL_ERROR "check_no_fused.cmake failed ${object}, but not for fused instructions:\n${errors}")
endif()
string(REGEX MATCH "[1-9][0-9]* fused multiply-add instructions" found "${errors}")
message(STATUS "caught in ${name}.cpp compiled with -ffp-contract=fast: ${found}")
