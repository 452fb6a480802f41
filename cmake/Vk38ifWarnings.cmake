# vk38if_warnings(target): the project's warning set, errors when VK38IF_WERROR is on.
function(vk38if_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${VK38IF_WERROR}>:/WX>
      $<$<CXX_COMPILER_ID:Clang>:-Wshadow -Wconversion -Wno-sign-conversion>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion $<$<BOOL:${VK38IF_WERROR}>:-Werror>)
  endif()
endfunction()
