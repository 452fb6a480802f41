// workload.h: the calls that the benchmarks time, made as a host makes them: through the
// exported names resolved at run time, on frames laid out before the timing starts.
//
// Each kind of call steps through a ring of frames, one frame per temperature from 250 K to
// 900 K in steps of 5 K, so that consecutive calls never see the same input. The caller holds
// the slot number k in a local variable (next_slot), so that stepping costs no memory access.
// Two ways of calling:
//   call(k)                    independent calls: what a host pays per call when it has many
//                              to make;
//   chained_call(k, previous)  each call's input waits for the previous call's result: what a
//                              host pays when the next input depends on this output.
// A chained input is the stored value plus previous * 0.0: the same value whenever previous is
// finite, but the compiler may not drop the product (no fast-math) and the processor cannot
// start the call before previous is known.
#ifndef VK38IF_BENCH_WORKLOAD_H
#define VK38IF_BENCH_WORKLOAD_H

#include <cstdint>
#include <cstring>
#include <string>

#include "find_crt_pow.h"
#include "library_loader.h"
#include "props/constants.h"
#include "props/pow_import.h"  // the pow the library calls, imported as it imports it
#include "summary.h"
#include "worked_results.h"

#ifndef VK38IF_FLOORS_FILE
#if defined(_WIN32)
#define VK38IF_FLOORS_FILE "vk38if_bench_floors.dll"
#else
#define VK38IF_FLOORS_FILE "libvk38if_bench_floors.so"
#endif
#endif

// The plain Fortran peer (peer.F90), when the build has it.
#if defined(VK38IF_PEER_FILE)
inline constexpr bool kHavePeer = true;
#else
inline constexpr bool kHavePeer = false;
#define VK38IF_PEER_FILE ""
#endif

namespace vk38if::bench {

// Ring of frames: T = 250 + 5 k K for k = 0..130, so 250, 400 and 500 K are exact members.
inline constexpr int kSlots = 131;
inline double ring_temperature(int k) { return 250.0 + 5.0 * k; }
inline int next_slot(int k) { return k + 1 == kSlots ? 0 : k + 1; }

// A flue gas: CO2, H2O, N2, O2.
inline constexpr double kFlueGas[4] = {0.12, 0.10, 0.75, 0.03};

// Everything that is timed, resolved by name.
struct Subjects {
  host::Routines routines;
  host::Routines peer;  // all null without the peer
  vk38if_routine7 frame_floor7 = nullptr;
  vk38if_routine11 frame_floor11 = nullptr;
};

// The vk38if library, the floor library and the peer, loaded by file name.
class Libraries {
 public:
  explicit Libraries(const std::string &library_path)
      : library_(library_path),
        floors_(host::executable_directory() + VK38IF_FLOORS_FILE),
        peer_(kHavePeer ? host::executable_directory() + VK38IF_PEER_FILE : library_path) {
    subjects_.routines = library_.routines();
    if (kHavePeer) subjects_.peer = peer_.routines();
    subjects_.frame_floor7 =
        reinterpret_cast<vk38if_routine7>(floors_.symbol("vk38if_frame_floor7"));
    subjects_.frame_floor11 =
        reinterpret_cast<vk38if_routine11>(floors_.symbol("vk38if_frame_floor11"));
  }

  // "" when every routine and floor resolved, else what did not.
  std::string error() const {
    for (const host::Library *lib : {&library_, &floors_, &peer_}) {
      if (!lib->loaded()) return "cannot load " + lib->path() + ": " + lib->error();
    }
    if (!subjects_.routines.complete()) return library_.path() + " lacks a vk38if routine";
    if (kHavePeer && !subjects_.peer.complete()) return peer_.path() + " lacks a routine";
    if (!subjects_.frame_floor7 || !subjects_.frame_floor11) {
      return floors_.path() + " lacks vk38if_frame_floor7 or vk38if_frame_floor11";
    }
    return "";
  }

  const Subjects &subjects() const { return subjects_; }

 private:
  host::Library library_;
  host::Library floors_;
  host::Library peer_;  // the library itself again without the peer: loaded, never timed
  Subjects subjects_;
};

// The real inputs of a seven-argument routine: (T, never read, z) for the enthalpy and the
// viscosity, z alone for the molar mass. XIN holds (T, 0, z) in both cases.
enum class MixtureInputs { kTemperatureAndComposition, kCompositionOnly };

// Calls of a seven-argument routine on T, an unused second real input and the flue gas.
class MixtureCalls {
 public:
  using Result = double;

