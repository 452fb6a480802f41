// vk38if_bench_win: the Windows counterpart of vk38if_bench, for the DLL under Wine or on
// Windows. Same calls, same floors (built as a DLL), same summary, timed with a steady-clock
// loop instead of Google Benchmark: each row is the fastest of several timed runs, each run long
// enough to last the minimum time (interference only ever adds time), the rows' runs taking
// turns as Google Benchmark's interleaved repetitions do.
//
// Usage: vk38if_bench_win [--library=PATH] [--min-time=SECONDS] [--repetitions=N]
//                         [--iterations=N] [--show-runs]
//   --min-time     least duration of one timed run (default 0.05)
//   --repetitions  timed runs per row, of which the fastest is reported (default 20)
//   --iterations   calls per timed run, fixed instead of grown to the minimum time
//   --show-runs    print every row as it is measured, not only the summary
// Exit status 3 when the summary finds a target MISSED (judged; see summary.h), 0 otherwise.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "machine.h"
#include "summary.h"
#include "workload.h"

namespace {

using namespace vk38if::bench;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string library = vk38if::host::default_library_path();
  double min_time = 0.05;
  int repetitions = 20;
  std::int64_t iterations = 0;  // 0: grow to min_time
  bool show_runs = false;       // every row as it is measured, before the summary
};

// As Google Benchmark's DoNotOptimize(const T &): the value must exist, in a register or in
// memory, and all memory may have been read.
inline void keep(const double &value) { asm volatile("" : : "r,m"(value) : "memory"); }

template <class Calls>
double run_latency(Calls &calls, std::int64_t n) {
  typename Calls::Result result{};
  int k = 0;
  const auto start = Clock::now();
  for (std::int64_t i = 0; i < n; ++i) {
    result = calls.chained_call(k, result);
    keep_each(result, keep);
    k = next_slot(k);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Calls>
double run_throughput(Calls &calls, std::int64_t n) {
  int k = 0;
  const auto start = Clock::now();
  for (std::int64_t i = 0; i < n; ++i) {
    typename Calls::Result result = calls.call(k);
    keep_each(result, keep);
    k = next_slot(k);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Calls per timed run: fixed, or doubled until one run lasts the minimum time.
template <class Run>
std::int64_t calibrate(const Options &o, Run run) {
  if (o.iterations > 0) return o.iterations;
  std::int64_t n = 1000;
  while (run(n) < o.min_time && n < (std::int64_t{1} << 40)) n *= 2;
  return n;
}

// One row: its timed run of n calls, with its own copy of the frames.
struct Row {
  std::string name;
  std::function<double(std::int64_t)> run;
  std::int64_t n = 0;
};

template <class Calls>
void add_rows(std::vector<Row> &rows, const std::string &subject, const Calls &prototype) {
  auto calls = std::make_shared<Calls>(prototype);
  rows.push_back({subject + "/latency",
                  [calls](std::int64_t n) { return run_latency(*calls, n); }});
  rows.push_back({subject + "/throughput",
                  [calls](std::int64_t n) { return run_throughput(*calls, n); }});
}

// Every repetition of every row into the summary: ns per call and the run's seconds. The rows
// take turns, one run each per round, starting one row further on each round, so that a busy
// spell of the machine falls on many rows and not on all the runs of one.
void time_rows(const Options &o, Summary &summary, std::vector<Row> &rows) {
  for (Row &row : rows) row.n = calibrate(o, row.run);
  std::vector<double> least(rows.size(), 1e300);
  for (int r = 0; r < o.repetitions; ++r) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const std::size_t i = (k + static_cast<std::size_t>(r)) % rows.size();
      const double seconds = rows[i].run(rows[i].n);
      summary.add_time(rows[i].name, seconds * 1e9 / static_cast<double>(rows[i].n), seconds);
      least[i] = std::min(least[i], seconds);
    }
  }
  if (!o.show_runs) return;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::printf("%-36s %9.2f ns\n", rows[i].name.c_str(),
                least[i] * 1e9 / static_cast<double>(rows[i].n));
  }
  std::fflush(stdout);
}

// Aggregate calls per second of `threads` threads, each on frames of its own, each making n
// calls from a common start: every repetition into the summary; returns the best.
double scaling_rate(const Options &o, Summary &summary, const char *routine,
                    const MixtureCalls &prototype, int threads, std::int64_t n) {
  double best = 0.0;
  for (int r = 0; r < o.repetitions; ++r) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        MixtureCalls calls = prototype;
        ready.fetch_add(1);
        while (!go.load(std::memory_order_acquire)) {
        }
        run_throughput(calls, n);
      });
    }
    while (ready.load() < threads) std::this_thread::yield();
    const auto start = Clock::now();
    go.store(true, std::memory_order_release);
    for (auto &t : pool) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double rate = static_cast<double>(threads) * static_cast<double>(n) / seconds;
    summary.add_rate(routine, threads, rate, seconds);
    best = std::max(best, rate);
  }
  return best;
}

