# Provides GTest::gtest and GTest::gtest_main: the system package on Linux, and for the
# Windows cross-build GoogleTest built from its sources (VK38IF_GOOGLETEST_SOURCE_DIR,
# /usr/src/googletest by default).
if(CMAKE_CROSSCOMPILING)
  if(NOT EXISTS ${VK38IF_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found at ${VK38IF_GOOGLETEST_SOURCE_DIR}; "
                        "install Debian's googletest package or set VK38IF_GOOGLETEST_SOURCE_DIR")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VK38IF_GOOGLETEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()

include(GoogleTest)

# vk38if_add_gtest(name SOURCES... [LIBRARIES...] [TEST_PREFIX prefix]): a GoogleTest program
# whose cases ctest runs one by one (named prefix + case, for a second build of the same cases).
# Windows programs link their C++ runtime statically, so that they start under Wine and on a
# bare Windows machine alike.
function(vk38if_add_gtest name)
  cmake_parse_arguments(ARG "" "TEST_PREFIX" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  vk38if_warnings(${name})
  if(WIN32)
    target_link_options(${name} PRIVATE -static)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${ARG_TEST_PREFIX}")
endfunction()
