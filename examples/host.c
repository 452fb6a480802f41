/* host.c: calls the four vk38if routines as a process-modelling host does.
 *
 * The library is loaded by file name at run time and each routine is found by name. Every
 * argument is passed by reference: flat arrays of real inputs (XIN), integer inputs (IIN)
 * and outputs (YOUT), and arrays of 1-based start positions (IPXIN, IPYOUT) that say where
 * each real input and the output begin.
 *
 * Usage: host [LIBRARY]   (default: the library beside this program; the array library,
 *                          vk38if_arrays, is looked for beside the library)
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "vk38if.h"
#include "vk38if_arrays.h"

#if defined(_WIN32)
#include <windows.h>
#define LIBRARY_FILE "vk38if.dll"
#define ARRAYS_FILE "vk38if_arrays.dll"
typedef HMODULE library_handle;
static library_handle open_library(const char *path) { return LoadLibraryA(path); }
static void *find_routine(library_handle h, const char *name) {
  return (void *)GetProcAddress(h, name);
}
static void close_library(library_handle h) { FreeLibrary(h); }
static size_t program_directory(char *buf, size_t size) {
  DWORD n = GetModuleFileNameA(NULL, buf, (DWORD)size);
  while (n > 0 && buf[n - 1] != '\\' && buf[n - 1] != '/') --n;
  return n;
}
#else
#include <dlfcn.h>
#include <unistd.h>
#define LIBRARY_FILE "libvk38if.so.1"
#define ARRAYS_FILE "libvk38if_arrays.so.1"
typedef void *library_handle;
static library_handle open_library(const char *path) { return dlopen(path, RTLD_NOW); }
static void *find_routine(library_handle h, const char *name) { return dlsym(h, name); }
static void close_library(library_handle h) { dlclose(h); }
static size_t program_directory(char *buf, size_t size) {
  ssize_t n = readlink("/proc/self/exe", buf, size - 1);
  if (n < 0) return 0;
  while (n > 0 && buf[n - 1] != '/') --n;
  return (size_t)n;
}
#endif

int main(int argc, char **argv) {
  char path[4096];
  if (argc > 1) {
    snprintf(path, sizeof path, "%s", argv[1]);
  } else {
    size_t n = program_directory(path, sizeof path);
    snprintf(path + n, sizeof path - n, "%s", LIBRARY_FILE);
  }
  library_handle lib = open_library(path);
  if (!lib) {
    fprintf(stderr, "host: cannot load %s\n", path);
    return 1;
  }

  /* A pointer to a function is converted through memcpy: ISO C has no cast from void *. */
  vk38if_routine7 molar_mass, enthalpy, viscosity;
  vk38if_routine11 inverse_loading;
  void *p;
  p = find_routine(lib, "VK38IF_PUAVMOLW"); memcpy(&molar_mass, &p, sizeof p);
  p = find_routine(lib, "VK38IF_PUGENTHM"); memcpy(&enthalpy, &p, sizeof p);
  p = find_routine(lib, "VK38IF_PUGVISC"); memcpy(&viscosity, &p, sizeof p);
  p = find_routine(lib, "VK38IF_PUGISOW"); memcpy(&inverse_loading, &p, sizeof p);
  if (!molar_mass || !enthalpy || !viscosity || !inverse_loading) {
    fprintf(stderr, "host: %s lacks a vk38if routine\n", path);
    close_library(lib);
    return 1;
  }

  /* Flue gas at 500 K. Real input 1 is T, 2 is unused by these routines, 3 is the
   * composition z(1..4) in the order CO2, H2O, N2, O2. */
  const double xin[] = {500.0, 0.0, 0.12, 0.10, 0.75, 0.03};
  const int64_t ipxin[] = {1, 2, 3}; /* T at XIN(1), z from XIN(3) */
  const int64_t iin[] = {4};         /* IIN(1): number of components */
  const int64_t ipyout[] = {1};      /* the result goes to YOUT(1) */
  const int64_t nout = 1;            /* read only by the inverse-loading routine */
  double yout[4];
  int64_t istat = 0;

  /* The molar mass takes one real input, z: its start position is XIN(3). */
  const int64_t ipxin_z[] = {3};
  molar_mass(xin, iin, yout, &nout, ipxin_z, ipyout, &istat);
  printf("mean molar mass    %.17g g/mol\n", yout[0]);

  enthalpy(xin, iin, yout, &nout, ipxin, ipyout, &istat);
  printf("molar enthalpy     %.17g kJ/mol (relative to 273.15 K)\n", yout[0]);

  viscosity(xin, iin, yout, &nout, ipxin, ipyout, &istat);
  printf("viscosity          %.17g Pa s\n", yout[0]);

  /* Inverse loading: five real inputs, of which 3 (loadings w(1..4)) and 4 (the parameter
   * array P, column by column, leading dimension IIN(2)) are read. Column c of P holds
   * (a_c, b_c) of component c's Langmuir relation. Eleven argument positions: the last four
   * carry nothing, but the routine owns their argument space during the call. */
  const double xin_w[] = {1.0, 1.0, 1.0, 0.0, /* w(1..4) at XIN(1..4) */
                          3.0, 1.0, 4.0, 2.0}; /* a1, b1, a2, b2 at XIN(5..8) */
  const int64_t ipxin_w[] = {1, 1, 1, 5, 1};    /* entries 1, 2 and 5 are never used */
  const int64_t iin_w[] = {0, 2, 0};            /* IIN(2) = 2: leading dimension of P */
  const int64_t nout_w = 4;                     /* all four outputs */
  inverse_loading(xin_w, iin_w, yout, &nout_w, ipxin_w, ipyout, &istat, NULL, NULL, NULL, NULL);
  printf("inverse loading    %.17g %.17g %.17g %.17g\n", yout[0], yout[1], yout[2], yout[3]);
  printf("status             %lld\n", (long long)istat);

  /* Many states in one call: the array library, beside the library loaded above, calls its
   * viscosity routine once per state, here the flue gas at three temperatures (a z stride of
   * 0: one composition for every state). */
  char arrays_path[4096];
  size_t dir = strlen(path);
  while (dir > 0 && path[dir - 1] != '/' && path[dir - 1] != '\\') --dir;
  snprintf(arrays_path, sizeof arrays_path, "%.*s%s", (int)dir, path, ARRAYS_FILE);
  library_handle arrays = open_library(arrays_path);
  if (!arrays) {
    fprintf(stderr, "host: cannot load %s\n", arrays_path);
    close_library(lib);
    return 1;
  }
  {
    int64_t (*viscosity_many)(vk38if_routine7, int64_t, const double *, int64_t,
                              const double *, int64_t, int64_t, double *);
    p = find_routine(arrays, "vk38if_viscosity_many");
    memcpy(&viscosity_many, &p, sizeof p);
    const double temperatures[3] = {400.0, 500.0, 600.0};
    double many[3];
    if (viscosity_many &&
        viscosity_many(viscosity, 3, temperatures, 1, xin + 2, 0, 4, many) == 0) {
      printf("viscosity at 400, 500, 600 K  %.17g %.17g %.17g Pa s\n", many[0], many[1],
             many[2]);
    }
    close_library(arrays);
  }

  close_library(lib);
  return 0;
}
