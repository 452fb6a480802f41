// summary.h: the table that both benchmark programs print at the end of a run: every routine's
// cost per call beside the floors and the peer measured in the same run, each ratio judged
// against its target only where this run can tell, the thread scaling, and a last line that
// says what the run shows.
//
// Measurements are named as the benchmarks are: "SUBJECT/latency" and "SUBJECT/throughput",
// each repetition in nanoseconds per call with the seconds that its timed run lasted; thread
// scaling by routine and thread count, in calls per second.
//
// The rule. Every target is a ratio of two figures of the same run: a routine against the peer
// (the same arithmetic in plain Fortran), or against a floor that holds what the routine
// cannot avoid, measured alone. A figure is the fastest of its repetitions (interference only
// adds time); its spread is how far the fastest quarter of them lies above it, so the true
// figure lies between fastest / (1 + spread) and fastest. A ratio is judged only if every
// figure in it has at least kLeastRepetitions repetitions, timed runs of at least kLeastTicks
// ticks of the clock, and a spread of at most kMostSpread; otherwise it is "not judged", with
// the reason. A judged ratio is "met" when every ratio its figures allow meets the target,
// "MISSED" when none does, and "within spread" between: this run cannot tell.
// A floor that is the bare frame has no target: what a routine costs over an empty call
// depends on how fast this processor calls against how fast it computes, so no fixed ratio
// holds on every processor; that ratio is shown, and the peer judges the routine.
#ifndef VK38IF_BENCH_SUMMARY_H
#define VK38IF_BENCH_SUMMARY_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vk38if::bench {

inline constexpr const char *kModes[] = {"latency", "throughput"};

inline constexpr int kLeastRepetitions = 5;
inline constexpr double kLeastTicks = 1000.0;  // a tick's worth of error is then 0.1 % at most
inline constexpr double kMostSpread = 0.10;
// Between runs of a program (another process, other addresses) a ratio of two near-equal
// routines moves by up to a few per cent under Wine, which no spread within one run shows; a
// miss by less than this is worth a second run before it is acted on.
inline constexpr double kNarrowMiss = 0.05;

// What each routine is compared with. Its floor in a mode is its frame floor plus `work`, what
// this run measures of the arithmetic that the routine cannot avoid, at most `most` times;
// where `work` is nullptr the floor is the bare frame and has no target.
struct RoutineRow {
  const char *subject;
  const char *peer;
  const char *label;
  const char *frame_floor;
  const char *work[2];  // latency, throughput
  const char *work_label;
  double most[2];
  bool aim_in_latency;  // in latency `most` is an aim: reached or not, never missed
};
inline constexpr RoutineRow kRoutineRows[] = {
    {"molar_mass", "peer_molar_mass", "molar mass", "frame_floor7", {nullptr, nullptr}, "", {0, 0},
     false},
    {"enthalpy", "peer_enthalpy", "enthalpy", "frame_floor7", {"enthalpy_chain", nullptr},
     "chain", {1.0, 0}, false},
    {"viscosity", "peer_viscosity", "viscosity", "frame_floor7", {"pow_floor", "pow_floor"},
     "pow", {1.05, 1.05}, true},
    {"inverse_loading", "peer_inverse_loading", "inverse loading", "frame_floor11",
     {nullptr, "inverse_loading_divisions"}, "divisions", {0, 1.0}, false},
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
    {"enthalpy_chain", "enthalpy chain"},
    {"inverse_loading_divisions", "4 divisions"},
};
// The enthalpy's fixed chain of dependent operations (ChainCalls in workload.h), latency; the
// inverse loading's four divisions (DivisionCalls), throughput.
inline constexpr const char *kChain = "enthalpy_chain";
inline constexpr int kChainOperations = 12;
inline constexpr const char *kDivisions = "inverse_loading_divisions";
// Thread scaling: a routine's calls per second at N threads over N times one thread's, at least
// this fraction of the same ratio of the frame floor (which shares nothing, so that its
// scaling is the machine's own), up to the physical cores the process may use.
inline constexpr double kLeastScaling = 0.9;
inline constexpr const char *kScalingFloor = "frame_floor7";

