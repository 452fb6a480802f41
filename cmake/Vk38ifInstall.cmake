# Vk38ifInstall.cmake: what `cmake --install` lays out, and the CPack archives made from it.
#   include/                 vk38if.h, vk38if_version.h (generated), vk38if.f90, vk38if_arrays.h
#   lib/                     libvk38if.so*, libvk38if_arrays.so* (Linux); on Windows the import
#                            libraries, vk38if.lib and vk38if_arrays.lib for MSVC-ABI linkers and
#                            libvk38if.dll.a and libvk38if_arrays.dll.a for GNU ld, and their .def
#   bin/                     vk38if.dll, vk38if_arrays.dll (Windows; with vk38if.pdb from an
#                            MSVC-ABI build), the vk38if tool
#   lib/cmake/vk38if/        vk38ifConfig.cmake, vk38ifConfigVersion.cmake, vk38ifTargets*.cmake
#   lib/pkgconfig/           vk38if.pc, vk38if_arrays.pc
#   share/vk38if/vectors/    the test vectors that `vk38if check` runs
#   share/vk38if/python/     the Python wheel, vk38if-<version>-py3-none-<platform>.whl
#   share/vk38if/bindings/   csharp/Vk38if.cs and Example.cs, vba/vk38if.bas, octave/: the MEX
#                            gateways' sources, and the built .mex files where Octave was found
#   README, LICENSE, CHANGELOG, docs/ and examples/host.c: at the top on Windows,
#                            share/doc/vk38if/ elsewhere
# Included last from the top-level CMakeLists.txt, so that every target is known here.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VK38IF_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vk38if)
if(WIN32)
  set(VK38IF_DOC_DIR .)
else()
  set(VK38IF_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
endif()

# The install tree and the archives hold stripped binaries: `cmake --install` strips by default
# (the build tree keeps its symbols and debug information; `cmake -DCMAKE_INSTALL_DO_STRIP=0
# -P cmake_install.cmake` installs them unstripped). binutils' strip stamps a PE file with
# SOURCE_DATE_EPOCH, or with the current time where it is unset, so while the binaries are
# installed it is 0, as the linker leaves the stamp: the installed vk38if.dll is the same bytes
# from every build of the same sources, and in the archive too, where cpack sets the variable
# to the date of the sources (Vk38ifCPackOptions.cmake.in). The variable is given back its
# value after the binaries.
install(CODE [[
if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
  set(CMAKE_INSTALL_DO_STRIP 1)
endif()
set(vk38if_had_epoch 0)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(vk38if_had_epoch 1)
  set(vk38if_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} 0)
]])

# vk38if_arrays (not in an MSVC-ABI build) is exported as vk38if::arrays.
set(installed_libraries vk38if)
if(TARGET vk38if_arrays)
  set_target_properties(vk38if_arrays PROPERTIES EXPORT_NAME arrays)
  list(APPEND installed_libraries vk38if_arrays)
