// retaining_library.cpp: makes a test-only build of the library keep 4 KB of the process's heap
// at every load and never give it back, as start-up code that forgets a table would.
// load_cycles must fail against that build; it shows that the measurement sees a leak.
#if defined(_WIN32)

#include <windows.h>

// Called by the C runtime's start-up code, which this build links as DLLs usually do.
extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) HeapAlloc(GetProcessHeap(), 0, 4096);
  return TRUE;
}

#else

#include <cstdlib>

// Each load is a fresh copy of this variable, so the block of the previous load is lost.
void *volatile vk38if_retained_block = nullptr;

__attribute__((constructor)) static void vk38if_retain_block() {
  vk38if_retained_block = std::malloc(4096);
}

#endif
