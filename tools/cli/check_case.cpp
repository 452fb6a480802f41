// check_case.cpp: the inputs of a case, by name and in words.
#include "check_case.h"

#include <algorithm>

#include "numbers.h"

namespace vk38if::cli {

// Copies a case's inputs into a record that holds no pointer into the caller's arrays; the routine
// stored in it decides which fields inputs_text later prints.
CaseInputs mixture_inputs(host::Routine r, double t, std::int64_t nc, const double *z6) {
  CaseInputs in;
  in.routine = r;
  in.t = t;
  in.nc = nc;
  // NC is stored as given while the copy is bounded: NC = 9 copies six values, NC = -1 copies
  // none, and inputs_text then leaves z out.
  in.z.assign(z6, z6 + std::clamp<std::int64_t>(nc, 0, 6));
  return in;
}

CaseInputs loading_inputs(std::int64_t nout, std::int64_t ld, const double *w4,
                          const double *p4) {
  CaseInputs in;
  in.routine = host::Routine::kInverseLoading;
  in.nout = nout;
  in.ld = ld;
  // Four values are read through each pointer whatever NOUT and L say.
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

}  // namespace vk38if::cli
