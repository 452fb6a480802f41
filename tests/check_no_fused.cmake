# check_no_fused.cmake: the built library holds no fused multiply-add instruction, whatever the
# processor and the user's flags: each product is rounded before its sum, as the sources say.
#   cmake -DLIBRARY=<file> -DOBJDUMP=<objdump of the library's processor, or llvm-objdump>
#         -P check_no_fused.cmake
# ARM64: fmadd, fmsub, fnmadd, fnmsub and the vector fmla, fmls; x86-64: the FMA3 and FMA4
# forms vfmadd..., vfmsub..., vfnmadd..., vfnmsub..., vfmaddsub..., vfmsubadd....
include(${CMAKE_CURRENT_LIST_DIR}/binary_inspection.cmake)

run(code ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY})
string(REGEX MATCHALL "\n *[0-9a-f]+:[ \t]+(fn?m(add|sub)|fml[as]|vfn?m(add|sub)[a-z0-9]*)[ \t][^\n]*"
       fused "${code}")
list(LENGTH fused count)
if(count GREATER 0)
  list(SUBLIST fused 0 5 shown)
  string(REPLACE "\n" "" shown "${shown}")
  fail("${count} fused multiply-add instructions, the first: ${shown}")
endif()
string(REGEX MATCHALL "\n *[0-9a-f]+:[ \t]+[a-z]" instructions "${code}")
list(LENGTH instructions total)
if(total LESS 100)
  fail("objdump -d shows ${total} instructions: not the library's code")
endif()
message(STATUS "${LIBRARY}: ${total} instructions, none fused")
