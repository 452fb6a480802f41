// machine.h: what the benchmark reports about the machine it runs on: the processor's name,
// the CPUs this process may use and their physical cores, the thread counts at which thread
// scaling is measured, and the tick of the clock that times the runs.
#ifndef VK38IF_BENCH_MACHINE_H
#define VK38IF_BENCH_MACHINE_H

#include <cpuid.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>

#include <cstdlib>
#include <fstream>
#endif

namespace vk38if::bench {

// The processor's brand string (CPUID leaves 0x80000002 to 0x80000004), "" if it has none.
inline std::string cpu_model() {
  unsigned int words[12] = {};
  for (unsigned int leaf = 0; leaf < 3; ++leaf) {
    unsigned int *w = words + 4 * leaf;
    if (!__get_cpuid(0x80000002u + leaf, &w[0], &w[1], &w[2], &w[3])) return "";
  }
  char text[sizeof words + 1] = {};
  std::memcpy(text, words, sizeof words);
  std::string s(text);
  const auto first = s.find_first_not_of(' ');
  const auto last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The processor's family and model as lscpu gives them ("family 25, model 1"), from CPUID
// leaf 1: the extended fields add to the base ones when the base family is 15.
inline std::string cpu_family_model() {
  unsigned int a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1u, &a, &b, &c, &d)) return "";
  const unsigned int base_family = (a >> 8) & 0xfu;
  unsigned int family = base_family;
  unsigned int model = (a >> 4) & 0xfu;
  if (base_family == 0xfu) family += (a >> 20) & 0xffu;
  if (base_family == 0xfu || base_family == 6u) model += ((a >> 16) & 0xfu) << 4;
  return "family " + std::to_string(family) + ", model " + std::to_string(model);
}

// The logical CPUs this process may run on: its affinity mask (sched_getaffinity on Linux,
// GetProcessAffinityMask on Windows), which taskset, a container or a job object may narrow
// below the machine's count. Threads beyond it would only take turns.
#if defined(_WIN32)
inline DWORD_PTR usable_cpu_mask() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
  return process;
}
#endif

inline unsigned usable_cpus() {
  unsigned n = 0;
#if defined(_WIN32)
  for (DWORD_PTR mask = usable_cpu_mask(); mask != 0; mask &= mask - 1) ++n;
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = static_cast<unsigned>(CPU_COUNT(&set));
#endif
  if (n == 0) n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

// Cores, not hardware threads, among the CPUs this process may use: distinct (physical id,
// core id) pairs of its processors in /proc/cpuinfo on Linux, processor-core records that hold
// one of its CPUs on Windows; the usable CPU count where neither says.
inline unsigned physical_cores() {
  unsigned cores = 0;
#if defined(_WIN32)
  const DWORD_PTR usable = usable_cpu_mask();
  DWORD bytes = 0;
  GetLogicalProcessorInformation(nullptr, &bytes);
  std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> info(
      bytes / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION));
  if (!info.empty() && GetLogicalProcessorInformation(info.data(), &bytes)) {
    for (const auto &entry : info) {
      cores += entry.Relationship == RelationProcessorCore && (entry.ProcessorMask & usable) != 0;
    }
  }
#else
  cpu_set_t usable;
  CPU_ZERO(&usable);
  const bool have_mask = sched_getaffinity(0, sizeof usable, &usable) == 0;
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::set<std::pair<std::string, std::string>> seen;
  std::string line, package;
  int processor = -1;
  while (std::getline(cpuinfo, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
    const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
    if (key == "processor") processor = std::atoi(value.c_str());
    if (key == "physical id") package = value;
    const bool mine = !have_mask || (processor >= 0 && processor < CPU_SETSIZE &&
                                     CPU_ISSET(processor, &usable));
    if (key == "core id" && mine) seen.insert({package, value});
  }
  cores = static_cast<unsigned>(seen.size());
#endif
  return cores == 0 ? usable_cpus() : cores;
}

// 1, 2, 4, ... below the count of CPUs this process may use, then that count itself.
inline std::vector<int> thread_counts() {
  const int most = static_cast<int>(usable_cpus());
  std::vector<int> counts;
  for (int n = 1; n < most; n *= 2) counts.push_back(n);
  counts.push_back(most);
  return counts;
}

// The steady clock's tick: the least step between two readings taken one after the other,
// over many tries (on Linux about the cost of a reading, under Wine the 100 ns of its counter).
inline double clock_tick_seconds() {
  using Clock = std::chrono::steady_clock;
  double least = 1.0;
  for (int i = 0; i < 10000; ++i) {
    const auto start = Clock::now();
    auto next = Clock::now();
    while (next == start) next = Clock::now();
    least = std::min(least, std::chrono::duration<double>(next - start).count());
  }
  return least;
}

}  // namespace vk38if::bench

#endif  // VK38IF_BENCH_MACHINE_H
