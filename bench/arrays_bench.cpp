// arrays_bench: what one state costs through the array library (vk38if_arrays), beside one
// call of the routine through its exported symbol, resolved at run time, in a loop that lays
// out each state's frame as a host does. Both over the same prepared states, at 10^3, 10^5 and
// 10^6 states, the fastest of several repetitions, the two (and any --arrays build) run in turn
// in each repetition so that a busy machine slows them alike. Prints one line per routine and
// count:
//   arrays_bench: ROUTINE STATES one-call NS array-call NS
// which bench/python_bench.py reads (--c-bench) to put the Python figures beside them, and for
// each --arrays build its array call and its ratio to the one-call loop on a line of its own.
//   arrays_bench [--repetitions=N] [--arrays=FILE]...
//   --arrays  another build of the array library, a file beside the program (for example the
//             exact build's test-only vk38if_arrays_sse2, which never chooses AVX2)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library_loader.h"
#include "vk38if_arrays.h"

namespace {

using Clock = std::chrono::steady_clock;
using MixtureMany = decltype(&vk38if_enthalpy_many);
using MolarMassMany = decltype(&vk38if_molar_mass_many);
using LoadingMany = decltype(&vk38if_inverse_loading_many);

// The fastest of `repetitions` runs of each work, in ns per state; each repetition runs every
// work once, in turn.
std::vector<double> fastest(int repetitions, std::int64_t states,
                            const std::vector<std::function<void()>> &works) {
  std::vector<double> best(works.size(), 1e300);
  for (int r = 0; r < repetitions; ++r) {
    for (std::size_t i = 0; i < works.size(); ++i) {
      const auto start = Clock::now();
      works[i]();
      const std::chrono::duration<double, std::nano> took = Clock::now() - start;
      best[i] = std::min(best[i], took.count() / static_cast<double>(states));
    }
  }
  return best;
}

// One build of the array library, its four calls.
struct ArrayCalls {
  std::string name;
  MolarMassMany molar_mass_many;
  MixtureMany enthalpy_many, viscosity_many;
  LoadingMany loading_many;

  explicit ArrayCalls(const vk38if::host::Library &l, std::string file)
      : name(std::move(file)),
        molar_mass_many(reinterpret_cast<MolarMassMany>(l.symbol("vk38if_molar_mass_many"))),
        enthalpy_many(reinterpret_cast<MixtureMany>(l.symbol("vk38if_enthalpy_many"))),
        viscosity_many(reinterpret_cast<MixtureMany>(l.symbol("vk38if_viscosity_many"))),
        loading_many(reinterpret_cast<LoadingMany>(l.symbol("vk38if_inverse_loading_many"))) {}
  bool complete() const {
    return molar_mass_many && enthalpy_many && viscosity_many && loading_many;
  }
};

}  // namespace