  MixtureCalls(vk38if_routine7 routine, MixtureInputs inputs)
      : routine_(routine),
        ipxin_{inputs == MixtureInputs::kCompositionOnly ? 3 : 1, 2, 3},
        chained_(inputs == MixtureInputs::kCompositionOnly ? 2 : 0) {
    for (int k = 0; k < kSlots; ++k) {
      Slot &s = slots_[k];
      s.xin[0] = ring_temperature(k);
      s.xin[1] = 0.0;
      std::memcpy(&s.xin[2], kFlueGas, sizeof kFlueGas);
      s.yout = 0.0;
    }
  }

  Result call(int k) {
    Slot &s = slots_[k];
    routine_(s.xin, &nc_, &s.yout, &nout_, ipxin_, &ipyout_, &istat_);
    return s.yout;
  }

  // The first real input (T, or z(1) for the molar mass) waits for previous.
  Result chained_call(int k, Result previous) {
    Slot &s = slots_[k];
    s.xin[chained_] = s.xin[chained_] + previous * 0.0;
    routine_(s.xin, &nc_, &s.yout, &nout_, ipxin_, &ipyout_, &istat_);
    return s.yout;
  }

 private:
  struct alignas(64) Slot {
    double xin[6];  // T, second real input (never read), z(1..4)
    double yout;
  };
  vk38if_routine7 routine_;
  std::int64_t ipxin_[3];
  int chained_;
  std::int64_t nc_ = 4;
  std::int64_t nout_ = 1;
  std::int64_t ipyout_ = 1;
  std::int64_t istat_ = 0;
  Slot slots_[kSlots];
};

// Calls of an eleven-argument routine with all four outputs requested. Loadings step with the
// ring, from w = (1, 1, 1, 0) in slot 0 by 1/4096 per slot; a = (3, 4), b = (1, 2).
class LoadingCalls {
 public:
  using Result = double;

  explicit LoadingCalls(vk38if_routine11 routine) : routine_(routine) {
    for (int k = 0; k < kSlots; ++k) {
      Slot &s = slots_[k];
      const double step = k / 4096.0;
      const double values[8] = {1 + step, 1 + step, 1 + step, step, 3, 1, 4, 2};
      std::memcpy(s.xin, values, sizeof values);
      for (double &y : s.yout) y = 0.0;
    }
  }

  // Y(1); the other outputs are stored beside it.
  Result call(int k) {
    Slot &s = slots_[k];
    routine_(s.xin, iin_, s.yout, &nout_, ipxin_, &ipyout_, &istat_, nullptr, nullptr, nullptr,
             nullptr);
    return s.yout[0];
  }

  // w(1) waits for the previous Y(1).
  Result chained_call(int k, Result previous) {
    Slot &s = slots_[k];
    s.xin[0] = s.xin[0] + previous * 0.0;
    routine_(s.xin, iin_, s.yout, &nout_, ipxin_, &ipyout_, &istat_, nullptr, nullptr, nullptr,
             nullptr);
    return s.yout[0];
  }

  const double *outputs(int k) const { return slots_[k].yout; }

 private:
  struct alignas(32) Slot {
    double xin[8];  // w(1..4), then P column by column: a_1, b_1, a_2, b_2
    double yout[4];
  };
  vk38if_routine11 routine_;
  // Real inputs 1, 2 and 5 are never read; their positions name w(1).
  std::int64_t ipxin_[5] = {1, 1, 1, 5, 1};
  std::int64_t iin_[3] = {4, 2, 0};  // only IIN(2), the leading dimension of P, is read
  std::int64_t nout_ = 4;
  std::int64_t ipyout_ = 1;
  std::int64_t istat_ = 0;
  Slot slots_[kSlots];
};

// The four powers of ten that the viscosity routine raises at each ring temperature.
struct Powers {
  double mu[4];
};

// Calls pow(10.0, e) with the viscosity routine's exponents, formed ahead as the routine forms
// them: r = 1/T, then (r - 1/VISB(i)) * VISA(i).
class PowCalls {
 public:
  using Result = Powers;

  PowCalls() {
    for (int k = 0; k < kSlots; ++k) {
      const double r = 1.0 / ring_temperature(k);
      for (int i = 0; i < 4; ++i) {
        const double q = props::kVisBReciprocal[i];
        const double d = r - q;
        exponents_[k][i] = d * props::kVisA[i];
      }
    }
  }

  Result call(int k) {
    const double *e = exponents_[k];
    return {{props::crt_pow(10.0, e[0]), props::crt_pow(10.0, e[1]), props::crt_pow(10.0, e[2]),
             props::crt_pow(10.0, e[3])}};
  }

