// arrays_bench: what one state costs through the array library (vk38if_arrays), beside one
// call of the routine through its exported symbol, resolved at run time, in a loop that lays
// out each state's frame as a host does. Both over the same prepared states, at 10^3, 10^5 and
// 10^6 states, the fastest of several repetitions. Prints one line per routine and count:
//   arrays_bench: ROUTINE STATES one-call NS array-call NS
// which bench/python_bench.py reads (--c-bench) to put the Python figures beside them.
//   arrays_bench [--repetitions=N]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "library_loader.h"
#include "vk38if_arrays.h"

namespace {

using Clock = std::chrono::steady_clock;
using MixtureMany = decltype(&vk38if_enthalpy_many);
using MolarMassMany = decltype(&vk38if_molar_mass_many);
using LoadingMany = decltype(&vk38if_inverse_loading_many);

// The fastest of `repetitions` runs of work, in ns per state.
double fastest(int repetitions, std::int64_t states, const std::function<void()> &work) {
  double best = 1e300;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = Clock::now();
    work();
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    best = std::min(best, took.count() / static_cast<double>(states));
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  int repetitions = 7;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--repetitions=", 14) == 0) repetitions = std::atoi(argv[i] + 14);
  }
  using vk38if::host::Library;
  const Library vk38if(vk38if::host::default_library_path());
  const Library arrays(vk38if::host::executable_directory() + VK38IF_ARRAYS_FILE);
  const auto routines = vk38if.routines();
  const auto molar_mass_many = reinterpret_cast<MolarMassMany>(arrays.symbol("vk38if_molar_mass_many"));
  const auto enthalpy_many = reinterpret_cast<MixtureMany>(arrays.symbol("vk38if_enthalpy_many"));
  const auto viscosity_many = reinterpret_cast<MixtureMany>(arrays.symbol("vk38if_viscosity_many"));
  const auto loading_many =
      reinterpret_cast<LoadingMany>(arrays.symbol("vk38if_inverse_loading_many"));
  if (!routines.complete() || !molar_mass_many || !enthalpy_many || !viscosity_many ||
      !loading_many) {
    std::fprintf(stderr, "arrays_bench: cannot load %s (%s) or %s (%s)\n", vk38if.path().c_str(),
                 vk38if.error().c_str(), arrays.path().c_str(), arrays.error().c_str());
    return 1;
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
      std::function<void()> calls, many;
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
         [&] { molar_mass_many(routines.molar_mass, n, z.data(), 4, 4, out.data()); }},
        {"enthalpy", [&] { mixture_calls(routines.enthalpy); },
         [&] { enthalpy_many(routines.enthalpy, n, t.data(), 1, flue, 0, 4, out.data()); }},
        {"viscosity", [&] { mixture_calls(routines.viscosity); },
         [&] { viscosity_many(routines.viscosity, n, t.data(), 1, flue, 0, 4, out.data()); }},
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
         [&] { loading_many(routines.inverse_loading, n, w.data(), 4, 4, p, 4, out.data(), 4); }},
    };
    for (const Row &row : rows) {
      const double calls = fastest(reps, n, row.calls);
      const double many = fastest(reps, n, row.many);
      std::printf("arrays_bench: %s %lld one-call %.2f array-call %.2f\n", row.name,
                  static_cast<long long>(n), calls, many);
    }
  }
  return 0;
}
