// worked_results.h: worked results of the four routines, each worked out from the formulas and
// the fixed order of evaluation, as tables of frames and expected outputs. The rows at the end
// of each table come from the reference model (tools/refmodel/vk38if_model.py) and each pins a
// rule a second time, or one that the bulk vectors alone pinned. Values that must never be
// read are NaN, so a stray read turns the result into NaN.
#ifndef VK38IF_TOOLS_WORKED_RESULTS_H
#define VK38IF_TOOLS_WORKED_RESULTS_H

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_frame.h"

namespace vk38if::host {

namespace worked {
inline constexpr double N = kNaN;
inline constexpr double Inf = kInf;
}  // namespace worked

// One call of a single-output routine: T (unused by the molar mass), NC, z(1..6), result.
struct MixtureCase {
  const char *name;
  double t;
  std::int64_t nc;
  double z[6];
  double expected;
};

// One call of the inverse-loading routine: NOUT, leading dimension, w(1..4), P column by
// column (ld rows, 2 columns), the number of outputs written and their values.
struct LoadingCase {
  const char *name;
  std::int64_t nout;
  std::int64_t ld;
  double w[4];
  double p[6];
  int written;
  double y[4];
};

using worked::Inf;
using worked::N;

inline const MixtureCase kMolarMassCases[] = {
    {"tenths", 0, 4, {0.1, 0.2, 0.3, 0.4, N, N}, 29.2075},
    {"pure_co2", 0, 4, {1, 0, 0, 0, N, N}, 44.01},
    {"pure_h2o", 0, 4, {0, 1, 0, 0, N, N}, 18.015},
    {"pure_n2", 0, 4, {0, 0, 1, 0, N, N}, 28.013},
    {"pure_o2", 0, 4, {0, 0, 0, 1, N, N}, 31.999},
    {"equal_quarters", 0, 4, {0.25, 0.25, 0.25, 0.25, N, N}, 30.509249999999998},
    {"flue_gas", 0, 4, {0.10, 0.15, 0.72, 0.03, N, N}, 28.23258},
    {"dry_air", 0, 4, {0.0004, 0, 0.7808, 0.2095, N, N}, 28.5939449},
    {"order_shows", 0, 4, {0.44, 0.5, 0.23, 0.23, N, N}, 42.17466},
    {"not_normalised", 0, 4, {0.5, 0.5, 0.5, 0.5, N, N}, 61.018499999999996},
    {"three_components", 0, 3, {0.5, 0.3, 0.2, N, N, N}, 33.0121},
    {"two_components_nines_behind", 0, 2, {0.5, 0.5, 9, 9, N, N}, 31.0125},
    {"two_components_nan_behind", 0, 2, {0.5, 0.5, N, N, N, N}, 31.0125},
    {"one_component", 0, 1, {1, N, N, N, N, N}, 44.01},
    {"zero_count", 0, 0, {N, N, N, N, N, N}, 0.0},
    {"negative_count", 0, -3, {N, N, N, N, N, N}, 0.0},
    // The sum starts at +0.0: a lone -0.0 term gives +0.0.
    {"one_component_minus_zero", 0, 1, {-0.0, N, N, N, N, N}, 0.0},
    // (t1 + t2) + t3; (t1 + t3) + t2 gives 16.4079.
    {"three_tenths", 0, 3, {0.1, 0.2, 0.3, N, N, N}, 16.407899999999998},
};

inline const MixtureCase kEnthalpyCases[] = {
    {"equal_quarters_298", 298.15, 4, {0.25, 0.25, 0.25, 0.25, N, N}, 0.808596703932835},
    {"pure_co2_373", 373.15, 4, {1, 0, 0, 0, N, N}, 4.028759838248815},
    {"pure_h2o_373", 373.15, 4, {0, 1, 0, 0, N, N}, 3.4242721233072055},
    {"pure_n2_373", 373.15, 4, {0, 0, 1, 0, N, N}, 2.9213485192658175},
    {"pure_o2_373", 373.15, 4, {0, 0, 0, 1, N, N}, 2.998103359583169},
    {"one_component_300", 300, 1, {1, N, N, N, N, N}, 1.0000593568809513},
    {"mixture_400", 400, 4, {0.12, 0.10, 0.75, 0.03, N, N}, 3.9651375153329367},
    {"mixture_500", 500, 4, {0.12, 0.10, 0.75, 0.03, N, N}, 7.2676133935374985},
    {"count_six_500", 500, 6, {0.12, 0.10, 0.75, 0.03, 9, 9}, 7.2676133935374985},
    {"two_components_500", 500, 2, {0.5, 0.5, 0.9, 0.9, N, N}, 9.078962600139237},
    {"mixture_1000", 1000, 4, {0.12, 0.10, 0.75, 0.03, N, N}, 26.31769006030533},
    {"below_reference_200", 200, 4, {0.12, 0.10, 0.75, 0.03, N, N}, -2.202625382084748},
    {"n2_at_273_15", 273.15, 4, {0, 0, 1, 0, N, N}, 1.78264612019315e-07},
    {"at_reference", 273.149993896484375, 4, {0.1, 0.2, 0.3, 0.4, N, N}, 0.0},
    {"zero_count", N, 0, {N, N, N, N, N, N}, 0.0},
    {"negative_count", N, -2, {N, N, N, N, N, N}, 0.0},
    // Summed left to right; the odd/even pairs of the molar mass give 0.8314785644257219.
    {"tenths_300", 300, 4, {0.1, 0.2, 0.3, 0.4, N, N}, 0.8314785644257218},
    // (z * d) * p and a final * 0.001: z * (d * p), or / 1000, differ in the last bit.
    {"flue_gas_350", 350, 4, {0.10, 0.15, 0.72, 0.03, N, N}, 2.37865084602175},
};

inline const MixtureCase kViscosityCases[] = {
    {"tenths_300", 300, 4, {0.1, 0.2, 0.3, 0.4, N, N}, 0.0001778662482184425},
    {"equal_quarters_300", 300, 4, {0.25, 0.25, 0.25, 0.25, N, N}, 0.00021710650257328827},
    {"three_components_300", 300, 3, {0.1, 0.2, 0.3, N, N, N}, 0.0001611179505534162},
    {"two_components_300", 300, 2, {0.5, 0.5, N, N, N, N}, 0.00040223982397622236},
    {"one_component_300", 300, 1, {1, N, N, N, N, N}, 6.4006644905155e-05},
    {"co2_at_its_visb", 185.24, 4, {1, 0, 0, 0, N, N}, 0.001},
    {"h2o_at_its_visb", 283.16, 4, {0, 1, 0, 0, N, N}, 0.001},
    {"n2_at_its_visb", 46.14, 4, {0, 0, 1, 0, N, N}, 0.001},
    {"o2_at_its_visb", 51.5, 4, {0, 0, 0, 1, N, N}, 0.001},
    {"mixture_250", 250, 4, {0.12, 0.10, 0.75, 0.03, N, N}, 0.0002425020706448326},
    {"mixture_400", 400, 4, {0.12, 0.10, 0.75, 0.03, N, N}, 3.846119502069488e-05},
    {"mixture_500", 500, 4, {0.12, 0.10, 0.75, 0.03, N, N}, 2.462956443559691e-05},
    // A count above four is taken as four, and z(5), z(6) are never read.
    {"count_six_500", 500, 6, {0.12, 0.10, 0.75, 0.03, 9, 9}, 2.462956443559691e-05},
    {"zero_temperature", 0, 4, {0.1, 0.2, 0.3, 0.4, N, N}, Inf},
    {"zero_temperature_zero_fraction", 0, 4, {0.5, 0.5, 0, 0, N, N}, N},
    {"zero_count", 0, 0, {N, N, N, N, N, N}, 0.0},
    {"zero_count_nan_temperature", N, 0, {N, N, N, N, N, N}, 0.0},
    {"negative_count", N, -4, {N, N, N, N, N, N}, 0.0},
    // 1 / VISB(4) correctly rounded: one unit more or less in it and e(4) is not 0 at 51.5.
    {"o2_half_at_its_visb", 51.5, 4, {0, 0, 0, 0.5, N, N}, 0.0005},
    // * 0.001, not / 1000; the paired sum; the difference before the product in the exponent.
    {"equal_quarters_350", 350, 4, {0.25, 0.25, 0.25, 0.25, N, N}, 0.00011296646499520894},
};

// a1 = 3, b1 = 1, a2 = 4, b2 = 2 unless a row says otherwise.
#define VK38IF_P {3, 1, 4, 2, N, N}
inline const LoadingCase kInverseLoadingCases[] = {
    {"four_outputs", 4, 2, {1, 1, 1, 0}, VK38IF_P, 4, {2, 0.5, 9999999866.485682, 0}},
    {"one_output", 1, 2, {1, 1, N, N}, VK38IF_P, 1, {2, 0, 0, 0}},
    {"two_outputs", 2, 2, {1, 1, N, N}, VK38IF_P, 2, {2, 0.5, 0, 0}},
    {"three_outputs", 3, 2, {1, 1, 1, N}, VK38IF_P, 3, {2, 0.5, 9999999866.485682, 0}},
    {"zero_outputs", 0, 2, {N, N, N, N}, {N, N, N, N, N, N}, 0, {0, 0, 0, 0}},
    {"negative_outputs", -3, 2, {N, N, N, N}, {N, N, N, N, N, N}, 0, {0, 0, 0, 0}},
    {"six_requested", 6, 2, {1, 1, 1, 0}, VK38IF_P, 4, {2, 0.5, 9999999866.485682, 0}},
    {"leading_dimension_3", 4, 3, {1, 1, 1, 0}, {3, 1, 77, 4, 2, 88}, 4,
     {2, 0.5, 9999999866.485682, 0}},
    {"h2o_saturated", 2, 2, {1, 2, N, N}, VK38IF_P, 2, {-1, Inf, 0, 0}},
    {"joint_saturation", 2, 2, {1, 1, N, N}, {2, 1, 4, 2, N, N}, 2, {Inf, 0.5, 0, 0}},
    {"all_zero", 4, 2, {0, 0, 0, 0}, {0, 0, 0, 0, N, N}, 4, {N, N, 0, 0}},
    {"beyond_saturation", 2, 2, {1, 3, N, N}, VK38IF_P, 2, {-0.4, -1.5, 0, 0}},
    {"zero_loadings", 4, 2, {0, 0, 0, 0}, VK38IF_P, 4, {0, 0, 0, 0}},
    {"inert_divided_not_multiplied", 4, 2, {1, 1, -1, 0.0025}, VK38IF_P, 4,
     {2, 0.5, -9999999866.485682, 24999999.666214205}},
    {"inert_tiny_loading", 3, 2, {1, 1, 1e-10, N}, VK38IF_P, 3, {2, 0.5, 0.9999999866485683, 0}},
    {"grouping_shows", 2, 2, {0.7, 0.1, N, N}, {2.5, 0.3, 2.5, 0.1, N, N}, 2,
     {0.3070175438596491, 0.040160642570281124, 0, 0}},
    // The grouping of Y(1) again: b1 * w1 first gives 0.35714285714285715, the expanded
    // denominator 0.3571428571428572, w1 / E or a2 / E first 0.35714285714285704.
    {"grouping_shows_again", 2, 2, {0.3, 0.7, N, N}, {1.5, 0.7, 0.7, 0.3, N, N}, 2,
     {0.3571428571428571, 1.4285714285714286, 0, 0}},
};
#undef VK38IF_P

// The row of a table named name; a name that no row has is a fault of the caller.
template <class Case, size_t N>
const Case &worked_case(const Case (&table)[N], const char *name) {
  for (const Case &c : table) {
    if (std::strcmp(c.name, name) == 0) return c;
  }
  throw std::invalid_argument(std::string("no worked case named ") + name);
}

// The frames and expected YOUT of a table row (layouts in host_frame.h).
inline Frame mixture_frame(Routine r, const MixtureCase &c) {
  return mixture_frame(r, c.t, c.nc, c.z);
}

inline std::vector<double> mixture_expected(const MixtureCase &c) {
  return expected_outputs(2, &c.expected, 1);
}

inline Frame loading_frame(const LoadingCase &c) { return loading_frame(c.nout, c.ld, c.w, c.p); }

inline std::vector<double> loading_expected(const LoadingCase &c) {
  return expected_outputs(6, c.y, c.written);
}

// Every worked result of the four tables as one call: a name unique across the tables
// ("enthalpy_mixture_400"), the routine, its frame and the YOUT expected after the call, and
// the table row it comes from (one of the two is set).
struct WorkedCall {
  std::string name;
  Routine routine;
  Frame frame;
  std::vector<double> expected;
  const MixtureCase *mixture = nullptr;
  const LoadingCase *loading = nullptr;
};

inline std::vector<WorkedCall> worked_calls() {
  std::vector<WorkedCall> calls;
  auto add_mixtures = [&calls](Routine r, const char *prefix, const auto &table) {
    for (const MixtureCase &c : table) {
      calls.push_back(
          {std::string(prefix) + c.name, r, mixture_frame(r, c), mixture_expected(c), &c});
    }
  };
  add_mixtures(Routine::kMolarMass, "molar_mass_", kMolarMassCases);
  add_mixtures(Routine::kEnthalpy, "enthalpy_", kEnthalpyCases);
  add_mixtures(Routine::kViscosity, "viscosity_", kViscosityCases);
  for (const LoadingCase &c : kInverseLoadingCases) {
    calls.push_back({std::string("inverse_loading_") + c.name, Routine::kInverseLoading,
                     loading_frame(c), loading_expected(c), nullptr, &c});
  }
  return calls;
}

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_WORKED_RESULTS_H
