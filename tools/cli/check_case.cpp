// check_case.cpp: the inputs of a case in words.
#include "check_case.h"

#include <algorithm>

#include "text.h"

namespace vk38if::cli {

std::string mixture_inputs(host::Routine r, double t, std::int64_t nc, const double (&z)[6]) {
  std::string s;
  if (r != host::Routine::kMolarMass) s = "T = " + shortest(t) + ", ";
  s += "NC = " + std::to_string(nc);
  const std::int64_t shown = std::clamp<std::int64_t>(nc, 0, 6);
  if (shown > 0) s += ", z = " + shortest_list(std::vector<double>(z, z + shown));
  return s;
}

std::string loading_inputs(std::int64_t nout, std::int64_t ld, const std::vector<double> &w,
                           const std::vector<double> &p) {
  return "NOUT = " + std::to_string(nout) + ", L = " + std::to_string(ld) +
         ", w = " + shortest_list(w) + ", P = " + shortest_list(p) + " (column by column)";
}

}  // namespace vk38if::cli