int main(int argc, char **argv) {
  int repetitions = 7;
  std::vector<std::string> files = {VK38IF_ARRAYS_FILE};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--repetitions=", 14) == 0) repetitions = std::atoi(argv[i] + 14);
    if (std::strncmp(argv[i], "--arrays=", 9) == 0) files.emplace_back(argv[i] + 9);
  }
  using vk38if::host::Library;
  const Library vk38if(vk38if::host::default_library_path());
  const auto routines = vk38if.routines();
  if (!routines.complete()) {
    std::fprintf(stderr, "arrays_bench: cannot load %s (%s)\n", vk38if.path().c_str(),
                 vk38if.error().c_str());
    return 1;
  }
  std::vector<std::unique_ptr<Library>> loaded;
  std::vector<ArrayCalls> builds;
  for (const std::string &file : files) {
    loaded.push_back(std::make_unique<Library>(vk38if::host::executable_directory() + file));
    builds.emplace_back(*loaded.back(), file);
    if (!builds.back().complete()) {
      std::fprintf(stderr, "arrays_bench: cannot load %s (%s)\n", loaded.back()->path().c_str(),
                   loaded.back()->error().c_str());
      return 1;
    }
  }

  // The states of the Python benchmark: T from 250 K to 900 K with one flue gas, rows of
  // compositions that vary, rows of loadings that vary.
  const double flue[4] = {0.12, 0.10, 0.75, 0.03};
  const double p[4] = {3.0, 1.0, 4.0, 2.0};
  for (const std::int64_t n : {std::int64_t{1000}, std::int64_t{100000}, std::int64_t{1000000}}) {
    std::vector<double> t(n), z(4 * n), w(4 * n), out(4 * n);
    for (std::int64_t k = 0; k < n; ++k) {
      t[k] = 250.0 + 650.0 * static_cast<double>(k) / static_cast<double>(n - 1);
      const double row[4] = {0.12 + 1e-7 * static_cast<double>(k % 1000), 0.10, 0.75, 0.03};
      const double loads[4] = {1.0 + static_cast<double>(k) / 4096.0, 1.0, 1.0, 0.0};
      std::memcpy(&z[4 * k], row, sizeof row);
      std::memcpy(&w[4 * k], loads, sizeof loads);
    }
    const int reps = n >= 1000000 ? repetitions : repetitions * 3;
    const std::int64_t one = 1, nc = 4, iin_w[2] = {0, 2}, ipxin_w[5] = {1, 1, 1, 5, 1};
    const std::int64_t ipxin_tz[3] = {1, 2, 3}, ipxin_z[1] = {3};
    std::int64_t istat = 0;
    // One call per state: the host's frame, T or the row copied in, the output position moved.
    const auto mixture_calls = [&](vk38if_routine7 routine) {
      double xin[6] = {0.0, 0.0, flue[0], flue[1], flue[2], flue[3]};
      for (std::int64_t k = 0; k < n; ++k) {
        xin[0] = t[k];
        const std::int64_t ipyout[1] = {k + 1};
        routine(xin, &nc, out.data(), &one, ipxin_tz, ipyout, &istat);
      }
    };
    struct Row {
      const char *name;
      std::function<void()> calls;
      std::function<void(const ArrayCalls &)> many;
    };
    const Row rows[] = {
        {"molar_mass",
         [&] {
           double xin[6] = {};
           for (std::int64_t k = 0; k < n; ++k) {
             std::memcpy(xin + 2, &z[4 * k], 4 * sizeof(double));
             const std::int64_t ipyout[1] = {k + 1};
             routines.molar_mass(xin, &nc, out.data(), &one, ipxin_z, ipyout, &istat);
           }
         },
         [&](const ArrayCalls &a) {
           a.molar_mass_many(routines.molar_mass, n, z.data(), 4, 4, out.data());
         }},
        {"enthalpy", [&] { mixture_calls(routines.enthalpy); },
         [&](const ArrayCalls &a) {
           a.enthalpy_many(routines.enthalpy, n, t.data(), 1, flue, 0, 4, out.data());
         }},
        {"viscosity", [&] { mixture_calls(routines.viscosity); },
         [&](const ArrayCalls &a) {
           a.viscosity_many(routines.viscosity, n, t.data(), 1, flue, 0, 4, out.data());
         }},
        {"inverse_loading",
         [&] {
           double xin[8] = {0, 0, 0, 0, p[0], p[1], p[2], p[3]};
           const std::int64_t nout = 4;
           for (std::int64_t k = 0; k < n; ++k) {
             std::memcpy(xin, &w[4 * k], 4 * sizeof(double));
             const std::int64_t ipyout[1] = {4 * k + 1};
             routines.inverse_loading(xin, iin_w, out.data(), &nout, ipxin_w, ipyout, &istat,
                                      nullptr, nullptr, nullptr, nullptr);
           }
         },
         [&](const ArrayCalls &a) {
           a.loading_many(routines.inverse_loading, n, w.data(), 4, 4, p, 4, out.data(), 4);
         }},
    };
    for (const Row &row : rows) {
      std::vector<std::function<void()>> works = {row.calls};
      for (const ArrayCalls &a : builds) works.push_back([&row, &a] { row.many(a); });
      const std::vector<double> best = fastest(reps, n, works);
      std::printf("arrays_bench: %s %lld one-call %.2f array-call %.2f\n", row.name,
                  static_cast<long long>(n), best[0], best[1]);
      for (std::size_t i = 1; i < builds.size(); ++i) {
        std::printf("  %s: %s %lld array-call %.2f, %.3f of one-call (the first build %.3f)\n",
                    builds[i].name.c_str(), row.name, static_cast<long long>(n), best[i + 1],
                    best[i + 1] / best[0], best[1] / best[0]);
      }
    }
  }
  return 0;
}
