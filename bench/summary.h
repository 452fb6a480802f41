// summary.h: the table that both benchmark programs print at the end of a run: every routine's
// cost per call beside the floors and the peer measured in the same run, as ratios against
// their targets, and the thread scaling.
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
#include <vector>

namespace vk38if::bench {

inline constexpr const char *kModes[] = {"latency", "throughput"};

// What each routine is compared with, and the targets it is built to:
//   floor: its cost over the floor of its frame (the viscosity: over the pow floor plus the
//          frame floor, the four pow calls it cannot do without) at most `most`;
//   peer:  its cost over the plain Fortran peer (peer.F90) at most kPeerMost.
struct RoutineRow {
  const char *subject;
  const char *peer;
  const char *label;
  const char *floor;         // a floor subject
  const char *second_floor;  // added to the first, or nullptr
  double most;               // floor target: ratio at most this
  const char *aim_only_in;   // a mode in which `most` is an aim and not a target, or nullptr
};
inline constexpr RoutineRow kRoutineRows[] = {
    {"molar_mass", "peer_molar_mass", "molar mass", "frame_floor7", nullptr, 2.0, nullptr},
    {"enthalpy", "peer_enthalpy", "enthalpy", "frame_floor7", nullptr, 2.0, nullptr},
    {"viscosity", "peer_viscosity", "viscosity", "pow_floor", "frame_floor7", 1.05, "latency"},
    {"inverse_loading", "peer_inverse_loading", "inverse loading", "frame_floor11", nullptr, 2.0,
     nullptr},
};
inline constexpr double kPeerMost = 1.0;
struct FloorRow {
  const char *subject;
  const char *label;
};
inline constexpr FloorRow kFloorRows[] = {
    {"frame_floor7", "frame floor, 7 args"},
    {"frame_floor11", "frame floor, 11 args"},
    {"pow_floor", "pow floor, 4 calls"},
};
// The enthalpy's fixed chain of dependent operations (ChainCalls in workload.h), latency only.
inline constexpr const char *kChain = "enthalpy_chain";
inline constexpr int kChainOperations = 12;
// The inverse loading's four divisions (DivisionCalls in workload.h), throughput only.
inline constexpr const char *kDivisions = "inverse_loading_divisions";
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
    std::fprintf(out,
                 "\nCost per call, fastest repetition of each, floors and peer measured in the "
                 "same run\n");
    std::vector<std::string> missed;
    for (const char *mode : kModes) {
      std::fprintf(out, "\n%s: %s\n", mode,
                   std::string(mode) == "latency"
                       ? "each call's input waits for the previous call's result"
                       : "independent calls");
      std::fprintf(out, "  %-21s %8s %9s %7s %-16s %8s %7s %s\n", "subject", "ns/call",
                   "floor ns", "/floor", "floor target", "peer ns", "/peer", "peer target");
      for (const FloorRow &f : kFloorRows) {
        const double ns = time(f.subject, mode);
        if (ns > 0) std::fprintf(out, "  %-21s %8.2f\n", f.label, ns);
      }
      for (const RoutineRow &r : kRoutineRows) {
        const double ns = time(r.subject, mode);
        const double floor = time(r.floor, mode);
        const double second = r.second_floor ? time(r.second_floor, mode) : 0.0;
        if (ns <= 0 || floor <= 0 || second < 0) continue;
        const double ratio = ns / (floor + second);
        const bool aim = r.aim_only_in && std::string(mode) == r.aim_only_in;
        char floor_target[32];
        std::snprintf(floor_target, sizeof floor_target, "%s %.2f %s", aim ? "aim" : "<=", r.most,
                      ratio <= r.most ? "met" : "MISSED");
        if (ratio > r.most && !aim) {
          missed.push_back(std::string(r.label) + " " + mode + " /floor " + fixed(ratio) +
                           " > " + fixed(r.most));
        }
        std::fprintf(out, "  %-21s %8.2f %9.2f %7.3f %-16s", r.label, ns, floor + second, ratio,
                     floor_target);
        const double peer = time(r.peer, mode);
        if (peer > 0) {
          const double to_peer = ns / peer;
          std::fprintf(out, " %8.2f %7.3f <= %.2f %s", peer, to_peer, kPeerMost,
                       to_peer <= kPeerMost ? "met" : "MISSED");
          if (to_peer > kPeerMost) {
            missed.push_back(std::string(r.label) + " " + mode + " /peer " + fixed(to_peer) +
                             " > " + fixed(kPeerMost));
          }
        }
        std::fprintf(out, "\n");
      }
    }
    print_bounds(out);
    std::fprintf(out,
                 "\nTargets: /floor, the cost over the frame floor of the routine's frame, at "
                 "most 2.00; the\nviscosity's over the pow floor plus the frame floor at most "
                 "1.05 in throughput, and as close\nas it gets in latency (aim). /peer, the cost "
                 "over the plain Fortran peer (bench/peer.F90,\ngfortran -O2), at most 1.00 on "
                 "every platform: no slower than what a host developer would\nwrite. Both are "
                 "the library's own cost targets; docs/benchmarks.md explains the floors.\n");
    if (missed.empty()) {
      std::fprintf(out, "Every target met.\n");
    } else {
      std::fprintf(out, "Missed:");
      for (const std::string &m : missed) std::fprintf(out, " %s;", m.c_str());
      std::fprintf(out, " see docs/benchmarks.md.\n");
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
  static std::string fixed(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", x);
    return text;
  }
  // What the order of operations alone costs: the enthalpy's chain in latency, the inverse
  // loading's divisions in throughput, each beside the frame floor.
  void print_bounds(std::FILE *out) const {
    const double chain = time(kChain, "latency");
    const double enthalpy = time("enthalpy", "latency");
    const double floor7 = time("frame_floor7", "latency");
    if (chain > 0 && enthalpy > 0 && floor7 > 0) {
      std::fprintf(out,
                   "\nEnthalpy latency: its fixed chain of %d dependent double operations alone "
                   "takes %.2f ns, %.3f x the\nframe floor; the routine takes %.2f ns, the chain "
                   "plus %.2f ns for loading T and storing the result.\n",
                   kChainOperations, chain, chain / floor7, enthalpy, enthalpy - chain);
    }
    const double divisions = time(kDivisions, "throughput");
    const double loading = time("inverse_loading", "throughput");
    const double floor11 = time("frame_floor11", "throughput");
    if (divisions > 0 && loading > 0 && floor11 > 0) {
      std::fprintf(out,
                   "Inverse loading throughput: its four true divisions alone take %.2f ns per "
                   "call, %.3f x the frame\nfloor; the routine takes %.2f ns.\n",
                   divisions, divisions / floor11, loading);
    }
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
