// summary.h: the table that both benchmark programs print at the end of a run: every routine's
// cost per call beside the floors measured in the same run, as ratios, and the thread scaling.
//
// Measurements are named as the benchmarks are: "SUBJECT/latency" and "SUBJECT/throughput" in
// nanoseconds per call; thread scaling by routine and thread count, in calls per second. Each is
// the fastest of its repetitions.
#ifndef VK38IF_BENCH_SUMMARY_H
#define VK38IF_BENCH_SUMMARY_H

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace vk38if::bench {

inline constexpr const char *kModes[] = {"latency", "throughput"};

// What each routine is compared with; the targets are the costs the library is built to.
struct RoutineRow {
  const char *subject;
  const char *label;
  const char *floor;         // a floor subject
  const char *second_floor;  // added to the first, or nullptr
  double most;               // target: ratio at most this
};
inline constexpr RoutineRow kRoutineRows[] = {
    {"molar_mass", "molar mass", "frame_floor7", nullptr, 2.0},
    {"enthalpy", "enthalpy", "frame_floor7", nullptr, 2.0},
    {"viscosity", "viscosity", "pow_floor", "frame_floor7", 1.05},
    {"inverse_loading", "inverse loading", "frame_floor11", nullptr, 2.0},
};
struct FloorRow {
  const char *subject;
  const char *label;
};
inline constexpr FloorRow kFloorRows[] = {
    {"frame_floor7", "frame floor, 7 args"},
    {"frame_floor11", "frame floor, 11 args"},
    {"pow_floor", "pow floor, 4 calls"},
};
// Thread scaling: calls per second at N threads at least this fraction of N times one thread's,
// up to the physical core count.
inline constexpr double kLeastScaling = 0.9;

class Summary {
 public:
  void set_time(const std::string &name, double ns_per_call) { ns_[name] = ns_per_call; }
  void set_rate(const std::string &routine, int threads, double calls_per_second) {
    rates_[{routine, threads}] = calls_per_second;
  }

  // Rows whose measurements are missing (filtered out) are left out.
  void print(std::FILE *out, unsigned physical_cores) const {
    std::fprintf(out, "\nCost per call beside floors measured in the same run "
                      "(fastest repetition of each)\n");
    std::fprintf(out, "%-22s %-10s %9s %9s %7s  %s\n", "subject", "mode", "ns/call", "floor ns",
                 "ratio", "target");
    for (const char *mode : kModes) {
      for (const FloorRow &f : kFloorRows) {
        const double ns = time(f.subject, mode);
        if (ns > 0) std::fprintf(out, "%-22s %-10s %9.2f\n", f.label, mode, ns);
      }
      for (const RoutineRow &r : kRoutineRows) {
        const double ns = time(r.subject, mode);
        const double floor = time(r.floor, mode);
        const double second = r.second_floor ? time(r.second_floor, mode) : 0.0;
        if (ns <= 0 || floor <= 0 || second < 0) continue;
        const double ratio = ns / (floor + second);
        const std::string v = verdict(ratio <= r.most, ratio / r.most - 1);
        std::fprintf(out, "%-22s %-10s %9.2f %9.2f %7.3f  <= %.2f %s\n", r.label, mode, ns,
                     floor + second, ratio, r.most, v.c_str());
      }
    }

    if (rates_.empty()) return;
    std::fprintf(out,
                 "\nThread scaling: independent calls, each thread on frames of its own; "
                 "ratio = calls/s / (N x calls/s of 1 thread); %u physical cores\n",
                 physical_cores);
    std::fprintf(out, "%-22s %7s %14s %7s  %s\n", "routine", "threads", "calls/s", "ratio",
                 "target");
    for (const auto &[key, rate] : rates_) {
      const auto &[routine, n] = key;
      const auto one = rates_.find({routine, 1});
      if (one == rates_.end()) continue;
      const double ratio = rate / (n * one->second);
      std::fprintf(out, "%-22s %7d %14.4g %7.3f", routine.c_str(), n, rate, ratio);
      if (n == 1) {
        std::fprintf(out, "\n");
      } else if (static_cast<unsigned>(n) > physical_cores) {
        std::fprintf(out, "  none beyond the physical cores\n");
      } else {
        const std::string v = verdict(ratio >= kLeastScaling, 1 - ratio / kLeastScaling);
        std::fprintf(out, "  >= %.2f %s\n", kLeastScaling, v.c_str());
      }
    }
  }

 private:
  // Nanoseconds per call, or -1 when not measured.
  double time(const std::string &subject, const char *mode) const {
    const auto it = ns_.find(subject + "/" + mode);
    return it == ns_.end() ? -1.0 : it->second;
  }
  static std::string verdict(bool met, double shortfall) {
    if (met) return "met";
    char text[48];
    std::snprintf(text, sizeof text, "MISSED by %.1f%%", 100 * shortfall);
    return text;
  }

  std::map<std::string, double> ns_;
  std::map<std::pair<std::string, int>, double> rates_;
};

}  // namespace vk38if::bench

#endif  // VK38IF_BENCH_SUMMARY_H
