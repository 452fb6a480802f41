// check_case.h: one call that `vk38if check` makes: the frame before the call, YOUT as it must
// be after it (markers where nothing may be written), where the case comes from and its
// inputs by name, for the report.
#ifndef VK38IF_CLI_CHECK_CASE_H
#define VK38IF_CLI_CHECK_CASE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host_frame.h"

namespace vk38if::cli {

// A viscosity case's inputs and its correctly rounded reference, from which the value that the
// library must give with this platform's pow is formed (pow_report.h).
struct ViscosityInputs {
  double t = 0;
  std::int64_t nc = 0;
  double z[6] = {};
  double reference = 0;  // the worked result, or the vector file's V
  int listed = 0;        // exponents the vector file lists (none for a worked result)
  double exponent[4] = {};
  double power[4] = {};   // 10^exponent correctly rounded
  double offset[4] = {};  // (10^exponent - power) / gap, in [-0.5, 0.5]
};

// The inputs a routine reads, by the names the routines' documentation gives them.
struct CaseInputs {
  host::Routine routine = host::Routine::kMolarMass;
  double t = 0;               // T, K (enthalpy and viscosity)
  std::int64_t nc = 0;        // NC
  std::vector<double> z;      // the NC mole fractions read, and z(5), z(6) when NC says so
  std::int64_t nout = 0;      // NOUT (inverse loading)
  std::int64_t ld = 0;        // L, the leading dimension of P
  std::vector<double> w;      // w(1..4)
  std::vector<double> p;      // P column by column: a1, b1, a2, b2
};

// A mixture routine's inputs: the first NC of z6 (at most six; none for NC <= 0).
CaseInputs mixture_inputs(host::Routine r, double t, std::int64_t nc, const double *z6);
CaseInputs loading_inputs(std::int64_t nout, std::int64_t ld, const double *w4,
                          const double *p4);

// "T = 298.15, NC = 4, z = 0.25 0.25 0.25 0.25" (no T for the molar mass);
// "NOUT = 4, L = 2, w = 1 1 1 0, P = 3 1 4 2 (column by column)".
std::string inputs_text(const CaseInputs &in);

struct CheckCase {
  host::Routine routine;
  std::string name;    // "tenths", "enthalpy.txt:17"
  std::string source;  // "worked result", "vector file"
  CaseInputs inputs;
  host::Frame frame;
  std::vector<double> expected;  // YOUT after the call; host::kMarker where left alone
  std::optional<ViscosityInputs> viscosity = std::nullopt;  // set for every viscosity case
};

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_CHECK_CASE_H
