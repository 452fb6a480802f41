# sources.cmake: the library's sources, the one list that every build of it takes
# (vk38if_add_library in src/CMakeLists.txt, the WebAssembly build in wasm/), for the variant
# that VK38IF_POW10 names. They compile in this order as one translation unit:
#   VK38IF_FRAME_SOURCE      the exported routines, the frame step
#   VK38IF_PROPERTY_SOURCES  the property steps; the viscosity's variant is a file of its own,
#                            props/viscosity_crt.cpp or props/viscosity_exact.cpp
#   VK38IF_EXP10_SOURCES     the library's own 10^x for the exact variant, else nothing
set(VK38IF_FRAME_SOURCE ${CMAKE_CURRENT_LIST_DIR}/frame/routines.cpp)
set(VK38IF_PROPERTY_SOURCES
  props/molar_mass.cpp
  props/enthalpy.cpp
  props/viscosity_${VK38IF_POW10}.cpp
  props/inverse_loading.cpp)
list(TRANSFORM VK38IF_PROPERTY_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
set(VK38IF_EXP10_SOURCES "")
if(VK38IF_POW10 STREQUAL "exact")
  set(VK38IF_EXP10_SOURCES ${CMAKE_CURRENT_LIST_DIR}/exp10/exp10.cpp)
endif()
