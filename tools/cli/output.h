// output.h: everything the tool prints goes through here, in UTF-8: checked writes, the JSON
// shapes that check and eval share, and the inputs of a call by name. A write that fails is a
// Failure, and so is a flush or close of stdout that fails at the end, so a full disk is never
// success. On a Windows console text is written as UTF-16; everywhere else as UTF-8 bytes.
//
// In JSON a double is {"bits": "403D351EB851EB85", "value": 29.2075}, its value a string
// ("nan", "inf", "-inf") where JSON has no number; inputs are named fields; a distance in ulp
// is a number up to 2^53 and a decimal string above, where JSON readers would lose digits.
// Text that is not UTF-8 (a Linux file name, say) is written with U+FFFD for each bad byte.
#ifndef VK38IF_CLI_OUTPUT_H
#define VK38IF_CLI_OUTPUT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_frame.h"

namespace vk38if::cli {

// Writes to stdout; a Failure when the write fails.
void out(std::string_view text);
// printf to stdout through out().
void outf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Writes to stderr; failures there have nowhere to be reported.
void err(std::string_view text);
// Flushes and closes stdout; a Failure saying why when either fails.
void finish_stdout();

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

using Json = nlohmann::ordered_json;

Json double_json(double x);
Json doubles_json(const std::vector<double> &xs);
Json ulp_json(std::uint64_t distance);
Json inputs_json(const CaseInputs &in);
// A string, or null when it is empty.
Json nullable(const std::string &s);

// The document as one line of valid UTF-8 and a newline, written through out().
void print_json_document(const Json &j);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_OUTPUT_H
