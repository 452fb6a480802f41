// exp10_bench: the library's own 10^x against the C runtime's pow(10, x) (glibc on Linux,
// msvcrt.dll on Windows or under Wine), per call, on the viscosity's exponents and on
// exponents spread over the whole range; and, given two builds of the library, the viscosity
// routine of each, loaded as a host loads it. Self-contained (a steady-clock loop, no Google
// Benchmark), so that the same program runs on Linux and under Wine. Not a test: ctest only
// smoke-runs it and compares no timing.
//
// Usage: exp10_bench [--library=PATH]... [--repetitions=N] [--calls=N]
//   --library      a build of the library whose viscosity to time (repeatable; for example the
//                  crt and the exact build, to compare them)
//   --repetitions  timed runs per row, of which the fastest is reported (default 30)
//   --calls        calls per timed run (default 1000000)
#include <algorithm>
#include <array>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "exp10.h"
#include "exp10_paths.h"
#include "host_frame.h"
#include "library_loader.h"
#include "random_stream.h"
#include "viscosity_with_pow.h"

#if defined(_WIN32)
// msvcrt.dll's pow, as the library's crt build binds it (not libmingwex's x87 pow).
extern "C" __declspec(dllimport) double pow(double, double);
#else
#include <math.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

inline void keep(const double &value) { asm volatile("" : : "r,m"(value) : "memory"); }

double crt_pow10(double x) { return pow(10.0, x); }
double own_exp10(double x) { return vk38if::props::exp10(x); }

// Called through a pointer that the compiler cannot see through, as a host's call would be.
using Function = double (*)(double);
Function volatile crt_pointer = crt_pow10;
Function volatile own_pointer = own_exp10;

// Exponents of the viscosity, formed as the routine forms them, T uniform on 100..3000 K.
std::vector<double> viscosity_exponents(std::size_t n) {
  std::vector<double> e;
  vk38if::host::RandomStream random(38);
  while (e.size() < n) {
    const double t = 100.0 + 2900.0 * random.unit();
    double four[4];
    const int count = vk38if::host::viscosity_exponents(t, 4, four);
    e.insert(e.end(), four, four + count);
  }
  return e;
}

std::vector<double> wide_exponents(std::size_t n) {
  std::vector<double> e;
  vk38if::host::RandomStream random(7);
  for (std::size_t i = 0; i < n; ++i) {
    e.push_back(-300.0 + 600.0 * random.unit());
  }
  return e;
}

// Nanoseconds per call, the fastest of `repetitions` runs: throughput (independent calls over
// the inputs) or latency (each input depends on the previous result, through a zero product).
double time_calls(Function f, const std::vector<double> &inputs, bool latency, long calls,
                  int repetitions) {
  const std::size_t mask = inputs.size() - 1;  // a power of two
  double best = 1e300;
  for (int rep = 0; rep < repetitions; ++rep) {
    double carry = 0.0;
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) {
      const double x = latency ? inputs[i & mask] + carry * 0.0 : inputs[i & mask];
      const double y = f(x);
      if (latency) {
        carry = y;
      } else {
        keep(y);
      }
    }
    keep(carry);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (ns / static_cast<double>(calls) < best) best = ns / static_cast<double>(calls);
  }
  return best;
}

