// find_crt_pow.h: finds the C runtime's pow that the library calls, at run time and the way
// the library binds it, so that a checker forms its expected viscosity with the very same
// function: on Windows msvcrt.dll's export, on Linux the first pow in the process's global
// scope (an LD_PRELOAD shim's, if there is one, as for the library).
#ifndef VK38IF_TOOLS_FIND_CRT_POW_H
#define VK38IF_TOOLS_FIND_CRT_POW_H

#include <string>

#if defined(_WIN32)
#include "library_loader.h"
#else
#include <dlfcn.h>
#endif

namespace vk38if::host {

using PowFunction = double (*)(double, double);

struct CrtPow {
  PowFunction function = nullptr;  // null when not found
  std::string origin;              // the file it comes from, or what went wrong
};

inline CrtPow find_crt_pow() {
  CrtPow p;
#if defined(_WIN32)
  // The library imports pow from msvcrt.dll by name; this is the same module and export,
  // kept loaded for as long as the process runs.
  static const Library crt("msvcrt.dll", Library::Search::kSystemDirectory);
  if (!crt.loaded()) {
    p.origin = "msvcrt.dll does not load: " + crt.error();
    return p;
  }
  p.function = reinterpret_cast<PowFunction>(crt.symbol("pow"));
  p.origin = p.function ? "msvcrt.dll" : "msvcrt.dll exports no pow";
#else
  // The library's reference to pow is bound in the global scope first, in load order: the
  // executable, LD_PRELOAD objects, then their dependencies (the C math library). On glibc
  // x86-64 that reference is to pow's core without its wrapper, __pow_finite@GLIBC_2.15
  // (src/props/pow_import.h), and an unversioned __pow_finite of an object ahead of the C
  // library (an LD_PRELOAD shim) takes it too. dlvsym never returns such an unversioned one,
  // and dlsym never the C library's, which has no default version: so the first of the scope,
  // unless it comes from the object that also defines the versioned one, which is then the
  // function bound.
#if defined(__GLIBC__) && defined(__x86_64__)
  void *found = dlsym(RTLD_DEFAULT, "__pow_finite");
  if (void *versioned = dlvsym(RTLD_DEFAULT, "__pow_finite", "GLIBC_2.15")) {
    Dl_info first{};
    Dl_info bound{};
    if (!found || (dladdr(found, &first) && dladdr(versioned, &bound) &&
                   first.dli_fbase == bound.dli_fbase)) {
      found = versioned;
    }
  }
#else
  void *found = dlsym(RTLD_DEFAULT, "pow");
#endif
  if (!found) {
    p.origin = "no pow in the process's global scope";
    return p;
  }
  p.function = reinterpret_cast<PowFunction>(found);
  Dl_info info{};
  p.origin = dladdr(found, &info) && info.dli_fname ? info.dli_fname : "(unknown file)";
#endif
  return p;
}

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_FIND_CRT_POW_H
