// machine.h: what the benchmark reports about the machine it runs on: the processor's name,
// its physical core count, and the thread counts at which thread scaling is measured.
#ifndef VK38IF_BENCH_MACHINE_H
#define VK38IF_BENCH_MACHINE_H

#include <cpuid.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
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

inline unsigned logical_cpus() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

// Cores, not hardware threads: distinct (physical id, core id) pairs of /proc/cpuinfo on Linux,
// processor-core records on Windows; the logical CPU count where neither says.
inline unsigned physical_cores() {
  unsigned cores = 0;
#if defined(_WIN32)
  DWORD bytes = 0;
  GetLogicalProcessorInformation(nullptr, &bytes);
  std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> info(
      bytes / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION));
  if (!info.empty() && GetLogicalProcessorInformation(info.data(), &bytes)) {
    for (const auto &entry : info) cores += entry.Relationship == RelationProcessorCore;
  }
#else
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::set<std::pair<std::string, std::string>> seen;
  std::string line, package;
  while (std::getline(cpuinfo, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
    const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
    if (key == "physical id") package = value;
    if (key == "core id") seen.insert({package, value});
  }
  cores = static_cast<unsigned>(seen.size());
#endif
  return cores == 0 ? logical_cpus() : cores;
}

// 1, 2, 4, ... below the logical CPU count, then the count itself.
inline std::vector<int> thread_counts() {
  const int most = static_cast<int>(logical_cpus());
  std::vector<int> counts;
  for (int n = 1; n < most; n *= 2) counts.push_back(n);
  counts.push_back(most);
  return counts;
}

}  // namespace vk38if::bench

#endif  // VK38IF_BENCH_MACHINE_H
