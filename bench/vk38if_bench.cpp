// vk38if_bench: what one call of each vk38if routine costs a host, beside floors and a plain
// Fortran peer measured in the same run. The library, the floor library and the peer are loaded
// by file name and every call goes through a function pointer resolved by name, as a host calls.
// It prints the summary (summary.h) first, then the machine and the build; Google Benchmark's
// own rows go to --benchmark_out, or to the console before the summary with --show-runs.
//
// Usage: vk38if_bench [--library=PATH] [--show-runs] [Google Benchmark flags]
//   --library=PATH  the vk38if library to time (default: the one beside this program)
//   --show-runs     also print Google Benchmark's table of every row and aggregate
// Exit status 3 when the summary finds a target MISSED (judged; see summary.h), 0 otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "machine.h"
#include "summary.h"
#include "workload.h"

namespace {

using namespace vk38if::bench;

template <class Calls>
void latency(benchmark::State &state, const Calls &prototype) {
  Calls calls = prototype;
  typename Calls::Result result{};
  int k = 0;
  for (auto _ : state) {
    result = calls.chained_call(k, result);
    keep_each(result, [](const double &x) { benchmark::DoNotOptimize(x); });
    k = next_slot(k);
  }
}

template <class Calls>
void throughput(benchmark::State &state, const Calls &prototype) {
  Calls calls = prototype;  // each thread its own frames
  int k = 0;
  for (auto _ : state) {
    typename Calls::Result result = calls.call(k);
    keep_each(result, [](const double &x) { benchmark::DoNotOptimize(x); });
    k = next_slot(k);
  }
}

constexpr const char *kScalingPrefix = "scaling/";

// Wall-clock time per call (with several threads: wall time over all threads' calls), and
// besides Google Benchmark's mean, median and spread over repetitions the fastest repetition,
// which the summary uses.
benchmark::internal::Benchmark *timed(benchmark::internal::Benchmark *b) {
  return b->UseRealTime()->ComputeStatistics("min", [](const std::vector<double> &v) {
    return *std::min_element(v.begin(), v.end());
  });
}

template <class Calls>
void register_both(const std::string &subject, const Calls &calls) {
  timed(benchmark::RegisterBenchmark((subject + "/latency").c_str(), latency<Calls>, calls));
  timed(benchmark::RegisterBenchmark((subject + "/throughput").c_str(), throughput<Calls>, calls));
}

void register_all(const Subjects &s) {
  for_each_subject(s, [](const char *subject, const auto &calls) {
    register_both(subject, calls);
  });
  for_each_scaled_routine(s, [](const char *routine, const MixtureCalls &calls) {
    auto *b = timed(benchmark::RegisterBenchmark((std::string(kScalingPrefix) + routine).c_str(),
                                                 throughput<MixtureCalls>, calls));
    for (int n : thread_counts()) b->Threads(n);
  });
}

// Collects every repetition of every row for the summary, which judges from their fastest
// and their spread, and prints the summary when all have run. Google Benchmark's console table
// is printed only when asked for. Interference from the rest of the machine only ever adds
// time, and on a shared machine it comes and goes, so the fastest repetitions of a routine and
// of its floor are the ones measured under the same conditions; the rows are interleaved.
class SummaryReporter : public benchmark::BenchmarkReporter {
 public:
  SummaryReporter(unsigned physical_cores, bool show_runs)
      : physical_cores_(physical_cores), show_runs_(show_runs) {}

  bool ReportContext(const Context &context) override {
    if (show_runs_) {
      console_.SetOutputStream(&GetOutputStream());
      console_.SetErrorStream(&GetErrorStream());
      return console_.ReportContext(context);
    }
    // The machine and the build, printed after the summary; while the rows run, one line.
    PrintBasicContext(&context_, context);
    context_ << kDebugBannerNote;
    GetErrorStream() << "vk38if_bench: timing every row; the summary follows\n" << std::flush;
    return true;
  }

  // Each repetition; with --benchmark_report_aggregates_only only the "min" aggregate comes,
  // which the summary takes as one repetition and so does not judge.
  void ReportRuns(const std::vector<Run> &runs) override {
    if (show_runs_) console_.ReportRuns(runs);
    for (const Run &run : runs) {
      const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !fastest)) continue;
      const double ns =
          run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto key = std::make_pair(run.run_name.function_name, run.threads);
      if (fastest) {
        least_ns_[key] = ns;
      } else {
        repetitions_[key].push_back({ns, run.real_accumulated_time});
      }
    }
  }

  void Finalize() override {
    if (show_runs_) console_.Finalize();
    Summary summary;
    summary.set_clock_tick(clock_tick_seconds());
    for (const auto &[key, ns] : least_ns_) {
      if (repetitions_.count(key) == 0) repetitions_[key].push_back({ns, 0.0});
    }
    for (const auto &[key, reps] : repetitions_) {
      const std::string &name = key.first;
      for (const auto &[ns, seconds] : reps) {
        if (name.rfind(kScalingPrefix, 0) == 0) {
          // With several threads the time per iteration is wall time over all threads' calls.
          summary.add_rate(name.substr(std::strlen(kScalingPrefix)), static_cast<int>(key.second),
                           1e9 / ns, seconds);
        } else if (key.second == 1) {
          summary.add_time(name, ns, seconds);
        }
      }
    }
    std::fflush(stdout);
    missed_ = summary.print(stdout, physical_cores_);
    std::printf("\nMachine and build:\n%s", context_.str().c_str());
    std::fflush(stdout);
  }

  int missed() const { return missed_; }

 private:
  static constexpr const char *kDebugBannerNote =
      "(\"Library was built as DEBUG\" is Debian's libbenchmark, compiled without NDEBUG; the "
      "timed loops come from its header, compiled here with the build's flags, so the figures "
      "are unaffected.)\n";
  benchmark::ConsoleReporter console_{benchmark::ConsoleReporter::OO_Tabular};
  unsigned physical_cores_;
  bool show_runs_;
  std::ostringstream context_;
  std::map<std::pair<std::string, std::int64_t>, double> least_ns_;
  std::map<std::pair<std::string, std::int64_t>, std::vector<std::pair<double, double>>>
      repetitions_;
  int missed_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  std::string library = vk38if::host::default_library_path();
  bool show_runs = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--library=", 10) == 0) {
      library = argv[i] + 10;
    } else if (std::strcmp(argv[i], "--show-runs") == 0) {
      show_runs = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  const Libraries libraries(library);
  const std::string error = libraries.error();
  if (!error.empty()) {
    std::fprintf(stderr, "vk38if_bench: %s\n", error.c_str());
    return 1;
  }
  const std::string wrong = check_frames(libraries.subjects(), library);
  if (!wrong.empty()) {
    std::fprintf(stderr, "vk38if_bench: %s\n", wrong.c_str());
    return 1;
  }

  const unsigned cores = physical_cores();
  benchmark::AddCustomContext("cpu_model", cpu_model() + " (" + cpu_family_model() + ")");
  benchmark::AddCustomContext("physical_cores", std::to_string(cores));
  benchmark::AddCustomContext("usable_cpus", std::to_string(usable_cpus()));
  benchmark::AddCustomContext("library", library);
  benchmark::AddCustomContext("peer", kHavePeer ? VK38IF_PEER_FILE " (gfortran -O2)" : "none");
#if defined(VK38IF_BUILD_DESCRIPTION)
  benchmark::AddCustomContext("build", VK38IF_BUILD_DESCRIPTION);
#endif
  register_all(libraries.subjects());

  SummaryReporter reporter(cores, show_runs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.missed() > 0 ? 3 : 0;
}
