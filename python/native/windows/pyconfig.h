/* pyconfig.h for vk38if._native built with mingw-w64 for 64-bit Windows CPython, on the stable
 * ABI. The Linux build of CPython's headers (Debian's python3-dev) is platform-neutral apart
 * from this file, which says what the platform is; python/CMakeLists.txt copies the headers
 * into the build tree with this file in place of Debian's, whose only job is to pick a Linux
 * configuration. What follows is what a 64-bit Windows CPython is: LLP64 (long is 32 bits),
 * a 16-bit wchar_t, its C API imported from python3.dll with __declspec(dllimport), and the
 * module's init function exported. Nothing here reaches past the limited API. */
#ifndef Py_CONFIG_H
#define Py_CONFIG_H

#if !defined(_WIN64) || !defined(__MINGW64__)
#error "this pyconfig.h is for mingw-w64 builds for 64-bit Windows only"
#endif

#define MS_WIN32
#define MS_WIN64
#define MS_WINDOWS
#define NT_THREADS
#define WITH_THREAD
#define HAVE_DECLSPEC_DLL
#define Py_ENABLE_SHARED 1

#include <stdint.h>
typedef long long Py_ssize_t;
#define HAVE_PY_SSIZE_T 1
#define PY_SSIZE_T_MAX INT64_MAX

#define SIZEOF_SHORT 2
#define SIZEOF_INT 4
#define SIZEOF_LONG 4
#define SIZEOF_LONG_LONG 8
#define SIZEOF_DOUBLE 8
#define SIZEOF_FLOAT 4
#define SIZEOF_VOID_P 8
#define SIZEOF_SIZE_T 8
#define SIZEOF_TIME_T 8
#define SIZEOF_WCHAR_T 2
#define SIZEOF__BOOL 1
#define SIZEOF_OFF_T 4
#define SIZEOF_FPOS_T 8
#define SIZEOF_HKEY 8
#define ALIGNOF_SIZE_T 8
#define ALIGNOF_LONG 4

#define HAVE_STDARG_PROTOTYPES
#define HAVE_WCHAR_H 1
#define HAVE_SYS_STAT_H 1
#define PY_LITTLE_ENDIAN_BY_CONFIG 1
#define DOUBLE_IS_LITTLE_ENDIAN_IEEE754 1

#endif /* Py_CONFIG_H */
