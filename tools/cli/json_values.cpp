// json_values.cpp: doubles, distances and inputs as JSON.
#include "json_values.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "numbers.h"
#include "output.h"

namespace vk38if::cli {

// Turns doubles, ulp distances and a case's inputs into JSON values. inputs_json builds its lists
// with doubles_json, which calls double_json per element, and print_json_document writes a
// finished tree. The bits are stored beside the value, so a NaN payload survives.
Json double_json(double x) {
  char bits[17];
  std::snprintf(bits, sizeof bits, "%016" PRIX64, host::bits_of(x));
  Json j;
  j["bits"] = bits;
  if (std::isfinite(x)) {
    j["value"] = x;
  } else {
    j["value"] = shortest(x);
  }
  return j;
}

Json doubles_json(const std::vector<double> &xs) {
  Json j = Json::array();
  for (double x : xs) j.push_back(double_json(x));
  return j;
}

Json ulp_json(std::uint64_t distance) {
  // A double holds every integer up to 2^53 = 9007199254740992, but not 2^53 + 1.
  constexpr std::uint64_t kExactInJson = std::uint64_t{1} << 53;
  if (distance <= kExactInJson) return distance;
  return std::to_string(distance);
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

void print_json_document(const Json &j) {
  // An indent of -1 keeps the text on one line.
  out(j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace vk38if::cli