endif()
install(TARGETS ${installed_libraries} EXPORT vk38ifTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/vk38if.h ${VK38IF_GENERATED_INCLUDE_DIR}/vk38if_version.h
              ${PROJECT_SOURCE_DIR}/include/vk38if_arrays.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(EXISTS ${PROJECT_SOURCE_DIR}/include/vk38if.f90)
  install(FILES ${PROJECT_SOURCE_DIR}/include/vk38if.f90 DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
if(WIN32)
  # With the .def a user of another toolchain can make an import library of their own.
  install(FILES ${PROJECT_SOURCE_DIR}/src/frame/vk38if.def
                ${PROJECT_SOURCE_DIR}/src/arrays/vk38if_arrays.def
          DESTINATION ${CMAKE_INSTALL_LIBDIR})
  if(MSVC)
    install(FILES $<TARGET_PDB_FILE:vk38if> DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    install(FILES $<TARGET_LINKER_FILE_DIR:vk38if>/vk38if.lib
                  $<TARGET_LINKER_FILE_DIR:vk38if_arrays>/vk38if_arrays.lib
            DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endif()

# The command-line tool finds the library beside itself or in ../lib, and the vectors in
# ../share/vk38if/vectors.
if(TARGET vk38if_cli)
  install(TARGETS vk38if_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(CODE [[
if(vk38if_had_epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${vk38if_epoch}")
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
]])
install(FILES ${VK38IF_VECTOR_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vk38if/vectors)

if(VK38IF_WHEEL)
  install(FILES ${VK38IF_WHEEL} DESTINATION ${CMAKE_INSTALL_DATADIR}/vk38if/python)
endif()

# The declarations for C# and Excel VBA (docs/csharp.md, docs/excel.md).
install(FILES ${PROJECT_SOURCE_DIR}/bindings/csharp/Vk38if.cs ${PROJECT_SOURCE_DIR}/bindings/csharp/Example.cs
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vk38if/bindings/csharp)
install(FILES ${PROJECT_SOURCE_DIR}/bindings/vba/vk38if.bas
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vk38if/bindings/vba)
# The Octave and MATLAB MEX functions (docs/octave.md): the sources in every archive, for
# MATLAB's mex and Octave's mkoctfile on any system, and the .mex files that this build made
# (native Linux builds with Octave), which find the libraries in lib/ by their run path.
set(octave_sources vk38if_mex.h)
foreach(function molar_mass enthalpy viscosity inverse_loading)
  list(APPEND octave_sources vk38if_${function}.c)
endforeach()
list(TRANSFORM octave_sources PREPEND ${PROJECT_SOURCE_DIR}/bindings/octave/)
install(FILES ${octave_sources} DESTINATION ${CMAKE_INSTALL_DATADIR}/vk38if/bindings/octave)
if(VK38IF_OCTAVE_TARGETS)
  install(TARGETS ${VK38IF_OCTAVE_TARGETS}
          LIBRARY DESTINATION ${CMAKE_INSTALL_DATADIR}/vk38if/bindings/octave)
endif()

# The user's README (docs/archive/README.md: what is in the archive, how to check it and call
# the library), not the developers' README.md, whose commands need the source tree. It is made
# for this archive: the sections marked <!-- if CONDITION... --> ... <!-- end --> are kept when
# every condition holds (linux or windows, the platform; wheel, tool, arrays, what the build
# installs) and dropped otherwise, so that a Windows user reads Windows commands and every file
# it names is in the archive (the test archive_readme_names); @VK38IF_PACKAGE@ and
# @VK38IF_WHEEL_NAME@ are the variant's own names. A line under its title names the variant.
file(READ ${PROJECT_SOURCE_DIR}/docs/archive/README.md VK38IF_ARCHIVE_README)
set(readme_conditions "")
if(WIN32)
  list(APPEND readme_conditions windows)
else()
  list(APPEND readme_conditions linux)
endif()
if(VK38IF_WHEEL)
  list(APPEND readme_conditions wheel)
  get_filename_component(VK38IF_WHEEL_NAME ${VK38IF_WHEEL} NAME)
endif()
if(TARGET vk38if_cli)
  list(APPEND readme_conditions tool)
endif()
if(TARGET vk38if_arrays)
  list(APPEND readme_conditions arrays)
endif()
set(VK38IF_PACKAGE vk38if-${PROJECT_VERSION})
if(VK38IF_POW10 STREQUAL "exact")
  string(APPEND VK38IF_PACKAGE -exact)
endif()
if(WIN32)
  string(APPEND VK38IF_PACKAGE -win64)
else()
  string(APPEND VK38IF_PACKAGE -linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
# The comment that opens the template is for its readers, not the archive's.
string(REGEX REPLACE "^<!--[^>]*-->\n" "" VK38IF_ARCHIVE_README "${VK38IF_ARCHIVE_README}")
# Innermost section first: the last opening marker before the first end marker.
while(TRUE)
  string(FIND "${VK38IF_ARCHIVE_README}" "<!-- end -->" section_end)
  if(section_end EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${VK38IF_ARCHIVE_README}" 0 ${section_end} before_end)
  string(FIND "${before_end}" "<!-- if " section_start REVERSE)
  if(section_start EQUAL -1)
    message(FATAL_ERROR "docs/archive/README.md: an <!-- end --> with no <!-- if ... --> before it")
  endif()
  string(SUBSTRING "${before_end}" ${section_start} -1 section)
  string(REGEX MATCH "^<!-- if ([a-z ]+) -->\n?" opening "${section}")
  if(NOT opening)
    message(FATAL_ERROR "docs/archive/README.md: a malformed section marker: ${section}")
  endif()
  string(REPLACE " " ";" wanted "${CMAKE_MATCH_1}")
  set(keep TRUE)
  foreach(condition IN LISTS wanted)
    if(NOT condition IN_LIST readme_conditions)
      set(keep FALSE)
    endif()
  endforeach()
  string(LENGTH "${opening}" opening_length)
  string(SUBSTRING "${section}" ${opening_length} -1 body)
  if(NOT keep)
    set(body "")
  endif()
  string(SUBSTRING "${VK38IF_ARCHIVE_README}" 0 ${section_start} head)
  math(EXPR tail_start "${section_end} + 12")
  string(SUBSTRING "${VK38IF_ARCHIVE_README}" ${tail_start} -1 tail)
  # A section of whole lines takes its markers' line ends with it; one within a line, none.
  if(opening MATCHES "\n$" AND tail MATCHES "^\n")
    string(SUBSTRING "${tail}" 1 -1 tail)
  endif()
  set(VK38IF_ARCHIVE_README "${head}${body}${tail}")
endwhile()
string(CONFIGURE "${VK38IF_ARCHIVE_README}" VK38IF_ARCHIVE_README @ONLY)
if(VK38IF_POW10 STREQUAL "exact")
  set(VK38IF_VARIANT_LINE "This is the exact build (${VK38IF_VARIANT_TEXT}): the viscosity \
uses the library's own correctly rounded power of ten, so every result has the same bits on \
Linux and Windows.")
else()
  set(VK38IF_VARIANT_LINE "This is the crt build (${VK38IF_VARIANT_TEXT}): the viscosity's \
power of ten comes from the C runtime's pow, so its last bit can differ between Linux and \
Windows; the exact build, in the archives named `-exact-`, gives the same bits on both.")
endif()
string(REGEX REPLACE "^(# [^\n]*\n)" "\\1\n${VK38IF_VARIANT_LINE}\n" VK38IF_ARCHIVE_README
       "${VK38IF_ARCHIVE_README}")
# Copied only when it changed.
file(WRITE ${PROJECT_BINARY_DIR}/archive/README.md.new "${VK38IF_ARCHIVE_README}")
configure_file(${PROJECT_BINARY_DIR}/archive/README.md.new ${PROJECT_BINARY_DIR}/archive/README.md
               COPYONLY)
install(FILES ${PROJECT_BINARY_DIR}/archive/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${VK38IF_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/host.c DESTINATION ${VK38IF_DOC_DIR}/examples)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${VK38IF_DOC_DIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.svg" PATTERN "*.png" PATTERN plot EXCLUDE
        PATTERN archive EXCLUDE)

# find_package(vk38if): the imported targets vk38if::vk38if and vk38if::arrays, relocatable
# with the tree.
install(EXPORT vk38ifTargets NAMESPACE vk38if:: DESTINATION ${VK38IF_CMAKE_DIR})
# The same from the build tree: find_package(vk38if) with vk38if_DIR set to the build folder.
export(EXPORT vk38ifTargets NAMESPACE vk38if:: FILE ${PROJECT_BINARY_DIR}/vk38ifTargets.cmake)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vk38ifConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vk38ifConfig.cmake INSTALL_DESTINATION ${VK38IF_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vk38ifConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vk38ifConfig.cmake
              ${PROJECT_BINARY_DIR}/vk38ifConfigVersion.cmake
        DESTINATION ${VK38IF_CMAKE_DIR})

# pkg-config: prefix found from the .pc file's own place, so an unpacked archive works as is.
file(RELATIVE_PATH VK38IF_PC_TO_PREFIX
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" VK38IF_PC_TO_PREFIX "${VK38IF_PC_TO_PREFIX}")
foreach(pc vk38if vk38if_arrays)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# CPack: vk38if-<version>-win64.zip and vk38if-<version>-linux-x86_64.tar.gz; an exact build
# (VK38IF_POW10=exact) names its own, vk38if-<version>-exact-win64.zip and
# vk38if-<version>-exact-linux-x86_64.tar.gz, whose wheel's version carries +exact. The Linux
# archive has the README at its top as well as in share/doc/vk38if (an installed tree keeps it
# in share/doc/vk38if alone).
set(CPACK_PACKAGE_NAME vk38if)
set(CPACK_PACKAGE_VENDOR "vk38if developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_BINARY_DIR}/archive/README.md)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION})
if(VK38IF_POW10 STREQUAL "exact")
  string(APPEND CPACK_PACKAGE_FILE_NAME -exact)
endif()
string(APPEND CPACK_PACKAGE_FILE_NAME -${CPACK_SYSTEM_NAME})
if(NOT WIN32)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/archive/readme_at_top.cmake CONTENT [[
file(INSTALL "@PROJECT_BINARY_DIR@/archive/README.md" DESTINATION "${CMAKE_INSTALL_PREFIX}")
]] @ONLY)
  set(CPACK_INSTALL_SCRIPTS ${PROJECT_BINARY_DIR}/archive/readme_at_top.cmake)
endif()
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
# Every file of the archive, and the gzip header, dated by SOURCE_DATE_EPOCH (0 unless the user
# sets it), not by the run.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/Vk38ifCPackOptions.cmake)
include(CPack)
