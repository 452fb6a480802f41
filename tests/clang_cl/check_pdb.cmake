# check_pdb.cmake: the DLL's debug directory names vk38if.pdb without a folder, with the GUID
# and age of the PDB beside it, and that PDB has the four routines among its public symbols.
#   cmake -DLIBRARY=<vk38if.dll> -DPDB=<vk38if.pdb> -DREADOBJ=<llvm-readobj> -DPDBUTIL=<llvm-pdbutil> -P check_pdb.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../binary_inspection.cmake)

run(directory ${READOBJ} --coff-debug-directory ${LIBRARY})
if(NOT directory MATCHES "PDBGUID: \\(([0-9A-F ]+)\\)\n *PDBAge: ([0-9]+)\n *PDBFileName: ([^\n]*)\n")
  fail("no CodeView record in the debug directory:\n${directory}")
endif()
set(age ${CMAKE_MATCH_2})
set(name "${CMAKE_MATCH_3}")
string(REPLACE " " ";" b "${CMAKE_MATCH_1}")
if(NOT name STREQUAL "vk38if.pdb")
  fail("the debug directory names '${name}', expected vk38if.pdb alone (no build folder)")
endif()
# The GUID's first three fields are stored little-endian.
list(GET b 3 2 1 0 5 4 7 6 f1)
list(SUBLIST b 8 8 f2)
string(JOIN "" guid ${f1} ${f2})

run(summary ${PDBUTIL} dump --summary ${PDB})
if(NOT summary MATCHES "Age: ([0-9]+)\n *GUID: {([0-9A-F-]+)}")
  fail("${PDB}: no age and GUID in:\n${summary}")
endif()
string(REPLACE "-" "" pdb_guid "${CMAKE_MATCH_2}")
if(NOT pdb_guid STREQUAL guid OR NOT CMAKE_MATCH_1 STREQUAL age)
  fail("${PDB} is GUID ${pdb_guid} age ${CMAKE_MATCH_1}; the DLL wants ${guid} age ${age}")
endif()

run(publics ${PDBUTIL} dump --publics ${PDB})
foreach(routine VK38IF_PUAVMOLW VK38IF_PUGENTHM VK38IF_PUGISOW VK38IF_PUGVISC)
  if(NOT publics MATCHES "`${routine}`")
    fail("${PDB} has no public symbol ${routine}")
  endif()
endforeach()
message(STATUS "${LIBRARY}: its PDB is ${PDB}, with the four routines")
