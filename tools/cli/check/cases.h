// cases.h: the cases of `vk38if check`, one call each: its frame before the call, YOUT as it
// must be after it (markers where nothing may be written), where it comes from and its inputs
// by name. Expected values come from the worked results and the vector files only, never from
// the library under check. The inputs by name (CaseInputs) serve `vk38if eval` too.
#ifndef VK38IF_CLI_CHECK_CASES_H
#define VK38IF_CLI_CHECK_CASES_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host_frame.h"
#include "output.h"
#include "vector_file.h"
#include "vectors.h"

namespace vk38if::cli {

// The inputs a routine reads, by the names the routines' documentation gives them.
struct CaseInputs {
  host::Routine routine = host::Routine::kMolarMass;
  double t = 0;               // T, K (enthalpy and viscosity)
  std::int64_t nc = 0;        // NC
  std::vector<double> z;      // the NC mole fractions read, and z(5), z(6) when NC says so
  std::int64_t nout = 0;      // NOUT (inverse loading)
  std::int64_t ld = 0;        // L, the leading dimension of P
  std::vector<double> w;      // w(1..4), or as many as given
  std::vector<double> p;      // P column by column: a1, b1, a2, b2
};

// A mixture routine's inputs: the first NC of z6 (at most six; none for NC <= 0).
CaseInputs mixture_inputs(host::Routine r, double t, std::int64_t nc, const double *z6);
CaseInputs loading_inputs(std::int64_t nout, std::int64_t ld, const double *w4,
                          const double *p4);

// "T = 298.15, NC = 4, z = 0.25 0.25 0.25 0.25" (no T for the molar mass);
// "NOUT = 4, L = 2, w = 1 1 1 0, P = 3 1 4 2 (column by column)".
std::string inputs_text(const CaseInputs &in);
// The same as named JSON fields: {"T": double, "NC": n, "z": [double...]} or
// {"NOUT": n, "L": n, "w": [...], "P": [...]}.
Json inputs_json(const CaseInputs &in);

namespace check {

// A viscosity case's inputs and its correctly rounded reference, from which the value that the
// library must give with the C runtime's pow is formed (expect_viscosity).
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

struct CheckCase {
  host::Routine routine;
  std::string name;    // "tenths", "enthalpy.txt:17"
  std::string source;  // "worked result", "vector file"
  CaseInputs inputs;
  host::Frame frame;
  std::vector<double> expected;  // YOUT after the call; host::kMarker where left alone
  std::optional<ViscosityInputs> viscosity = std::nullopt;  // set for every viscosity case
};

// The worked results of every routine, with their expected outputs.
std::vector<CheckCase> worked_cases();
// A row of a vector file as a case.
CheckCase vector_case(const VectorFile &file, const host::VectorRow &row);
// Puts NaN around the inputs (a stray read spoils the result) and markers around the output
// (a stray write shows), with the positions and the expected YOUT moved to match.
void place_among_junk(CheckCase &c);

// Every case of the check, in order: the worked results, then the rows of the vector files
// that were read, in file order. A case takes about 2 KB and a file at the size limit holds
// half a million rows, so the rows stay in their files' tables and each is made a case only
// while it is used.
class CaseList {
 public:
  CaseList(std::vector<CheckCase> worked, const VectorSet &vectors)
      : worked_(std::move(worked)), vectors_(vectors) {
    for (CheckCase &c : worked_) place_among_junk(c);
  }

  // Calls visit(CheckCase &) on each case, placed among junk, until it returns false; with
  // viscosity_only, on the viscosity cases alone. The case is visit's to change.
  template <class Visit>
  void for_each(bool viscosity_only, Visit visit) const {
    for (const CheckCase &worked : worked_) {
      if (viscosity_only && !worked.viscosity) continue;
      CheckCase c = worked;
      if (!visit(c)) return;
    }
    for (const VectorFile &file : vectors_.files) {
      if (!file.read || (viscosity_only && file.routine != host::Routine::kViscosity)) continue;
      for (std::size_t k = 0; k < file.table.size(); ++k) {
        CheckCase c = vector_case(file, file.table.row(k));
        place_among_junk(c);
        if (!visit(c)) return;
      }
    }
  }

 private:
  std::vector<CheckCase> worked_;
  const VectorSet &vectors_;
};

}  // namespace check

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_CHECK_CASES_H
