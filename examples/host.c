/* host.c: calls the four vk38if routines as a process-modelling host does.
 *
 * The library is loaded by file name at run time and each routine is found by name. Every
 * argument is passed by reference: flat arrays of real inputs (XIN), integer inputs (IIN)
 * and outputs (YOUT), and arrays of 1-based start positions (IPXIN, IPYOUT) that say where
 * each real input and the output begin.
 *
 * Usage: host [LIBRARY]   (default: the library beside this program)
 *
 * Last, many states in one call: the array library beside the library (vk38if_arrays), given
 * the viscosity routine found here, evaluates three temperatures in one native loop.
 *
 * Each routine's status word ISTAT is checked after its call: vk38if's routines store 1; a
 * library that stores anything else (or nothing) gets one line on stderr naming the routine
 * and the status, its result is not printed, and the exit status is 3.
 *
 * A path is made a full path before it is loaded. On Windows paths are UTF-16 from the
 * command line (wmain) to LoadLibraryExW, so that a folder of any name works. When the library
 * does not load, one line on stderr names the path in UTF-8 and the system's reason. The build
 * commands for both platforms are in the archive's README ("The example host").
 */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200809L /* getcwd, readlink */
#endif
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "vk38if.h"
#include "vk38if_arrays.h"

static const char usage[] =
    "Usage: host [LIBRARY]\n"
    "\n"
    "Loads the vk38if library (by default the one beside this program), calls its four\n"
    "routines for a flue gas at 500 K as a process-modelling host does, and prints the\n"
    "results. Exit status 0 on success, 1 when the library does not load or lacks a\n"
    "routine, 2 for a mistake in the command line, 3 when a routine reports a status\n"
    "other than 1.\n";

#if defined(_WIN32)
#include <windows.h>
typedef wchar_t path_char;
#define PATH_TEXT(s) L##s
#define LIBRARY_FILE L"vk38if.dll"
#define ARRAYS_FILE L"vk38if_arrays.dll"
#define PATH_SIZE 32768
static int same_text(const wchar_t *a, const wchar_t *b) { return wcscmp(a, b) == 0; }

/* A UTF-16 path as UTF-8, for messages; an unpaired surrogate becomes U+FFFD. */
static const char *utf8(const wchar_t *wide, char *buf, int size) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, buf, size, NULL, NULL);
  if (n == 0) buf[0] = '\0';
  return buf;
}

/* The full path, so that the loader takes exactly this file and searches its folder, not the
 * program's, for what it imports. */
static size_t full_path(const wchar_t *path, wchar_t *buf, size_t size) {
  DWORD n = GetFullPathNameW(path, (DWORD)size, buf, NULL);
  return n > 0 && n < size ? n : 0;
}

static size_t program_directory(wchar_t *buf, size_t size) {
  DWORD n = GetModuleFileNameW(NULL, buf, (DWORD)size);
  if (n == 0 || n >= size) return 0;
  while (n > 0 && buf[n - 1] != L'\\' && buf[n - 1] != L'/') --n;
  return n;
}

typedef HMODULE library_handle;
static library_handle open_library(const wchar_t *path) {
  return LoadLibraryExW(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}
static void *find_routine(library_handle h, const char *name) {
  return (void *)GetProcAddress(h, name);
}
static void close_library(library_handle h) { FreeLibrary(h); }

/* The system's reason for the last failure, in UTF-8, without its line end and full stop, and
 * with "the file" for the "%1" that some messages hold (the path is printed before it). */
static const char *load_error(const wchar_t *path, char *buf, int size) {
  DWORD code = GetLastError();
  wchar_t text[1024];
  wchar_t *at;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                           code, 0, text, 1000, NULL);
  int used;
  (void)path;
  while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L' ' ||
                   text[n - 1] == L'.')) {
    --n;
  }
  text[n] = L'\0';
  if ((at = wcsstr(text, L"%1")) != NULL) {
    memmove(at + 8, at + 2, (wcslen(at + 2) + 1) * sizeof *at);
    memcpy(at, L"the file", 8 * sizeof *at);
  }
  utf8(n > 0 ? text : L"LoadLibraryExW failed", buf, size - 24);
  used = (int)strlen(buf);
  snprintf(buf + used, (size_t)(size - used), " (error %lu)", (unsigned long)code);
  return buf;
}
#else
#include <dlfcn.h>
#include <unistd.h>
typedef char path_char;
#define PATH_TEXT(s) s
#define LIBRARY_FILE "libvk38if.so.1"
#define ARRAYS_FILE "libvk38if_arrays.so.1"
#define PATH_SIZE 4096
static int same_text(const char *a, const char *b) { return strcmp(a, b) == 0; }
static const char *utf8(const char *path, char *buf, int size) {
  (void)buf;
  (void)size;
  return path;
}