class Summary {
 public:
  // The clock's tick, in seconds, as the program measured it.
  void set_clock_tick(double seconds) { tick_ = seconds; }
  // One timed repetition of a subject: ns per call, and how long the timed run lasted.
  void add_time(const std::string &name, double ns_per_call, double run_seconds) {
    times_[name].push_back({ns_per_call, run_seconds});
  }
  // One repetition of a thread-scaling row: calls per second of all threads together.
  void add_rate(const std::string &routine, int threads, double calls_per_second,
                double run_seconds) {
    rates_[{routine, threads}].push_back({1e9 / calls_per_second, run_seconds});
  }

  // Prints the report; returns the number of targets MISSED. Rows whose measurements are
  // missing (filtered out) are left out.
  int print(std::FILE *out, unsigned physical_cores) {
    tally_ = Tally{};
    std::fprintf(out,
                 "\nCost per call, fastest repetition of each, floors and peer measured in the "
                 "same run\n");
    for (const char *mode : kModes) print_mode(out, mode);
    print_bounds(out);
    if (!rates_.empty()) print_scaling(out, physical_cores);
    std::fprintf(
        out,
        "\nTargets, all against figures of this run: /peer at most %.2f: no slower than the "
        "plain Fortran\npeer (bench/peer.F90, gfortran -O2). /floor against the frame floor "
        "plus what the routine cannot\navoid, measured alone: the enthalpy's latency over its "
        "chain at most 1.00, the inverse loading's\nthroughput over its divisions at most 1.00, "
        "the viscosity over its four pow calls at most 1.05\n(in latency an aim). Over the bare "
        "frame floor a ratio is shown, not judged: how much a call\ncosts over an empty one "
        "depends on the processor. A ratio is judged only when each of its\nfigures has at "
        "least %d repetitions, runs of at least %.0f clock ticks (here %.0f ns) and a spread\n"
        "(the fastest quarter of its repetitions over the fastest) of at most %.0f %%. It is met "
        "when it meets\nthe target whatever its figures' spreads allow, missed when it misses "
        "it whatever they allow,\nand \"within spread\" between: this run cannot tell.\n",
        kPeerMost, kLeastRepetitions, kLeastTicks, tick_ * 1e9, kMostSpread * 100);
    print_conclusion(out);
    return static_cast<int>(tally_.missed.size());
  }

 private:
  struct Repetition {
    double ns;
    double seconds;
  };
  // A subject's figure: the fastest repetition, the spread of the fastest quarter, and why it
  // cannot be judged ("" when it can).
  struct Figure {
    double ns = -1.0;
    double spread = -1.0;  // -1 with fewer than kLeastRepetitions
    std::string unjudged;  // why not, with the figure's own numbers
    std::string kind;      // the same, as one of three kinds, for the conclusion
  };
  enum class Verdict { kMet, kWithinSpread, kMissed };
  struct Tally {
    int met = 0, within = 0;
    std::vector<std::string> missed;
    int narrow_misses = 0;  // by less than kNarrowMiss of the target
    std::set<std::string> unjudged_reasons;
    int unjudged = 0;
  };

  Figure figure(const std::vector<Repetition> &reps) const {
    Figure f;
    if (reps.empty()) return f;
    std::vector<double> ns;
    double shortest = reps.front().seconds;
    for (const Repetition &r : reps) {
      ns.push_back(r.ns);
      shortest = std::min(shortest, r.seconds);
    }
    std::sort(ns.begin(), ns.end());
    f.ns = ns.front();
    const int n = static_cast<int>(ns.size());
    if (n >= kLeastRepetitions) f.spread = ns[(n - 1) / 4] / ns.front() - 1.0;
    char why[64] = "";
    if (n < kLeastRepetitions) {
      std::snprintf(why, sizeof why, "%d repetition%s", n, n == 1 ? "" : "s");
      f.kind = "too few repetitions";
    } else if (shortest < kLeastTicks * tick_) {
      std::snprintf(why, sizeof why, "runs of %.0f clock ticks", shortest / tick_);
      f.kind = "runs too short for the clock";
    } else if (f.spread > kMostSpread) {
      std::snprintf(why, sizeof why, "spread %.2f %%", f.spread * 100);
      f.kind = "a spread above " + std::to_string(static_cast<int>(kMostSpread * 100)) + " %";
    }
    f.unjudged = why;
    return f;
  }
  Figure time(const std::string &subject, const char *mode) const {
    const auto it = times_.find(subject + "/" + mode);
    return it == times_.end() ? Figure{} : figure(it->second);
  }
  Figure rate_time(const std::string &routine, int threads) const {
    const auto it = rates_.find({routine, threads});
    return it == rates_.end() ? Figure{} : figure(it->second);
  }

