// routine_pointers.cpp: the library's routines as the function pointers that the array
// library's functions take, for the benchmark's module, where JavaScript cannot name a table
// slot. 0 molar mass, 1 enthalpy, 2 viscosity; the inverse loading has a call of its own.
#include "vk38if.h"

extern "C" {

__attribute__((visibility("default"))) vk38if_routine7 vk38if_bench_routine7(int which) {
  return which == 0 ? &VK38IF_PUAVMOLW : which == 1 ? &VK38IF_PUGENTHM : &VK38IF_PUGVISC;
}

__attribute__((visibility("default"))) vk38if_routine11 vk38if_bench_routine11() {
  return &VK38IF_PUGISOW;
}

}  // extern "C"