static size_t full_path(const char *path, char *buf, size_t size) {
  size_t n = 0;
  if (path[0] != '/') {
    if (!getcwd(buf, size)) return 0;
    n = strlen(buf);
    if (n + 1 < size) buf[n++] = '/';
  }
  if (n + strlen(path) >= size) return 0;
  strcpy(buf + n, path);
  return n + strlen(path);
}

static size_t program_directory(char *buf, size_t size) {
  ssize_t n = readlink("/proc/self/exe", buf, size - 1);
  if (n < 0) return 0;
  while (n > 0 && buf[n - 1] != '/') --n;
  return (size_t)n;
}

typedef void *library_handle;
static library_handle open_library(const char *path) { return dlopen(path, RTLD_NOW); }
static void *find_routine(library_handle h, const char *name) { return dlsym(h, name); }
static void close_library(library_handle h) { dlclose(h); }

/* dlerror()'s reason, without the path it starts with (the message names the path already). */
static const char *load_error(const char *path, char *buf, int size) {
  const char *why = dlerror();
  size_t n = strlen(path);
  if (!why) why = "dlopen failed";
  if (strncmp(why, path, n) == 0 && strncmp(why + n, ": ", 2) == 0) why += n + 2;
  snprintf(buf, (size_t)size, "%s", why);
  return buf;
}
#endif

/* Whether a routine's call succeeded: ISTAT is 1. Otherwise one line on stderr. */
static int reported_success(const char *routine, int64_t istat) {
  if (istat == 1) return 1;
  fprintf(stderr, "host: %s reported ISTAT %lld, not 1: its result is not used\n", routine,
          (long long)istat);
  return 0;
}