  // Judges `ratio` against `target` (at most, or at least), given its figures and the least
  // and the most that the true ratio can be by their spreads; counts the verdict and, when
  // MISSED, records `what`. Returns the verdict's text.
  std::string judge(double ratio, double low, double high, double target, bool at_most,
                    bool aim, const std::vector<const Figure *> &figures,
                    const std::string &what) {
    std::string reason, kind;
    for (const Figure *f : figures) {
      if (!f->unjudged.empty()) {
        reason = f->unjudged;
        kind = f->kind;
        break;
      }
    }
    char text[96];
    if (!reason.empty() && aim) {
      std::snprintf(text, sizeof text, "aim not judged: %s", reason.c_str());
      return text;  // an aim is no target: not counted
    }
    if (!reason.empty()) {
      ++tally_.unjudged;
      tally_.unjudged_reasons.insert(kind);
      std::snprintf(text, sizeof text, "not judged: %s", reason.c_str());
      return text;
    }
    const bool on_side = at_most ? ratio <= target : ratio >= target;
    const bool met = at_most ? high <= target : low >= target;
    const bool missed = at_most ? low > target : high < target;
    const char *relation = on_side ? (at_most ? "<=" : ">=") : (at_most ? ">" : "<");
    const Verdict v = met ? Verdict::kMet : missed ? Verdict::kMissed : Verdict::kWithinSpread;
    if (aim) {
      std::snprintf(text, sizeof text, "%s %.2f aim %s", relation, target,
                    on_side ? "reached" : "not reached");
      return text;  // an aim is neither met nor missed
    }
    if (v == Verdict::kMet) ++tally_.met;
    if (v == Verdict::kWithinSpread) ++tally_.within;
    if (v == Verdict::kMissed) {
      tally_.missed.push_back(what + " " + shown(ratio, target) + " " + relation + " " +
                              fixed2(target));
      if (std::abs(ratio / target - 1.0) < kNarrowMiss) ++tally_.narrow_misses;
    }
    std::snprintf(text, sizeof text, "%s %.2f %s", relation, target,
                  v == Verdict::kMet            ? "met"
                  : v == Verdict::kWithinSpread ? "within spread"
                                                : "MISSED");
    return text;
  }

