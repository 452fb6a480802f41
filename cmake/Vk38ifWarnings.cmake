# vk38if_warnings(target): the project's warning set, errors when VK38IF_WERROR is on.
function(vk38if_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion $<$<BOOL:${VK38IF_WERROR}>:-Werror>)
endfunction()
