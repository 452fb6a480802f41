# check_imports.cmake: a Windows program imports from KERNEL32.dll and msvcrt.dll alone.
#   cmake -DLIBRARY=<file.exe> -DOBJDUMP=<objdump> -P check_imports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../binary_inspection.cmake)
run(headers ${OBJDUMP} -p ${LIBRARY})
check_system_imports("${headers}")
message(STATUS "${LIBRARY}: imports only KERNEL32.dll and msvcrt.dll")
