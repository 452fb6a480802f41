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
#include <cstdlib>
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
// Thread scaling: a routine's calls per second at N threads over N times one thread's, at least
// this fraction of the same ratio of the frame floor (which shares nothing, so that its
// scaling is the machine's own), up to the physical cores the process may use.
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
      std::fprintf(out, "  %-21s %8s %9s %7s %-22s %8s %7s %s\n", "subject", "ns/call",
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
        const bool floor_met = ratio <= r.most;
        if (!floor_met && !aim) {
          missed.push_back(std::string(r.label) + " " + mode + " /floor " + shown(ratio, r.most) +
                           " > " + fixed2(r.most));
        }
        std::fprintf(out, "  %-21s %8.2f %9.2f %7s %-22s", r.label, ns, floor + second,
                     shown(ratio, r.most).c_str(), at_most(floor_met, r.most, aim).c_str());
        const double peer = time(r.peer, mode);
        if (peer > 0) {
          const double to_peer = ns / peer;
          const bool peer_met = to_peer <= kPeerMost;
          std::fprintf(out, " %8.2f %7s %s", peer, shown(to_peer, kPeerMost).c_str(),
                       at_most(peer_met, kPeerMost, false).c_str());
          if (!peer_met) {
            missed.push_back(std::string(r.label) + " " + mode + " /peer " +
                             shown(to_peer, kPeerMost) + " > " + fixed2(kPeerMost));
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
    if (!rates_.empty()) print_scaling(out, physical_cores, missed);
    if (missed.empty()) {
      std::fprintf(out, "\nEvery target met.\n");
    } else {
      std::fprintf(out, "\nMissed:");
      for (const std::string &m : missed) std::fprintf(out, " %s;", m.c_str());
      std::fprintf(out, " see docs/benchmarks.md.\n");
    }
  }

 private:
  // Thread scaling. The floor shares nothing, so its ratio is what the machine gives; a
  // routine's target is to scale at least kLeastScaling as well as the floor does, up to the
  // physical cores of the CPUs the process may use.
  void print_scaling(std::FILE *out, unsigned physical_cores,
                     std::vector<std::string> &missed) const {
    std::fprintf(out,
                 "\nThread scaling: independent calls, each thread on frames of its own; %u "
                 "physical cores among\nthe CPUs this process may use\n  ratio = calls/s / (N x "
                 "calls/s of 1 thread); of floor = ratio / the floor's ratio, since the\n  floor "
                 "shares nothing and scales as the machine does; target: of floor >= %.2f\n",
                 physical_cores, kLeastScaling);
    std::fprintf(out, "  %-21s %7s %14s %7s %8s  %s\n", "subject", "threads", "calls/s",
                 "ratio", "of floor", "target");
    for (const auto &[key, rate] : rates_) {
      const auto &[subject, n] = key;
      const double ratio = scaling(subject, n);
      if (ratio < 0) continue;
      std::fprintf(out, "  %-21s %7d %14.4g %7.3f", label(subject), n, rate, ratio);
      const double floor_ratio = scaling(kScalingFloor, n);
      if (n == 1 || subject == kScalingFloor || floor_ratio <= 0) {
        std::fprintf(out, "\n");
        continue;
      }
      const double of_floor = ratio / floor_ratio;
      std::fprintf(out, " %8s", shown(of_floor, kLeastScaling).c_str());
      if (static_cast<unsigned>(n) > physical_cores) {
        std::fprintf(out, "  none beyond the physical cores\n");
        continue;
      }
      const bool met = of_floor >= kLeastScaling;
      std::fprintf(out, "  %s %.2f %s\n", met ? ">=" : "<", kLeastScaling,
                   met ? "met" : "MISSED");
      if (!met) {
        missed.push_back(std::string(label(subject)) + " at " + std::to_string(n) +
                         " threads, of floor " + shown(of_floor, kLeastScaling) + " < " +
                         fixed2(kLeastScaling));
      }
    }
  }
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
  // x to three decimals, or to as many more as it takes not to print it equal to the target
  // that it misses (1.0004 against 1.00: "1.0004", never "1.000 > 1.000").
  static std::string shown(double x, double target) {
    char text[32];
    for (int digits = 3; digits <= 9; ++digits) {
      std::snprintf(text, sizeof text, "%.*f", digits, x);
      if (x == target || std::strtod(text, nullptr) != target) break;
    }
    return text;
  }
  static std::string fixed2(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", x);
    return text;
  }
  // "<= 2.00 met" or "> 2.00 MISSED": the relation that holds, the target, the verdict. An
  // aim is not a target: it is reached or not, never missed.
  static std::string at_most(bool met, double most, bool aim) {
    char text[48];
    std::snprintf(text, sizeof text, "%s %.2f %s", met ? "<=" : ">", most,
                  aim ? (met ? "aim reached" : "aim not reached") : (met ? "met" : "MISSED"));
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
  std::map<std::string, double> ns_;
  std::map<std::pair<std::string, int>, double> rates_;
};

}  // namespace vk38if::bench

#endif  // VK38IF_BENCH_SUMMARY_H
