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
// up to the physical core count. The floor's scaling is the machine's own.
inline constexpr double kLeastScaling = 0.9;
inline constexpr const char *kScalingFloor = "frame_floor7";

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
                 "\nThread scaling: independent calls, each thread on frames of its own; %u "
                 "physical cores\n  ratio = calls/s / (N x calls/s of 1 thread); of floor = "
                 "ratio / the floor's ratio, since the floor shares nothing and scales as the "
                 "machine does\n",
                 physical_cores);
    std::fprintf(out, "%-22s %7s %14s %7s %8s  %s\n", "subject", "threads", "calls/s", "ratio",
                 "of floor", "target");
    for (const auto &[key, rate] : rates_) {
      const auto &[subject, n] = key;
      const double ratio = scaling(subject, n);
      if (ratio < 0) continue;
      const bool is_floor = subject == kScalingFloor;
      std::fprintf(out, "%-22s %7d %14.4g %7.3f", label(subject), n, rate, ratio);
      const double floor_ratio = scaling(kScalingFloor, n);
      if (n == 1 || is_floor) {
        std::fprintf(out, "\n");
        continue;
      }
      if (floor_ratio > 0) {
        std::fprintf(out, " %8.3f", ratio / floor_ratio);
      } else {
        std::fprintf(out, " %8s", "");
      }
      if (static_cast<unsigned>(n) > physical_cores) {
        std::fprintf(out, "  none beyond the physical cores\n");
      } else {
        const std::string v = verdict(ratio >= kLeastScaling, 1 - ratio / kLeastScaling);
        std::fprintf(out, "  >= %.2f %s\n", kLeastScaling, v.c_str());
      }
    }
  }

 private:
  static const char *label(const std::string &subject) {
    for (const FloorRow &f : kFloorRows) {
      if (subject == f.subject) return f.label;
    }
    for (const RoutineRow &r : kRoutineRows) {
      if (subject == r.subject) return r.label;
    }
    return subject.c_str();
  }
  // Calls per second at n threads over n times that of one thread, or -1 when not measured.
  double scaling(const std::string &subject, int n) const {
    const auto one = rates_.find({subject, 1});
    const auto many = rates_.find({subject, n});
    if (one == rates_.end() || many == rates_.end()) return -1.0;
    return many->second / (n * one->second);
  }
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
