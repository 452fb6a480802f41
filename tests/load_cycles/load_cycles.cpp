// load_cycles.cpp: loads and unloads the library 10,000 times, as a host that opens and closes
// a flowsheet does, with one call of the viscosity routine each time, and fails if the process
// keeps anything of it: the allocated heap blocks (every heap of the process on Windows,
// malloc's on Linux) and the private memory must be the same after the last cycle as after
// the warm-up cycles, which pay for whatever the loader and the C runtime set up once.
//   load_cycles [LIBRARY]   (default: the library beside this program)
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#endif

#include "double_bits.h"
#include "host_frame.h"
#include "library_loader.h"
#include "worked_results.h"

namespace {

namespace host = vk38if::host;

constexpr int kCycles = 10000;
// glibc's loader grows tables of its own over the first loads of any library (by 10 KB over the
// first ten, then not at all up to 20,000), so the first 100 cycles are the warm-up.
constexpr int kWarmUpCycles = 100;

// What the process holds, by each of kMeasures; kMeasures[0] and [1] must be measurable.
constexpr int kMeasureCount = 3;
using Footprint = std::uint64_t[kMeasureCount];

#if defined(_WIN32)

constexpr const char *kMeasures[kMeasureCount] = {
    "heap blocks (every heap of the process)", "committed private bytes (VirtualQuery)",
    "private bytes (PrivateUsage, 0 where not reported)"};

void measure(Footprint &f) {
  f[0] = 0;
  HANDLE heaps[256];
  const DWORD count = GetProcessHeaps(256, heaps);
  for (DWORD k = 0; k < count && k < 256; ++k) {
    if (!HeapLock(heaps[k])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[k], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++f[0];
    }
    HeapUnlock(heaps[k]);
  }
  // Wine leaves PrivateUsage at 0; the committed private regions of the address space are
  // the same quantity, counted directly.
  f[1] = 0;
  MEMORY_BASIC_INFORMATION region;
  const char *address = nullptr;
  while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) f[1] += region.RegionSize;
    const char *next = static_cast<const char *>(region.BaseAddress) + region.RegionSize;
    if (next <= address) break;
    address = next;
  }
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  f[2] = 0;
  if (GetProcessMemoryInfo(GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                           sizeof counters)) {
    f[2] = counters.PrivateUsage;
  }
}

#else

// glibc keeps no count of allocated blocks, so the bytes malloc has handed out stand in for
// it; private memory is the data size of /proc/self/statm (heap, anonymous mappings, writable
// library data), read without allocating.
constexpr const char *kMeasures[kMeasureCount] = {
    "heap bytes in use (mallinfo2)", "private data bytes (/proc/self/statm)",
    "heap bytes from the system (mallinfo2 arena)"};

void measure(Footprint &f) {
  const struct mallinfo2 info = mallinfo2();
  f[0] = info.uordblks + info.hblkhd;
  f[1] = 0;
  char text[256] = {};
  const int fd = open("/proc/self/statm", O_RDONLY);
  if (fd >= 0) {
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    unsigned long long fields[6] = {};
    if (n > 0 && std::sscanf(text, "%llu %llu %llu %llu %llu %llu", &fields[0], &fields[1],
                             &fields[2], &fields[3], &fields[4], &fields[5]) == 6) {
      f[1] = fields[5] * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    }
  }
  f[2] = info.arena + info.hblkhd;
}

#endif

}  // namespace

int main(int argc, char **argv) {
  const std::string path = argc > 1 ? argv[1] : host::default_library_path();
  const host::MixtureCase &c = host::kViscosityCases[0];
  host::Frame frame = host::mixture_frame(host::Routine::kViscosity, c.t, c.nc, c.z);

  Footprint first = {};  // after the warm-up
  for (int cycle = 1; cycle <= kCycles; ++cycle) {
    {
      host::Library library(path);
      if (!library.loaded()) {
        std::printf("load_cycles: FAIL: %s does not load (cycle %d): %s\n", path.c_str(), cycle,
                    library.error().c_str());
        return 1;
      }
      const auto viscosity = library.routines().viscosity;
      if (!viscosity) {
        std::printf("load_cycles: FAIL: VK38IF_PUGVISC does not resolve\n");
        return 1;
      }
      frame.yout[0] = host::kMarker;
      frame.istat = host::kStatusPreset;
      viscosity(frame.xin.data(), frame.iin.data(), frame.yout.data(), &frame.nout,
                frame.ipxin.data(), frame.ipyout.data(), &frame.istat);
      // A library that stays mapped (a unique symbol makes glibc keep it) would hide a leak.
      if (!library.close() || host::still_loaded(path)) {
        std::printf("load_cycles: FAIL: %s does not unload (cycle %d)\n", path.c_str(), cycle);
        return 1;
      }
    }
    // Checked after the unload, so that the check's own allocations fall outside the cycle.
    if (host::bits_of(frame.yout[0]) != host::bits_of(c.expected) || frame.istat != 1) {
      std::printf("load_cycles: FAIL: cycle %d: %s\n", cycle,
                  host::first_mismatch(host::expected_outputs(2, &c.expected, 1), frame).c_str());
      return 1;
    }
    if (cycle == kWarmUpCycles) measure(first);
  }
  Footprint last = {};
  measure(last);

  std::printf("load_cycles: %d cycles of %s\n", kCycles, path.c_str());
  bool retained = false;
  for (int k = 0; k < kMeasureCount; ++k) {
    std::printf("  %s: %" PRIu64 " after cycle %d, %" PRIu64 " after the last\n",
                kMeasures[k], first[k], kWarmUpCycles, last[k]);
    retained = retained || last[k] != first[k];
  }
  if (first[0] == 0 || first[1] == 0) {
    std::printf("load_cycles: FAIL: the process's heap or private memory could not be measured\n");
    return 1;
  }
  if (retained) {
    std::printf("load_cycles: FAIL: the process retains memory from loading the library\n");
    return 1;
  }
  std::printf("load_cycles: nothing retained\n");
  return 0;
}