  // Each exponent waits for its own power of the previous call: the four stay independent,
  // as they are in the routine.
  Result chained_call(int k, const Result &previous) {
    const double *e = exponents_[k];
    const double e0 = e[0] + previous.mu[0] * 0.0;
    const double e1 = e[1] + previous.mu[1] * 0.0;
    const double e2 = e[2] + previous.mu[2] * 0.0;
    const double e3 = e[3] + previous.mu[3] * 0.0;
    return {{props::crt_pow(10.0, e0), props::crt_pow(10.0, e1), props::crt_pow(10.0, e2),
             props::crt_pow(10.0, e3)}};
  }

 private:
  double exponents_[kSlots][4];
};

// The enthalpy's fixed chain alone: every step from T to the stored result waits for the one
// before it (the six steps of the polynomial, the product with z*d, the four additions of the
// sum, the scaling): 7 additions and 5 multiplications of doubles, kChainOperations in
// summary.h; T - TREF runs beside the polynomial. Timed in latency it is the least that the
// routine's order of operations adds to its frame.
class ChainCalls {
 public:
  using Result = double;

  Result call(int /*k*/) { return chain(1.0); }
  Result chained_call(int /*k*/, Result previous) { return chain(previous); }

 private:
  // x + 0 and x * 1 in the processor's own instructions, which the compiler cannot drop; the
  // value stays 1, the latency is that of each instruction.
  static double chain(double x) {
    const double zero = 0.0;
    const double one = 1.0;
    asm volatile(
        "mulsd %2, %0\n\taddsd %1, %0\n\tmulsd %2, %0\n\taddsd %1, %0\n\t"  // polynomial
        "mulsd %2, %0\n\taddsd %1, %0\n\tmulsd %2, %0\n\t"                  // ..., (z*d)*p
        "addsd %1, %0\n\taddsd %1, %0\n\taddsd %1, %0\n\taddsd %1, %0\n\t"  // the sum
        "mulsd %2, %0"                                                      // * 0.001
        : "+x"(x)
        : "x"(zero), "x"(one));
    return x;
  }
};

// The inverse loading's four true divisions alone, independent of one another as they are in
// the routine. Timed in throughput it is the least that the divider adds to each call.
class DivisionCalls {
 public:
  using Result = double;

  Result call(int /*k*/) { return divide(1.0); }
  Result chained_call(int /*k*/, Result previous) { return divide(previous); }

