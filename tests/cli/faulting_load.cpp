// faulting_load.cpp: a test-only build of the library that faults while it is being loaded,
// in start-up code the C runtime runs at load (a constructor on Linux, DllMain on Windows):
// VK38IF_CRASH_ON_LOAD writes through a null pointer, VK38IF_EXIT_ON_LOAD calls exit(0), and
// VK38IF_QUIT_ON_LOAD ends the process at once with status 0 (_exit on Linux, ExitProcess on
// Windows), running nothing of the process's own. Every command of the tool that loads it
// must say so and fail, never end silently or with success.
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

void fault_while_loading() {
#if defined(VK38IF_CRASH_ON_LOAD)
  // Both volatile: a store through a pointer known to be null the compiler would remove.
  volatile int *volatile nowhere = nullptr;
  *nowhere = 1;
#elif defined(VK38IF_EXIT_ON_LOAD)
  std::exit(0);
#elif defined(VK38IF_QUIT_ON_LOAD) && defined(_WIN32)
  ExitProcess(0);
#elif defined(VK38IF_QUIT_ON_LOAD)
  _exit(0);
#else
#error "define VK38IF_CRASH_ON_LOAD, VK38IF_EXIT_ON_LOAD or VK38IF_QUIT_ON_LOAD"
#endif
}

}  // namespace

#if defined(_WIN32)
// Called by the C runtime's start-up code, which this build links as DLLs usually do.
extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) fault_while_loading();
  return TRUE;
}
#else
__attribute__((constructor)) static void vk38if_fault_while_loading() { fault_while_loading(); }
#endif
