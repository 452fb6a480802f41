# run_step.cmake: the one way the cmake -P scripts of the tests run a program. run_step(<command>)
# stops the script with the command, its exit status and what it printed when the status is not
# 0, naming the script; what it wrote to standard output is left in run_step_output.
get_filename_component(run_step_script "${CMAKE_SCRIPT_MODE_FILE}" NAME_WE)

function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${run_step_script}: ${command} exited with ${rc}:\n${out}${err}")
  endif()
  set(run_step_output "${out}" PARENT_SCOPE)
endfunction()