  void print_mode(std::FILE *out, const char *mode) {
    const int m = std::string(mode) == "latency" ? 0 : 1;
    std::fprintf(out, "\n%s: %s\n", mode,
                 m == 0 ? "each call's input waits for the previous call's result"
                        : "independent calls");
    std::fprintf(out, "  %-21s %8s %6s  %-15s %8s %7s %-34s %8s %7s %s\n", "subject", "ns/call",
                 "spread", "floor", "floor ns", "/floor", "floor target", "peer ns", "/peer",
                 "peer target");
    for (const FloorRow &f : kFloorRows) {
      // The chain is a floor in latency only, the divisions in throughput only.
      if (std::string(f.subject) == (m == 0 ? kDivisions : kChain)) continue;
      const Figure t = time(f.subject, mode);
      if (t.ns > 0) std::fprintf(out, "  %-21s %8.2f %6s\n", f.label, t.ns, percent(t).c_str());
    }
    for (const RoutineRow &r : kRoutineRows) {
      const Figure t = time(r.subject, mode);
      const Figure frame = time(r.frame_floor, mode);
      const bool has_work = r.work[m] != nullptr;
      Figure work;
      if (has_work) {
        work = time(r.work[m], mode);
      } else {
        work.ns = 0.0;  // the bare frame floor
        work.spread = 0.0;
      }
      if (t.ns <= 0 || frame.ns <= 0 || work.ns < 0) continue;
      const double floor = frame.ns + work.ns;
      const double ratio = t.ns / floor;
      std::string floor_text = "no target (bare frame)";
      if (has_work) {
        const double floor_spread =
            (spread_of(frame) * frame.ns + spread_of(work) * work.ns) / floor;
        floor_text = judge(ratio, ratio / (1.0 + spread_of(t)), ratio * (1.0 + floor_spread),
                           r.most[m], true, r.aim_in_latency && m == 0, {&t, &frame, &work},
                           std::string(r.label) + " " + mode + " /floor");
      }
      const std::string floor_name = has_work ? std::string("frame+") + r.work_label : "frame";
      std::fprintf(out, "  %-21s %8.2f %6s  %-15s %8.2f %7s %-34s", r.label, t.ns,
                   percent(t).c_str(), floor_name.c_str(), floor,
                   shown(ratio, has_work ? r.most[m] : 0.0).c_str(), floor_text.c_str());
      const Figure peer = time(r.peer, mode);
      if (peer.ns > 0) {
        const double to_peer = t.ns / peer.ns;
        const std::string peer_text =
            judge(to_peer, to_peer / (1.0 + spread_of(t)), to_peer * (1.0 + spread_of(peer)),
                  kPeerMost, true, false, {&t, &peer}, std::string(r.label) + " " + mode + " /peer");
        std::fprintf(out, " %8.2f %7s %s", peer.ns, shown(to_peer, kPeerMost).c_str(),
                     peer_text.c_str());
      }
      std::fprintf(out, "\n");
    }
  }

  // Thread scaling. The floor shares nothing, so its ratio is what the machine gives; a
  // routine's target is to scale at least kLeastScaling as well as the floor does, up to the
  // physical cores of the CPUs the process may use.
  void print_scaling(std::FILE *out, unsigned physical_cores) {
    std::fprintf(out,
                 "\nThread scaling: independent calls, each thread on frames of its own; %u "
                 "physical cores among\nthe CPUs this process may use\n  ratio = calls/s / (N x "
                 "calls/s of 1 thread); of floor = ratio / the floor's ratio, since the\n  floor "
                 "shares nothing and scales as the machine does; target: of floor >= %.2f\n",
                 physical_cores, kLeastScaling);
    std::fprintf(out, "  %-21s %7s %14s %6s %7s %8s  %s\n", "subject", "threads", "calls/s",
                 "spread", "ratio", "of floor", "target");
    for (const auto &[key, reps] : rates_) {
      const auto &[subject, n] = key;
      const Figure one = rate_time(subject, 1);
      const Figure many = rate_time(subject, n);
      if (one.ns <= 0 || many.ns <= 0) continue;
      const double ratio = one.ns / (n * many.ns);
      std::fprintf(out, "  %-21s %7d %14.4g %6s %7.3f", label(subject), n, 1e9 / many.ns,
                   percent(many).c_str(), ratio);
      const Figure floor_one = rate_time(kScalingFloor, 1);
      const Figure floor_many = rate_time(kScalingFloor, n);
      if (n == 1 || subject == kScalingFloor || floor_one.ns <= 0 || floor_many.ns <= 0) {
        std::fprintf(out, "\n");
        continue;
      }
      const double of_floor = ratio / (floor_one.ns / (n * floor_many.ns));
      std::fprintf(out, " %8s", shown(of_floor, kLeastScaling).c_str());
      if (static_cast<unsigned>(n) > physical_cores) {
        std::fprintf(out, "  none beyond the physical cores\n");
        continue;
      }
      // of floor = one x floor_many / (many x floor_one), in times per call.
      const double up = (1.0 + spread_of(many)) * (1.0 + spread_of(floor_one));
      const double down = (1.0 + spread_of(one)) * (1.0 + spread_of(floor_many));
      const std::string text =
          judge(of_floor, of_floor / down, of_floor * up, kLeastScaling, false, false,
                {&one, &many, &floor_one, &floor_many},
                std::string(label(subject)) + " at " + std::to_string(n) + " threads, of floor");
      std::fprintf(out, "  %s\n", text.c_str());
    }
  }

