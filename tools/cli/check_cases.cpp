// check_cases.cpp: the cases of `vk38if check`. Expected values come from the worked results
// and the vector files only, never from the library under check.
#include "check_cases.h"

#include <iterator>

#include "pow_report.h"
#include "worked_results.h"

namespace vk38if::cli {

std::vector<CheckCase> worked_cases() {
  using host::Routine;
  std::vector<CheckCase> cases;
  const std::pair<Routine, std::vector<host::MixtureCase>> tables[] = {
      {Routine::kMolarMass, {std::begin(host::kMolarMassCases), std::end(host::kMolarMassCases)}},
      {Routine::kEnthalpy, {std::begin(host::kEnthalpyCases), std::end(host::kEnthalpyCases)}},
      {Routine::kViscosity, {std::begin(host::kViscosityCases), std::end(host::kViscosityCases)}}};
  for (const auto &[r, table] : tables) {
    for (const host::MixtureCase &m : table) {
      cases.push_back(CheckCase{r, m.name, "worked result", mixture_inputs(r, m.t, m.nc, m.z),
                                host::mixture_frame(r, m), host::mixture_expected(m)});
      // The expected viscosity is formed later with the platform's pow (pow_report.h).
      if (r == Routine::kViscosity) {
        cases.back().viscosity = viscosity_inputs(m.t, m.nc, m.z, m.expected);
      }
    }
  }
  for (const host::LoadingCase &l : host::kInverseLoadingCases) {
    // The case holds P as L rows per column; the report names the four values read.
    const double p4[4] = {l.p[0], l.p[1], l.p[l.ld], l.p[l.ld + 1]};
    cases.push_back(CheckCase{Routine::kInverseLoading, l.name, "worked result",
                              loading_inputs(l.nout, l.ld, l.w, p4), host::loading_frame(l),
                              host::loading_expected(l)});
  }
  return cases;
}

void place_among_junk(CheckCase &c) {
  constexpr std::int64_t kJunkBefore = 3;
  constexpr std::int64_t kMarkersBefore = 2;
  host::Frame &f = c.frame;
  f.xin.insert(f.xin.begin(), kJunkBefore, host::kNaN);
  f.xin.insert(f.xin.end(), 2, host::kNaN);
  for (std::int64_t &p : f.ipxin) p += kJunkBefore;
  f.iin.push_back(987654321);
  f.yout.insert(f.yout.begin(), kMarkersBefore, host::kMarker);
  f.yout.push_back(host::kMarker);
  c.expected.insert(c.expected.begin(), kMarkersBefore, host::kMarker);
  c.expected.push_back(host::kMarker);
  f.ipyout[0] += kMarkersBefore;
}

}  // namespace vk38if::cli
