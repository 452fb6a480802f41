// labelled_frame.h: a call of one routine as a host lays it out: the frame of positions and values,
// a label for every element (what a host integrator needs to learn the frame), the call
// through the resolved routine, and its results.
#ifndef VK38IF_CLI_LABELLED_FRAME_H
#define VK38IF_CLI_LABELLED_FRAME_H

#include <cstdint>
#include <string>
#include <vector>

#include "host_frame.h"

namespace vk38if::cli {

// The routine named on the command line: "molar-mass", ..., or an export name.
bool routine_from_name(const std::string &name, host::Routine *routine);
const char *command_name(host::Routine r);  // "molar-mass", ...

// --z: one to four mole fractions, comma-separated. A fifth is refused rather than passed
// on unread, so that no one believes it was used.
std::vector<double> parse_mole_fractions(const std::string &text);

struct LabelledFrame {
  host::Frame frame;
  std::vector<std::string> xin_labels;  // one per element of XIN
  std::vector<std::string> iin_labels;  // one per element of IIN
  std::string nout_label;
  int outputs = 0;  // elements the routine writes from YOUT(IPYOUT(1))
};

// Molar mass (t unused), enthalpy or viscosity: XIN = (z) or (T, 0, z), NC = size of z.
LabelledFrame mixture_call(host::Routine r, double t, const std::vector<double> &z);

// Inverse loading: XIN = (w, a1, b1, a2, b2); real inputs 1, 2 and 5 carry nothing and point
// at XIN(1). params = (a1, b1, a2, b2).
LabelledFrame loading_call(const std::vector<double> &w, const double (&params)[4],
                           std::int64_t nout);

// Calls the routine on the frame; returns the outputs it wrote.
std::vector<double> run(const host::Routines &routines, host::Routine r, LabelledFrame &call);

// The frame before the call and YOUT and ISTAT after it, one labelled line per element.
std::string describe_frame(host::Routine r, const LabelledFrame &before,
                           const LabelledFrame &after);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_LABELLED_FRAME_H