// Nanoseconds per viscosity call, the fastest of `repetitions` runs: throughput (independent
// frames) or latency (each frame's T waits for the previous call's result, through a zero
// product).
double time_viscosity(const vk38if::host::Routines &routines, bool latency, long calls,
                      int repetitions) {
  const double z[6] = {0.12, 0.08, 0.75, 0.05, 0.0, 0.0};
  std::vector<vk38if::host::Frame> frames;
  std::vector<double> temperatures;
  vk38if::host::RandomStream random(5);
  for (int i = 0; i < 1024; ++i) {
    temperatures.push_back(300.0 + 1500.0 * random.unit());
    frames.push_back(vk38if::host::mixture_frame(vk38if::host::Routine::kViscosity,
                                                 temperatures.back(), 4, z));
  }
  double best = 1e300;
  for (int rep = 0; rep < repetitions; ++rep) {
    double carry = 0.0;
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) {
      vk38if::host::Frame &frame = frames[i & 1023];
      if (latency) {
        frame.xin[0] = temperatures[i & 1023] + carry * 0.0;
      }
      vk38if::host::call(routines, vk38if::host::Routine::kViscosity, frame);
      if (latency) {
        carry = frame.yout[0];
      }
    }
    keep(carry);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (ns / static_cast<double>(calls) < best) best = ns / static_cast<double>(calls);
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> libraries;
  int repetitions = 30;
  long calls = 1000000;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--library=", 10) == 0) {
      libraries.push_back(argv[i] + 10);
    } else if (std::strncmp(argv[i], "--repetitions=", 14) == 0) {
      repetitions = std::atoi(argv[i] + 14);
    } else if (std::strncmp(argv[i], "--calls=", 8) == 0) {
      calls = std::atol(argv[i] + 8);
    } else {
      std::fprintf(stderr, "exp10_bench: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (repetitions < 1 || calls < 1) {
    std::fprintf(stderr, "exp10_bench: --repetitions and --calls must be positive\n");
    return 2;
  }
  const std::vector<double> vis = viscosity_exponents(4096);
  const std::vector<double> wide = wide_exponents(4096);
  std::printf("%-36s %12s %12s %8s\n", "ns per call (fastest of runs)", "crt pow", "exp10",
              "ratio");
  struct Row {
    const char *name;
    const std::vector<double> *inputs;
    bool latency;
  } rows[] = {{"viscosity exponents, throughput", &vis, false},
              {"viscosity exponents, latency", &vis, true},
              {"-300..300, throughput", &wide, false},
              {"-300..300, latency", &wide, true}};
  for (const Row &row : rows) {
    int accurate = 0;
    for (const double x : *row.inputs) {
      namespace d = vk38if::props::detail;
      const bool double_decided = __builtin_fabs(x) < 307.0 && d::double_path(x).decided;
      accurate += double_decided || d::integer_path(x).decided ? 0 : 1;
    }
    if (accurate > 0) {
      std::printf("  (%d of %zu inputs below take the accurate path)\n", accurate,
                  row.inputs->size());
    }
    const double crt = time_calls(crt_pointer, *row.inputs, row.latency, calls, repetitions);
    const double own = time_calls(own_pointer, *row.inputs, row.latency, calls, repetitions);
    std::printf("%-36s %12.2f %12.2f %7.2fx\n", row.name, crt, own, crt / own);
  }
  // How often the C runtime's pow is not the correctly rounded power, on the viscosity's domain.
  {
    const std::vector<double> many = viscosity_exponents(1 << 20);
    long differ = 0;
    unsigned long long worst = 0;
    for (const double e : many) {
      const double a = crt_pointer(e);
      const double b = own_pointer(e);
      if (vk38if::host::bits_of(a) != vk38if::host::bits_of(b)) {
        ++differ;
        const unsigned long long d = vk38if::host::ulp_distance(a, b);
        if (d > worst) worst = d;
      }
    }
    std::printf("crt pow(10, e) differs from the correctly rounded 10^e on %ld of %zu viscosity "
                "exponents (at most %llu ulp)\n", differ, many.size(), worst);
  }
  std::vector<vk38if::host::Routines> loaded;
  std::vector<std::unique_ptr<vk38if::host::Library>> keep_loaded;
  for (const std::string &path : libraries) {
    keep_loaded.push_back(std::make_unique<vk38if::host::Library>(path));
    if (!keep_loaded.back()->loaded()) {
      std::fprintf(stderr, "exp10_bench: cannot load %s: %s\n", path.c_str(),
                   keep_loaded.back()->error().c_str());
      return 1;
    }
    loaded.push_back(keep_loaded.back()->routines());
  }
  // The viscosity of each build, throughput and latency, the builds' runs interleaved (one run
  // of each in turn, `repetitions` rounds) so that a busy machine slows them alike; the fastest
  // run of each, and with two builds (crt, then exact) the second's cost over the first's: the
  // ratio of the fastest runs, and the median over rounds of each round's ratio.
  std::vector<std::array<double, 2>> best(loaded.size(), {1e300, 1e300});
  std::vector<std::array<std::vector<double>, 2>> ratios(1);
  for (int rep = 0; rep < repetitions; ++rep) {
    for (int mode = 0; mode < 2; ++mode) {
      std::vector<double> ns;
      for (std::size_t b = 0; b < loaded.size(); ++b) {
        ns.push_back(time_viscosity(loaded[b], mode == 1, calls, 1));
        if (ns.back() < best[b][mode]) best[b][mode] = ns.back();
      }
      if (ns.size() == 2) ratios[0][mode].push_back(ns[1] / ns[0]);
    }
  }
  for (std::size_t b = 0; b < loaded.size(); ++b) {
    std::printf("VK38IF_PUGVISC %-40s %8.2f ns throughput, %8.2f ns latency\n",
                libraries[b].c_str(), best[b][0], best[b][1]);
  }
  if (loaded.size() == 2) {
    double median[2];
    for (int mode = 0; mode < 2; ++mode) {
      std::vector<double> &r = ratios[0][mode];
      std::sort(r.begin(), r.end());
      median[mode] = r[r.size() / 2];
    }
    std::printf("VK38IF_PUGVISC second / first build: throughput %.3f (fastest runs), %.3f "
                "(median of %d rounds); latency %.3f, %.3f\n",
                best[1][0] / best[0][0], median[0], repetitions, best[1][1] / best[0][1],
                median[1]);
  }
  // Given two builds (crt and exact): how many viscosities they give differently, over 100,000
  // flue-gas frames (T uniform on 300..1800 K, z = 0.12, 0.08, 0.75, 0.05).
  if (loaded.size() == 2) {
    const double z[6] = {0.12, 0.08, 0.75, 0.05, 0.0, 0.0};
    vk38if::host::RandomStream random(11);
    long differ = 0;
    for (int i = 0; i < 100000; ++i) {
      const double t = 300.0 + 1500.0 * random.unit();
      vk38if::host::Frame a =
          vk38if::host::mixture_frame(vk38if::host::Routine::kViscosity, t, 4, z);
      vk38if::host::Frame b = a;
      vk38if::host::call(loaded[0], vk38if::host::Routine::kViscosity, a);
      vk38if::host::call(loaded[1], vk38if::host::Routine::kViscosity, b);
      if (vk38if::host::bits_of(a.yout[0]) != vk38if::host::bits_of(b.yout[0])) ++differ;
    }
    std::printf("the two builds give different viscosities for %ld of 100000 flue-gas frames\n",
                differ);
  }
  return 0;
}