  // The last line: what a reader should take from the run.
  void print_conclusion(std::FILE *out) const {
    const int judged = tally_.met + tally_.within + static_cast<int>(tally_.missed.size());
    std::string reasons;
    for (const std::string &r : tally_.unjudged_reasons) {
      reasons += (reasons.empty() ? "" : ", ") + r;
    }
    std::fprintf(out, "\nConclusion: ");
    if (!tally_.missed.empty()) {
      std::fprintf(out, "%zu of %d judged targets MISSED on this machine, whatever the run's "
                   "spread allows:", tally_.missed.size(), judged);
      for (const std::string &m : tally_.missed) std::fprintf(out, " %s;", m.c_str());
      std::fprintf(out, " the library is slower there than its target (docs/benchmarks.md)");
      if (tally_.narrow_misses > 0) {
        std::fprintf(out, "; %d of them by less than %.0f %%, which a ratio can move between "
                     "runs: confirm with a second run", tally_.narrow_misses, kNarrowMiss * 100);
      }
    } else if (judged == 0 && reasons.empty()) {
      std::fprintf(out, "nothing judged: no row measured has a target.");
    } else if (judged == 0) {
      std::fprintf(out, "nothing judged (%s): this run shows that the programs work, not how "
                   "fast the library is; for that, run the bench target pinned "
                   "(taskset -c CPU) on a quiet machine.", reasons.c_str());
    } else {
      std::fprintf(out, "no target missed on this machine: %d met, %d within the run's spread "
                   "(too close to tell)", tally_.met, tally_.within);
    }
    if (!tally_.missed.empty() || judged > 0) {
      if (tally_.unjudged > 0) {
        std::fprintf(out, "; %d not judged (%s), rerun quieter to judge them.", tally_.unjudged,
                     reasons.c_str());
      } else {
        std::fprintf(out, "; every target judged.");
      }
    }
    std::fprintf(out, "\n");
  }

  static double spread_of(const Figure &f) { return f.spread > 0 ? f.spread : 0.0; }
  static std::string percent(const Figure &f) {
    if (f.spread < 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", f.spread * 100);
    return text;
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
  // What the order of operations alone costs: the enthalpy's chain in latency, the inverse
  // loading's divisions in throughput, each beside the frame floor.
  void print_bounds(std::FILE *out) const {
    const double chain = time(kChain, "latency").ns;
    const double enthalpy = time("enthalpy", "latency").ns;
    const double floor7 = time("frame_floor7", "latency").ns;
    if (chain > 0 && enthalpy > 0 && floor7 > 0) {
      std::fprintf(out,
                   "\nEnthalpy latency: its fixed chain of %d dependent double operations alone "
                   "takes %.2f ns, %.3f x the\nframe floor; the routine takes %.2f ns, the chain "
                   "plus %.2f ns for loading T and storing the result.\n",
                   kChainOperations, chain, chain / floor7, enthalpy, enthalpy - chain);
    }
    const double divisions = time(kDivisions, "throughput").ns;
    const double loading = time("inverse_loading", "throughput").ns;
    const double floor11 = time("frame_floor11", "throughput").ns;
    if (divisions > 0 && loading > 0 && floor11 > 0) {
      std::fprintf(out,
                   "Inverse loading throughput: its four true divisions alone take %.2f ns per "
                   "call, %.3f x the frame\nfloor; the routine takes %.2f ns.\n",
                   divisions, divisions / floor11, loading);
    }
  }

  double tick_ = 1e-9;
  std::map<std::string, std::vector<Repetition>> times_;
  std::map<std::pair<std::string, int>, std::vector<Repetition>> rates_;
  Tally tally_;
};

}  // namespace vk38if::bench

#endif  // VK38IF_BENCH_SUMMARY_H
