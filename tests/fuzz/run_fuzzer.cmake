# run_fuzzer.cmake: runs a libFuzzer target for a bounded time on a copy of the committed seed
# corpus, so that the inputs it adds never change the source tree.
#   cmake -DFUZZER=<program> "-DCORPUS=<seed dir>[;<seed dir>...]" -DWORK=<scratch dir>
#         -DSECONDS=<n> -P run_fuzzer.cmake
# A failing input is left in <scratch dir>/artifacts.
foreach(var FUZZER CORPUS WORK SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzzer.cmake: -D${var}=... is missing")
  endif()
endforeach()
set(seeds "")
foreach(dir IN LISTS CORPUS)
  file(GLOB dir_seeds ${dir}/*)
  if(NOT dir_seeds)
    message(FATAL_ERROR "run_fuzzer.cmake: no seed inputs in ${dir}")
  endif()
  list(APPEND seeds ${dir_seeds})
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
list(LENGTH seeds seed_count)
message(STATUS "fuzzing for ${SECONDS} s from ${seed_count} seed inputs")

execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -print_final_stats=1
          -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run_fuzzer.cmake: ${FUZZER} failed (${rc}); the failing input is in "
                      "${WORK}/artifacts")
endif()
