# Vk38ifSourceDate.cmake: the one date that the archives and the wheel stamp on every file, so
# that two builds of the same sources give the same bytes.
# vk38if_source_date_epoch(<var> <source dir>): SOURCE_DATE_EPOCH from the environment if set;
# else the time of the last commit, where the sources are a git checkout and git is at hand;
# else 0. Zip files cannot hold a date before 1980: CPack and wheel write 1980-01-01 for 0.
function(vk38if_source_date_epoch out source_dir)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  set(epoch 0)
  find_program(VK38IF_GIT git)
  if(VK38IF_GIT AND EXISTS ${source_dir}/.git)
    execute_process(COMMAND ${VK38IF_GIT} -C ${source_dir} log -1 --format=%ct
                    RESULT_VARIABLE rc OUTPUT_VARIABLE commit_time ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(rc EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(epoch ${commit_time})
    endif()
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()
