// routines.h: the four routines as function pointers, however a program came by them: resolved
// in a library loaded at run time (library_loader.h) or taken from a program linked against it.
#ifndef VK38IF_TOOLS_ROUTINES_H
#define VK38IF_TOOLS_ROUTINES_H

#include "vk38if.h"

namespace vk38if::host {

// The four routines; null where a name did not resolve.
struct Routines {
  vk38if_routine7 molar_mass = nullptr;       // VK38IF_PUAVMOLW
  vk38if_routine7 enthalpy = nullptr;         // VK38IF_PUGENTHM
  vk38if_routine11 inverse_loading = nullptr; // VK38IF_PUGISOW
  vk38if_routine7 viscosity = nullptr;        // VK38IF_PUGVISC
  bool complete() const { return molar_mass && enthalpy && inverse_loading && viscosity; }
};

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_ROUTINES_H
