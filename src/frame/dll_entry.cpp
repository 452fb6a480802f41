// dll_entry.cpp: the entry point of the Windows DLL. The loader calls it at process and thread
// attach and detach; it answers TRUE and does nothing else. The DLL links no C runtime start-up
// code, so loading it runs no constructor, registers no atexit handler, installs no TLS callback
// and allocates nothing in the host's process.
#if defined(_WIN32)

// BOOL WINAPI (HINSTANCE, DWORD reason, LPVOID reserved), spelled without <windows.h>: BOOL is
// int, DWORD is a 32-bit unsigned long, and x64 has one calling convention.
extern "C" int vk38if_dll_entry(void * /*instance*/, unsigned long /*reason*/,
                                void * /*reserved*/) {
  return 1;  // TRUE: stay loaded
}

#endif
