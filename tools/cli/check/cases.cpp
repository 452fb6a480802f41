// cases.cpp: the cases of `vk38if check`, from the worked results and the vector files, placed
// among junk; the inputs of a call by name, as text and JSON.
#include "check/cases.h"

#include <algorithm>

#include "options.h"
#include "worked_results.h"

namespace vk38if::cli {

CaseInputs mixture_inputs(host::Routine r, double t, std::int64_t nc, const double *z6) {
  CaseInputs in;
  in.routine = r;
  in.t = t;
  in.nc = nc;
  in.z.assign(z6, z6 + std::clamp<std::int64_t>(nc, 0, 6));
  return in;
}

CaseInputs loading_inputs(std::int64_t nout, std::int64_t ld, const double *w4,
                          const double *p4) {
  CaseInputs in;
  in.routine = host::Routine::kInverseLoading;
  in.nout = nout;
  in.ld = ld;
  in.w.assign(w4, w4 + 4);
  in.p.assign(p4, p4 + 4);
  return in;
}

std::string inputs_text(const CaseInputs &in) {
  if (in.routine == host::Routine::kInverseLoading) {
    return "NOUT = " + std::to_string(in.nout) + ", L = " + std::to_string(in.ld) +
           ", w = " + shortest_list(in.w) + ", P = " + shortest_list(in.p) +
           " (column by column)";
  }
  std::string s;
  if (in.routine != host::Routine::kMolarMass) s = "T = " + shortest(in.t) + ", ";
  s += "NC = " + std::to_string(in.nc);
  if (!in.z.empty()) s += ", z = " + shortest_list(in.z);
  return s;
}

Json inputs_json(const CaseInputs &in) {
  Json j = Json::object();
  if (in.routine == host::Routine::kInverseLoading) {
    j["NOUT"] = in.nout;
    j["L"] = in.ld;
    j["w"] = doubles_json(in.w);
    j["P"] = doubles_json(in.p);
    return j;
  }
  if (in.routine != host::Routine::kMolarMass) j["T"] = double_json(in.t);
  j["NC"] = in.nc;
  j["z"] = doubles_json(in.z);
  return j;
}

namespace check {

namespace {

ViscosityInputs viscosity_inputs(double t, std::int64_t nc, const double (&z)[6],
                                 double reference) {
  ViscosityInputs v;
  v.t = t;
  v.nc = nc;
  std::copy(z, z + 6, v.z);
  v.reference = reference;
  return v;
}

ViscosityInputs viscosity_inputs(const host::VectorRow &row) {
  ViscosityInputs v = viscosity_inputs(row.t, row.count, row.amounts, row.y[0]);
  v.listed = row.evaluated;
  std::copy(row.exponent, row.exponent + 4, v.exponent);
  std::copy(row.power, row.power + 4, v.power);
  std::copy(row.offset, row.offset + 4, v.offset);
  return v;
}

}  // namespace

// The worked results of every routine, with their expected outputs.
std::vector<CheckCase> worked_cases() {
  std::vector<CheckCase> cases;
  for (host::WorkedCall &w : host::worked_calls()) {
    if (const host::MixtureCase *m = w.mixture) {
      cases.push_back(CheckCase{w.routine, m->name, "worked result",
                                mixture_inputs(w.routine, m->t, m->nc, m->z), std::move(w.frame),
                                std::move(w.expected)});
      // The expected viscosity is formed later with the C runtime's pow.
      if (w.routine == host::Routine::kViscosity) {
        cases.back().viscosity = viscosity_inputs(m->t, m->nc, m->z, m->expected);
      }
    } else {
      // The case holds P as L rows per column; the report names the four values read.
      const host::LoadingCase &l = *w.loading;
      const double p4[4] = {l.p[0], l.p[1], l.p[l.ld], l.p[l.ld + 1]};
      cases.push_back(CheckCase{w.routine, l.name, "worked result",
                                loading_inputs(l.nout, l.ld, l.w, p4), std::move(w.frame),
                                std::move(w.expected)});
    }
  }
  return cases;
}

// A row of a vector file as a case.
CheckCase vector_case(const VectorFile &file, const host::VectorRow &row) {
  const CaseInputs inputs = row.routine == host::Routine::kInverseLoading
                                ? loading_inputs(row.count, row.ld, row.amounts, row.p)
                                : mixture_inputs(row.routine, row.t, row.count, row.amounts);
  CheckCase c{row.routine, file.name + ":" + std::to_string(row.line), "vector file", inputs,
              host::frame_of(row), host::expected_yout(row)};
  // The expected viscosity is formed in each pass with the C runtime's pow (expect_viscosity).
  if (row.routine == host::Routine::kViscosity) c.viscosity = viscosity_inputs(row);
  return c;
}

void place_among_junk(CheckCase &c);

void place_among_junk(CheckCase &c) {
  constexpr std::int64_t kJunkBefore = 3;
  constexpr std::int64_t kMarkersBefore = 2;
  // Appended to IIN, where no routine reads: far from any count a routine takes (NC, NOUT,
  // L), so that a read past the end of IIN is not taken for a plausible count.
  constexpr std::int64_t kJunkCount = 987654321;
  host::Frame &f = c.frame;
  f.xin.insert(f.xin.begin(), kJunkBefore, host::kNaN);
  f.xin.insert(f.xin.end(), 2, host::kNaN);
  for (std::int64_t &p : f.ipxin) p += kJunkBefore;
  f.iin.push_back(kJunkCount);
  f.yout.insert(f.yout.begin(), kMarkersBefore, host::kMarker);
  f.yout.push_back(host::kMarker);
  c.expected.insert(c.expected.begin(), kMarkersBefore, host::kMarker);
  c.expected.push_back(host::kMarker);
  f.ipyout[0] += kMarkersBefore;
}

}  // namespace check

}  // namespace vk38if::cli
