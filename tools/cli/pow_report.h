// pow_report.h: `vk38if check` against the platform's own pow. The viscosity's last bit follows
// the C runtime's pow, and C runtimes round some powers near a midpoint differently, so the
// value that the library must give for a viscosity case is formed here with the same pow that
// the library calls. Separately, that pow is compared with the correctly rounded powers that
// the vector files list, and the exponents where it differs are reported.
#ifndef VK38IF_CLI_POW_REPORT_H
#define VK38IF_CLI_POW_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "check_case.h"
#include "json_values.h"
#include "platform_pow.h"
#include "vector_file.h"

namespace vk38if::cli {

ViscosityInputs viscosity_inputs(double t, std::int64_t nc, const double (&z)[6],
                                 double reference);
ViscosityInputs viscosity_inputs(const host::VectorRow &row);

// An exponent of the vector files for which pow does not return the correctly rounded power.
struct DifferingExponent {
  double exponent = 0;
  double pow = 0;                // what pow(10, exponent) returned
  double correctly_rounded = 0;
  std::uint64_t ulp = 0;         // between the two (UINT64_MAX: NaN against a number)
  double from_midpoint = 0;      // how far 10^exponent lies from the rounding midpoint, in ulp
  std::string where;             // the first row that has it, "viscosity.txt:17"
};

struct PowReport {
  std::string origin;                 // the file pow comes from, or why it was not found
  bool found = false;
  std::size_t exponents = 0;          // distinct exponents listed in the vector files
  std::size_t correctly_rounded = 0;
  std::size_t one_ulp = 0;            // differing by exactly 1 ulp
  std::uint64_t worst_ulp = 0;
  double farthest_from_midpoint = 0;  // largest distance from a midpoint among those differing
  std::vector<DifferingExponent> differing;  // the first kListed of them
  std::size_t viscosity_cases = 0;
  std::size_t cases_off_reference = 0;  // whose value with this pow is not the reference's
  std::size_t worked_off_reference = 0; // of which worked results
  // Where this tool's arithmetic and the vector files disagree (wrong exponents, or another
  // value although pow gave every correctly rounded power): the check cannot be trusted.
  std::size_t inconsistent = 0;
  std::vector<std::string> inconsistencies;  // the first few

  std::size_t differ() const { return exponents - correctly_rounded; }
  bool usable() const { return found && inconsistent == 0; }
  bool correctly_rounded_everywhere() const { return differ() == 0 && worked_off_reference == 0; }
};

// Sets the expected output of every viscosity case to the value formed with pow (the cases as
// placed in their frames) and reports on pow. Call it under the x87 control word of the calls
// that follow, as pow runs under the caller's.
PowReport expect_platform_pow(std::vector<CheckCase> &cases, const host::PlatformPow &pow);

// The report as indented lines for the text output (same_as_before: the list of differing
// exponents is the previous pass's, and is not repeated).
std::string pow_text(const PowReport &r, bool same_as_before);
Json pow_json(const PowReport &r);
bool same_exponents(const PowReport &a, const PowReport &b);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_POW_REPORT_H
