# Vk38ifDocs.cmake: the `docs` target redraws docs/img/properties.svg (and .png) from the library's own
# numbers (the vk38if tool's sweeps, then gnuplot); the test docs_figure fails when the
# committed figure is no longer what they draw. Native builds with the tool only.
find_program(VK38IF_GNUPLOT gnuplot)
if(NOT TARGET vk38if_cli OR CMAKE_CROSSCOMPILING)
  return()
endif()
if(NOT VK38IF_GNUPLOT)
  message(STATUS "gnuplot not found (Debian: gnuplot-nox): no docs target, no docs_figure test")
  return()
endif()

set(VK38IF_FIGURE ${PROJECT_SOURCE_DIR}/docs/img/properties.svg)
set(VK38IF_FIGURE_SCRIPT ${PROJECT_SOURCE_DIR}/docs/plot/make-figure.cmake)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:vk38if_cli> -DGNUPLOT=${VK38IF_GNUPLOT}
          -DWORK_DIR=${PROJECT_BINARY_DIR}/docs -DOUT=${VK38IF_FIGURE}
          -DPNG_OUT=${PROJECT_SOURCE_DIR}/docs/img/properties.png -P ${VK38IF_FIGURE_SCRIPT}
  DEPENDS vk38if_cli vk38if
  COMMENT "Drawing docs/img/properties.svg and .png from vk38if sweep --csv"
  VERBATIM)

if(VK38IF_BUILD_TESTS)
  add_test(NAME docs_figure
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:vk38if_cli> -DGNUPLOT=${VK38IF_GNUPLOT}
            -DWORK_DIR=${PROJECT_BINARY_DIR}/docs-check
            -DOUT=${PROJECT_BINARY_DIR}/docs-check/properties.svg -DCOMMITTED=${VK38IF_FIGURE}
            -P ${VK38IF_FIGURE_SCRIPT})
endif()