#if defined(_WIN32)
int wmain(int argc, wchar_t **argv)
#else
int main(int argc, char **argv)
#endif
{
  static path_char path[PATH_SIZE];
  static char shown[4 * PATH_SIZE];
  static char why[4096];
  if (argc > 1 &&
      (same_text(argv[1], PATH_TEXT("--help")) || same_text(argv[1], PATH_TEXT("-h")))) {
    fputs(usage, stdout);
    return 0;
  }
  if (argc > 2 || (argc == 2 && argv[1][0] == PATH_TEXT('-'))) {
    fputs("host: the one argument is the library's path (host --help)\n", stderr);
    return 2;
  }
  if (argc > 1) {
    if (!full_path(argv[1], path, PATH_SIZE)) {
      fprintf(stderr, "host: the path is too long: %s\n", utf8(argv[1], shown, sizeof shown));
      return 1;
    }
  } else {
    size_t n = program_directory(path, PATH_SIZE);
    if (n + sizeof LIBRARY_FILE / sizeof(path_char) > PATH_SIZE) return 1;
    memcpy(path + n, LIBRARY_FILE, sizeof LIBRARY_FILE);
  }
  library_handle lib = open_library(path);
  if (!lib) {
    /* One line: the full path tried, in UTF-8, and the system's reason. */
    load_error(path, why, sizeof why);
    fprintf(stderr, "host: cannot load %s: %s\n", utf8(path, shown, sizeof shown), why);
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
    fprintf(stderr, "host: %s lacks a vk38if routine\n", utf8(path, shown, sizeof shown));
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
  int64_t istat = 0; /* set to 0 before each call, so that a routine that stores none shows */
  int failed = 0;

  /* The molar mass takes one real input, z: its start position is XIN(3). */
  const int64_t ipxin_z[] = {3};
  molar_mass(xin, iin, yout, &nout, ipxin_z, ipyout, &istat);
  if (reported_success("VK38IF_PUAVMOLW", istat)) {
    printf("mean molar mass    %.17g g/mol\n", yout[0]);
  } else {
    failed = 1;
  }

  istat = 0;
  enthalpy(xin, iin, yout, &nout, ipxin, ipyout, &istat);
  if (reported_success("VK38IF_PUGENTHM", istat)) {
    printf("molar enthalpy     %.17g kJ/mol (relative to 273.15 K)\n", yout[0]);
  } else {
    failed = 1;
  }

  istat = 0;
  viscosity(xin, iin, yout, &nout, ipxin, ipyout, &istat);
  if (reported_success("VK38IF_PUGVISC", istat)) {
    printf("viscosity          %.17g Pa s\n", yout[0]);
  } else {
    failed = 1;
  }

  /* Inverse loading: five real inputs, of which 3 (loadings w(1..4)) and 4 (the parameter
   * array P, column by column, leading dimension IIN(2)) are read. Column c of P holds
   * (a_c, b_c) of component c's Langmuir relation. Eleven argument positions: the last four
   * carry nothing, but the routine owns their argument space during the call. */
  const double xin_w[] = {1.0, 1.0, 1.0, 0.0, /* w(1..4) at XIN(1..4) */
                          3.0, 1.0, 4.0, 2.0}; /* a1, b1, a2, b2 at XIN(5..8) */
  const int64_t ipxin_w[] = {1, 1, 1, 5, 1};    /* entries 1, 2 and 5 are never used */
  const int64_t iin_w[] = {0, 2, 0};            /* IIN(2) = 2: leading dimension of P */
  const int64_t nout_w = 4;                     /* all four outputs */
  istat = 0;
  inverse_loading(xin_w, iin_w, yout, &nout_w, ipxin_w, ipyout, &istat, NULL, NULL, NULL, NULL);
  if (reported_success("VK38IF_PUGISOW", istat)) {
    printf("inverse loading    %.17g %.17g %.17g %.17g\n", yout[0], yout[1], yout[2], yout[3]);
    printf("status             %lld\n", (long long)istat);
  } else {
    failed = 1;
  }

  /* Many states in one call: the array library, beside the library loaded above, calls its
   * viscosity routine once per state, here the flue gas at three temperatures (a z stride of
   * 0: one composition for every state). */
  static path_char arrays_path[PATH_SIZE];
  size_t dir = 0;
  for (size_t k = 0; path[k]; ++k) {
    if (path[k] == PATH_TEXT('/') || path[k] == PATH_TEXT('\\')) dir = k + 1;
  }
  if (dir + sizeof ARRAYS_FILE / sizeof(path_char) <= PATH_SIZE) {
    memcpy(arrays_path, path, dir * sizeof(path_char));
    memcpy(arrays_path + dir, ARRAYS_FILE, sizeof ARRAYS_FILE);
    library_handle arrays = open_library(arrays_path);
    if (!arrays) {
      printf("array library      not beside the library: %s\n",
             utf8(arrays_path, shown, sizeof shown));
    } else {
      int64_t (*viscosity_many)(vk38if_routine7, int64_t, const double *, int64_t,
                                const double *, int64_t, int64_t, double *);
      p = find_routine(arrays, "vk38if_viscosity_many");
      memcpy(&viscosity_many, &p, sizeof p);
      const double temperatures[3] = {400.0, 500.0, 600.0};
      double many[3];
      /* The number of states whose ISTAT was not 1, or a negative status for a refusal. */
      const int64_t bad = viscosity_many
          ? viscosity_many(viscosity, 3, temperatures, 1, xin + 2, 0, 4, many) : -1;
      if (bad == 0) {
        printf("viscosity at 400, 500, 600 K  %.17g %.17g %.17g Pa s\n", many[0], many[1],
               many[2]);
      } else if (bad > 0) {
        fprintf(stderr, "host: VK38IF_PUGVISC reported an ISTAT other than 1 for %lld of 3 "
                        "states in one array call\n", (long long)bad);
        failed = 1;
      }
      close_library(arrays);
    }
  }

  close_library(lib);
  return failed ? 3 : 0;
}