constexpr const char *kUsage =
    "vk38if_bench_win [--library=PATH] [--min-time=SECONDS] [--repetitions=N] [--iterations=N] "
    "[--show-runs]";

bool parse(int argc, char **argv, Options &o) {
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    char *end = nullptr;
    if (std::strncmp(a, "--library=", 10) == 0) {
      o.library = a + 10;
      continue;
    } else if (std::strncmp(a, "--min-time=", 11) == 0) {
      o.min_time = std::strtod(a + 11, &end);
      if (*end == '\0' && o.min_time > 0) continue;
    } else if (std::strncmp(a, "--repetitions=", 14) == 0) {
      o.repetitions = static_cast<int>(std::strtol(a + 14, &end, 10));
      if (*end == '\0' && o.repetitions > 0) continue;
    } else if (std::strcmp(a, "--show-runs") == 0) {
      o.show_runs = true;
      continue;
    } else if (std::strncmp(a, "--iterations=", 13) == 0) {
      o.iterations = std::strtoll(a + 13, &end, 10);
      if (*end == '\0' && o.iterations > 0) continue;
    }
    std::fprintf(stderr, "vk38if_bench_win: invalid argument '%s'; usage: %s\n", a, kUsage);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  Options o;
  if (!parse(argc, argv, o)) return 2;

  const Libraries libraries(o.library);
  const std::string error = libraries.error();
  if (!error.empty()) {
    std::fprintf(stderr, "vk38if_bench_win: %s\n", error.c_str());
    return 1;
  }
  const Subjects &s = libraries.subjects();
  const std::string wrong = check_frames(s, o.library);
  if (!wrong.empty()) {
    std::fprintf(stderr, "vk38if_bench_win: %s\n", wrong.c_str());
    return 1;
  }

  const unsigned cores = physical_cores();
  std::fprintf(stderr, "vk38if_bench_win: timing every row; the summary follows\n");
  Summary summary;
  summary.set_clock_tick(clock_tick_seconds());
  std::vector<Row> rows;
  for_each_subject(s, [&](const char *subject, const auto &calls) { add_rows(rows, subject, calls); });
  time_rows(o, summary, rows);
  for_each_scaled_routine(s, [&](const char *routine, const MixtureCalls &prototype) {
    MixtureCalls calls = prototype;
    const std::int64_t n = calibrate(o, [&](std::int64_t k) { return run_throughput(calls, k); });
    for (int threads : thread_counts()) {
      const double rate = scaling_rate(o, summary, routine, prototype, threads, n);
      if (o.show_runs) {
        std::printf("scaling/%s/threads:%-3d %12.4g calls/s\n", routine, threads, rate);
        std::fflush(stdout);
      }
    }
  });

  const int missed = summary.print(stdout, cores);
  // The machine and the build, after the summary.
  std::printf("\nMachine and build:\ncpu_model: %s (%s)\nphysical_cores: %u\nusable_cpus: %u\n"
              "library: %s\npeer: %s\n",
              cpu_model().c_str(), cpu_family_model().c_str(), cores, usable_cpus(), o.library.c_str(),
              kHavePeer ? VK38IF_PEER_FILE " (gfortran -O2)" : "none");
#if defined(VK38IF_BUILD_DESCRIPTION)
  std::printf("build: %s\n", VK38IF_BUILD_DESCRIPTION);
#endif
  if (o.iterations > 0) {
    std::printf("fastest of %d runs, each of %lld calls\n", o.repetitions,
                static_cast<long long>(o.iterations));
  } else {
    std::printf("fastest of %d runs, each of at least %g s\n", o.repetitions, o.min_time);
  }
  return missed > 0 ? 3 : 0;
}
