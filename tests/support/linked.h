// linked.h: the routines as a program linked against the library calls them.
#ifndef VK38IF_TESTS_LINKED_H
#define VK38IF_TESTS_LINKED_H

#include "routines.h"
#include "vk38if.h"

namespace vk38if::test {

inline host::Routines linked_routines() {
  host::Routines r;
  r.molar_mass = &VK38IF_PUAVMOLW;
  r.enthalpy = &VK38IF_PUGENTHM;
  r.inverse_loading = &VK38IF_PUGISOW;
  r.viscosity = &VK38IF_PUGVISC;
  return r;
}

}  // namespace vk38if::test

#endif  // VK38IF_TESTS_LINKED_H
