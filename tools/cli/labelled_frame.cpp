// labelled_frame.cpp: host-like frames for single calls.
#include "labelled_frame.h"

#include <cinttypes>
#include <cstdio>

#include "errors.h"
#include "numbers.h"

namespace vk38if::cli {

namespace {

// Lays out single calls of the routines as frames of positions and values, labels their elements
// and prints them. mixture_call or loading_call builds the LabelledFrame, run passes its frame to
// the routine and copies out the results, and describe_frame sets a copy from before the call
// against the frame after it. Labels are matched to XIN and IIN by index, so a value and its label
// must be added together.
const char *const kComponentNames[] = {"CO2", "H2O", "N2", "O2"};

// k < 4: --z and --w take at most four values.
std::string component(size_t k) { return kComponentNames[k]; }

std::string list(const std::vector<std::int64_t> &v) {
  std::string s;
  for (size_t k = 0; k < v.size(); ++k) s += (k ? " " : "") + std::to_string(v[k]);
  return s;
}

// The column widths are minimums: a longer name or value pushes the label to the right. The whole
// line is limited to the 255 characters that fit in buf.
std::string line(const std::string &name, const std::string &value, const std::string &label) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "  %-9s = %-24s %s\n", name.c_str(), value.c_str(),
                label.c_str());
  return buf;
}

}  // namespace

std::vector<double> parse_mole_fractions(const std::string &text) {
  std::vector<double> z = parse_double_list(text, "--z");
  // This limit also protects component(), which indexes a table of four names without a check.
  if (z.size() > 4) {
    throw UsageError("--z holds at most 4 mole fractions (CO2, H2O, N2, O2), not " +
                     std::to_string(z.size()));
  }
  return z;
}

// Accepts both the command name and the export name; *routine is left untouched when neither
// matches.
bool routine_from_name(const std::string &name, host::Routine *routine) {
  for (host::Routine r : host::kRoutines) {
    if (name == command_name(r) || name == host::export_name(r)) {
      *routine = r;
      return true;
    }
  }
  return false;
}

const char *command_name(host::Routine r) {
  switch (r) {
    case host::Routine::kMolarMass: return "molar-mass";
    case host::Routine::kEnthalpy: return "enthalpy";
    case host::Routine::kViscosity: return "viscosity";
    case host::Routine::kInverseLoading: return "inverse-loading";
  }
  // Reached only for a value outside the four enumerators.
  return "?";
}

LabelledFrame mixture_call(host::Routine r, double t, const std::vector<double> &z) {
  LabelledFrame c;
  host::Frame &f = c.frame;
  if (r == host::Routine::kMolarMass) {
    f.ipxin = {1};
  } else {
    // With T in front, XIN for two fractions is (T, 0, z1, z2), and input 3 starts at position 3.
    f.xin = {t, 0.0};
    c.xin_labels = {"real input 1: T, K", "real input 2: never read"};
    f.ipxin = {1, 2, 3};
  }
  const int first_z = r == host::Routine::kMolarMass ? 1 : 3;
  for (size_t k = 0; k < z.size(); ++k) {
    f.xin.push_back(z[k]);
    c.xin_labels.push_back("real input " + std::to_string(first_z == 1 ? 1 : 3) + ": z(" +
                           std::to_string(k + 1) + ") " + component(k));
  }
  f.iin = {static_cast<std::int64_t>(z.size())};
  c.iin_labels = {"NC, the number of mole fractions"};
  f.nout = 1;
  c.nout_label = "not read by this routine";
  // One slot must exist for the single output, which run copies from the start of YOUT.
  f.yout = {0.0};
  f.istat = 0;
  c.outputs = 1;
  return c;
}

LabelledFrame loading_call(const std::vector<double> &w, const double (&params)[4],
                           std::int64_t nout) {
  LabelledFrame c;
  host::Frame &f = c.frame;
  for (size_t k = 0; k < w.size(); ++k) {
    f.xin.push_back(w[k]);
    c.xin_labels.push_back("real input 3: w(" + std::to_string(k + 1) + ") " + component(k));
  }
  // P is stored by columns with L = 2, so a1 and b1 come first and P(1,2) lies two places after
  // P(1,1).
  const char *const param_labels[] = {"P(1,1) = a1", "P(2,1) = b1", "P(1,2) = a2",
                                      "P(2,2) = b2"};
  for (int k = 0; k < 4; ++k) {
    f.xin.push_back(params[k]);
    c.xin_labels.push_back(std::string("real input 4: ") + param_labels[k]);
  }
  // P follows w directly: four values of w put a1 at position 5 and a2 at position 7.
  const std::int64_t p_start = static_cast<std::int64_t>(w.size()) + 1;
  f.ipxin = {1, 1, 1, p_start, 1};
  f.iin = {0, 2};
  c.iin_labels = {"not read by this routine", "L, the leading dimension of P"};
  f.nout = nout;
  c.nout_label = "outputs wanted; at most four are written";
  // NOUT of -1 gives 0, 3 gives 3 and 9 gives 4. The cast is reached only for 1 to 3, so a large
  // 64-bit count is never narrowed.
  c.outputs = nout <= 0 ? 0 : nout < 4 ? static_cast<int>(nout) : 4;
  // YOUT keeps one element even when no output is wanted, so the frame still has a slot to point
  // at.
  f.yout.assign(static_cast<size_t>(c.outputs > 0 ? c.outputs : 1), 0.0);
  f.istat = 0;
  return c;
}

std::vector<double> run(const host::Routines &routines, host::Routine r, LabelledFrame &call) {
  host::call(routines, r, call.frame);
  return std::vector<double>(call.frame.yout.begin(), call.frame.yout.begin() + call.outputs);
}

std::string describe_frame(host::Routine r, const LabelledFrame &before,
                           const LabelledFrame &after) {
  // Inputs, NOUT and start positions are read from the earlier copy, so they show what was passed;
  // only YOUT and ISTAT come from after.
  const host::Frame &f = before.frame;
  std::string s = std::string("frame passed to ") + host::export_name(r) +
                  " (positions are 1-based):\n";
  for (size_t k = 0; k < f.xin.size(); ++k) {
    s += line("XIN(" + std::to_string(k + 1) + ")", shortest(f.xin[k]), before.xin_labels[k]);
  }
  for (size_t k = 0; k < f.iin.size(); ++k) {
    s += line("IIN(" + std::to_string(k + 1) + ")", std::to_string(f.iin[k]),
              before.iin_labels[k]);
  }
  s += line("NOUT", std::to_string(f.nout), before.nout_label);
  std::string starts = "start of real input";
  if (f.ipxin.size() == 1) {
    starts += " 1";
  } else {
    // Three positions give "starts 1 to 3 in XIN" appended to the singular wording above.
    starts += "s 1 to " + std::to_string(f.ipxin.size()) + " in XIN";
  }
  if (r == host::Routine::kInverseLoading) starts += " (1, 2 and 5 are never used)";
  s += line("IPXIN", list(f.ipxin), starts);
  s += line("IPYOUT", list(f.ipyout), "YOUT(IPYOUT(1)) receives the first output");
  s += "after the call:\n";
  for (int k = 0; k < after.outputs; ++k) {
    s += line("YOUT(" + std::to_string(k + 1) + ")",
              shortest(after.frame.yout[static_cast<size_t>(k)]),
              "output " + std::to_string(k + 1));
  }
  if (after.outputs == 0) s += "  YOUT      untouched: NOUT <= 0 asks for no output\n";
  s += line("ISTAT", std::to_string(after.frame.istat), "set to 1 on every call");
  return s;
}

}  // namespace vk38if::cli