 private:
  static double divide(double x) {
    double a = x, b = x, c = x, d = x;
    const double one = 1.0;
    asm volatile("divsd %4, %0\n\tdivsd %4, %1\n\tdivsd %4, %2\n\tdivsd %4, %3"
                 : "+x"(a), "+x"(b), "+x"(c), "+x"(d)
                 : "x"(one));
    return a;
  }
};

// Applies keep to every value of a result, so that a benchmark keeps each one alive. keep takes
// a const reference: Google Benchmark's DoNotOptimize(double &) ("+m,r") loses the value under
// GCC 12 (it reads back a stack slot it never stored), which would cut the chain of a latency
// benchmark; the read-only form ("r,m") does not.
template <class Keep>
void keep_each(const double &result, Keep keep) {
  keep(result);
}
template <class Keep>
void keep_each(const Powers &result, Keep keep) {
  keep(result.mu[0]);
  keep(result.mu[1]);
  keep(result.mu[2]);
  keep(result.mu[3]);
}

// Hands visit(name, calls) every subject that is timed, floors first, by the names of summary.h.
template <class Visit>
void for_each_subject(const Subjects &s, Visit visit) {
  constexpr auto kT = MixtureInputs::kTemperatureAndComposition;
  const host::Routines &r = s.routines;
  visit("frame_floor7", MixtureCalls(s.frame_floor7, kT));
  visit("frame_floor11", LoadingCalls(s.frame_floor11));
  visit("pow_floor", PowCalls());
  visit("enthalpy_chain", ChainCalls());
  visit("inverse_loading_divisions", DivisionCalls());
  visit("molar_mass", MixtureCalls(r.molar_mass, MixtureInputs::kCompositionOnly));
  visit("enthalpy", MixtureCalls(r.enthalpy, kT));
  visit("viscosity", MixtureCalls(r.viscosity, kT));
  visit("inverse_loading", LoadingCalls(r.inverse_loading));
  if (!kHavePeer) return;
  const host::Routines &p = s.peer;
  visit("peer_molar_mass", MixtureCalls(p.molar_mass, MixtureInputs::kCompositionOnly));
  visit("peer_enthalpy", MixtureCalls(p.enthalpy, kT));
  visit("peer_viscosity", MixtureCalls(p.viscosity, kT));
  visit("peer_inverse_loading", LoadingCalls(p.inverse_loading));
}

// The same for thread scaling: the costliest routine and a cheap one, and the seven-argument
// floor, which shares nothing either and so shows how far the machine itself scales.
template <class Visit>
void for_each_scaled_routine(const Subjects &s, Visit visit) {
  constexpr auto kT = MixtureInputs::kTemperatureAndComposition;
  visit(kScalingFloor, MixtureCalls(s.frame_floor7, kT));
  visit("viscosity", MixtureCalls(s.routines.viscosity, kT));
  visit("enthalpy", MixtureCalls(s.routines.enthalpy, kT));
}

// Checks that the benchmark's frames give the worked results, so that what is timed is the
// ordinary evaluation and not, say, a zero count that reads nothing. "" when all agree, else
// the first difference.
inline std::string check_routines(const host::Routines &routines) {
  using host::worked_case;
  constexpr auto kT = MixtureInputs::kTemperatureAndComposition;
  std::string wrong;
  auto check = [&wrong](const char *what, double expected, double actual) {
    if (wrong.empty() && !host::same_result(expected, actual)) {
      wrong = std::string(what) + " gives " + host::describe(actual) + ", expected " +
              host::describe(expected);
    }
  };
  // Results of the first n frames of the ring, in order.
  double r[51];
  auto first_results = [&r](auto &&calls, int n) {
    for (int k = 0; k < n; ++k) r[k] = calls.call(k);
  };

  const auto &viscosity = host::kViscosityCases;
  first_results(MixtureCalls(routines.viscosity, kT), 51);
  check("the viscosity at 250 K", worked_case(viscosity, "mixture_250").expected, r[0]);
  check("the viscosity at 400 K", worked_case(viscosity, "mixture_400").expected, r[30]);
  check("the viscosity at 500 K", worked_case(viscosity, "mixture_500").expected, r[50]);

  const auto &enthalpy = host::kEnthalpyCases;
  first_results(MixtureCalls(routines.enthalpy, kT), 51);
  check("the enthalpy at 400 K", worked_case(enthalpy, "mixture_400").expected, r[30]);
  check("the enthalpy at 500 K", worked_case(enthalpy, "mixture_500").expected, r[50]);

  // (0.12 * 44.01 + 0.75 * 28.013) + (0.10 * 18.015 + 0.03 * 31.999) in Python's doubles.
  first_results(MixtureCalls(routines.molar_mass, MixtureInputs::kCompositionOnly), 1);
  check("the molar mass", 29.052419999999998, r[0]);


  LoadingCalls loading(routines.inverse_loading);
  loading.call(0);
  const auto &four = worked_case(host::kInverseLoadingCases, "four_outputs");  // w = (1, 1, 1, 0)
  for (int k = 0; k < 4; ++k) check("an inverse loading output", four.y[k], loading.outputs(0)[k]);
  return wrong;
}

// Whether the pow floor calls the very pow that the library calls: msvcrt.dll's on Windows, not
// libmingwex's static one; on glibc x86-64 __pow_finite@GLIBC_2.15.
inline bool pow_floor_calls_library_pow() {
  using Pow = double (*)(double, double);
  const Pow ours = &VK38IF_CRT_POW;
#if defined(_WIN32)
  const host::PowFunction theirs = host::find_crt_pow().function;
  return theirs && reinterpret_cast<void *>(ours) == reinterpret_cast<void *>(theirs);
#elif defined(__GLIBC__) && defined(__x86_64__)
  return reinterpret_cast<void *>(ours) == dlvsym(RTLD_DEFAULT, "__pow_finite", "GLIBC_2.15");
#else
  return true;
#endif
}

// The same for the library and the peer, and the floors' copies; "" when all agree, else the
// first difference, with the file that gave it.
inline std::string check_frames(const Subjects &s, const std::string &library) {
  constexpr auto kT = MixtureInputs::kTemperatureAndComposition;
  std::string wrong = check_routines(s.routines);
  if (!wrong.empty()) return library + ": " + wrong;
  if (kHavePeer) {
    wrong = check_routines(s.peer);
    if (!wrong.empty()) return std::string("the peer ") + VK38IF_PEER_FILE + ": " + wrong;
  }
  MixtureCalls floor7(s.frame_floor7, kT);
  LoadingCalls floor11(s.frame_floor11);
  if (!host::same_result(250.0, floor7.call(0)) || !host::same_result(1.0, floor11.call(0))) {
    return std::string(VK38IF_FLOORS_FILE) + ": a floor does not copy its input";
  }
  if (!pow_floor_calls_library_pow()) return "the pow floor does not call the library's pow";
  return "";
}

}  // namespace vk38if::bench

#endif  // VK38IF_BENCH_WORKLOAD_H
