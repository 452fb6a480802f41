// crt_pow.h: the viscosity's last bit follows the C runtime's pow, and C runtimes round some
// powers near a midpoint differently, so the value that the library must give for a viscosity
// case is formed here with the same pow that the library calls. Separately, that pow is
// compared with the correctly rounded powers that the vector files list, and the exponents
// where it differs are reported. A library with its own correctly rounded 10^x is recognised.
#ifndef VK38IF_CLI_CHECK_CRT_POW_H
#define VK38IF_CLI_CHECK_CRT_POW_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/cases.h"
#include "find_crt_pow.h"
#include "output.h"
#include "routines.h"

namespace vk38if::cli::check {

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

// Sets the expected output of a viscosity case: the value formed with pow, or with the
// library's own 10^x recognised (own_power), the correctly rounded reference. Without pow it
// stays the reference, and the check fails for want of pow.
void expect_viscosity(CheckCase &c, const host::CrtPow &pow, bool own_power);

// Reports on pow over every viscosity case: the exponents where it is not correctly rounded,
// and the cases where the value formed with it is not the reference. Call it under the x87
// control word of the calls that follow, as pow runs under the caller's.
PowReport report_crt_pow(const CaseList &cases, const host::CrtPow &pow);

// Recognises the library's own correctly rounded 10^x: on every viscosity case where the value
// formed with this pow is not the correctly rounded reference, the library gives the
// reference. Then every viscosity case expects its reference. Returns how many such cases
// there are, or 0 when it is not recognised. Where pow and the correctly rounded powers agree
// on every case, the two cannot be told apart, and need not be.
// call makes a batch of cases in the library and gives the frames after (none for a case it
// could not call).
using CallCases =
    std::function<std::vector<std::optional<host::Frame>>(const std::vector<CheckCase> &)>;
std::size_t recognise_own_power(const CallCases &call, const CaseList &cases,
                                const host::CrtPow &pow);

// True when two passes found the same differing exponents (the text lists them once).
bool same_exponents(const PowReport &a, const PowReport &b);

// The report's lines on pow, indented under a pass: where it comes from, how many exponents it
// rounds correctly, and what the viscosity is then expected to be; verbose lists the first
// exponents it does not round correctly, unless same_as_before, when one line says so (ending
// with also_as_before).
std::string pow_text(const PowReport &r, bool same_as_before, bool verbose,
                     const std::string &also_as_before = "");
Json pow_json(const PowReport &r);

}  // namespace vk38if::cli::check

#endif  // VK38IF_CLI_CHECK_CRT_POW_H
