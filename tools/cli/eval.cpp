// eval.cpp: `vk38if eval`, one call of one routine for given conditions: the routine and its
// inputs from the command line, the frame a host would pass, the call, and its results as
// text (with --frame, the frame element by element) or JSON.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "check/cases.h"
#include "commands.h"
#include "library.h"
#include "options.h"
#include "output.h"

namespace vk38if::cli {

namespace {

using host::Routine;

// "molar-mass", ...: the routine as the command line names it.
const char *command_name(host::Routine r) {
  switch (r) {
    case host::Routine::kMolarMass: return "molar-mass";
    case host::Routine::kEnthalpy: return "enthalpy";
    case host::Routine::kViscosity: return "viscosity";
    case host::Routine::kInverseLoading: return "inverse-loading";
  }
  // Reached only by a value outside the four enumerators; the switch has no default.
  return "?";
}

// Upper case, as the export names are written.
std::string upper(std::string s) {
  for (char &c : s) {
    // Changes ASCII letters only, so the result does not depend on the locale; hyphens and
    // underscores pass through.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The routine named on the command line: "molar-mass", ..., or an export name, in any case
// (a host's documentation may write vk38if_pugvisc).
bool routine_from_name(const std::string &name, host::Routine *routine) {
  for (host::Routine r : host::kRoutines) {
    // Both sides of the command name are raised, but the export name is compared as it stands, so
    // it has to be in upper case already. When nothing matches, *routine is not written and the
    // caller must not read it.
    if (upper(name) == upper(command_name(r)) || upper(name) == host::export_name(r)) {
      *routine = r;
      return true;
    }
  }
  return false;
}

std::string list(const std::vector<std::int64_t> &v) {
  std::string s;
  for (size_t k = 0; k < v.size(); ++k) s += (k ? " " : "") + std::to_string(v[k]);
  return s;
}

std::string line(const std::string &name, const std::string &value, const std::string &label) {
  char buf[256];
  // The widths are minimums: a longer name or value pushes the rest to the right and is not cut.
  // The whole line is limited to 255 characters by the buffer.
  std::snprintf(buf, sizeof buf, "  %-9s = %-24s %s\n", name.c_str(), value.c_str(),
                label.c_str());
  return buf;
}

// The frame before the call and YOUT and ISTAT after it, one labelled line per element.
std::string describe_frame(host::Routine r, const LabelledFrame &before,
                           const LabelledFrame &after) {
  // The inputs are read from the copy made before the call, so the listing shows what was passed
  // even if the call changed its frame.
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
    // The "s" completes the word begun above: nine positions give "start of real inputs 1 to 9 in
    // XIN".
    starts += "s 1 to " + std::to_string(f.ipxin.size()) + " in XIN";
  }
  if (r == host::Routine::kInverseLoading) starts += " (1, 2 and 5 are never used)";
  s += line("IPXIN", list(f.ipxin), starts);
  s += line("IPYOUT", list(f.ipyout), "YOUT(IPYOUT(1)) receives the first output");
  s += "after the call:\n";
  // Output k + 1 is labelled YOUT(k + 1), which holds as long as the frame's first output goes to
  // YOUT(1).
  for (int k = 0; k < after.outputs; ++k) {
    s += line("YOUT(" + std::to_string(k + 1) + ")",
              shortest(after.frame.yout[static_cast<size_t>(k)]),
              "output " + std::to_string(k + 1));
  }
  if (after.outputs == 0) s += "  YOUT      untouched: NOUT <= 0 asks for no output\n";
  s += line("ISTAT", std::to_string(after.frame.istat), "set to 1 on every call");
  return s;
}


const std::string &required(const Options &o, const std::string &name, const char *routine) {
  // A null pointer means the option was not given. The reference returned is to the string that
  // value() points to, so it must not be kept beyond the options.
  const std::string *v = o.value(name);
  if (!v) throw UsageError(std::string(routine) + " needs " + name);
  return *v;
}

void refuse(const Options &o, std::initializer_list<const char *> names, const char *routine) {
  for (const char *name : names) {
    // An option that the routine would ignore is an error, reported for the first one found in the
    // order of the list.
    if (o.has(name)) throw UsageError(std::string(name) + " does not apply to " + routine);
  }
}

struct Unit {
  const char *quantity;
  const char *unit;
};

Unit unit_of(Routine r) {
  switch (r) {
    case Routine::kMolarMass: return {"molar mass", "g/mol"};
    case Routine::kEnthalpy: return {"enthalpy", "kJ/mol (relative to 273.15 K)"};
    case Routine::kViscosity: return {"viscosity", "Pa s"};
    case Routine::kInverseLoading: return {"gas-side values", "in the unit of p in a, b"};
  }
  return {"", ""};
}

// The same call in two forms: the frame that is handed to the library and written by it, and the
// inputs by name for messages and JSON.
struct Call {
  LabelledFrame frame;
  CaseInputs inputs;
};

Call inverse_loading_call(const Options &o, const char *name) {
  // Refusals come before the required options, so a call with --T but no --w is told about --T.
  refuse(o, {"--T", "--z"}, name);
  const std::vector<double> w = parse_double_list(required(o, "--w", name), "--w");
  const std::vector<double> p = parse_double_list(required(o, "--params", name), "--params");
  if (w.size() < 2 || w.size() > 4) {
    throw UsageError("--w takes two to four loadings (w(1) and w(2) are always read), got " +
                     std::to_string(w.size()));
  }
  if (p.size() != 4) {
    throw UsageError("--params takes four numbers a1,b1,a2,b2, got " + std::to_string(p.size()));
  }
  // By default one output per loading given, so that no loading is read that was not given.
  const std::int64_t nout = o.has("--nout") ? parse_int64(*o.value("--nout"), "--nout")
                                            : static_cast<std::int64_t>(w.size());
  // At most four loadings are read, however many outputs are asked for: --nout 6 reads 4, so it
  // needs all four in --w, while --nout 3 with two loadings is refused. Zero or a negative number
  // passes the check, as no loadings are needed for outputs.
  const std::int64_t read = nout < 4 ? nout : 4;
  if (read > static_cast<std::int64_t>(w.size())) {
    throw UsageError("--nout " + std::to_string(nout) + " reads " + std::to_string(read) +
                     " loadings, but --w gives " + std::to_string(w.size()));
  }
  const double params[4] = {p[0], p[1], p[2], p[3]};
  // loading_inputs takes a pointer to four values, so loadings not given are filled with 0 to keep
  // its reads inside the array.
  double w4[4] = {0, 0, 0, 0};
  for (size_t k = 0; k < w.size(); ++k) w4[k] = w[k];
  Call c{loading_call(w, params, nout), loading_inputs(nout, 2, w4, params)};
  // Puts back the loadings as given, so that the zeros used as filling are not reported as input.
  c.inputs.w = w;
  return c;
}

Call mixture_call_of(const Options &o, Routine r, const char *name) {
  refuse(o, {"--w", "--params", "--nout"}, name);
  if (r == Routine::kMolarMass) refuse(o, {"--T"}, name);
  // The molar mass takes no temperature: --T was refused just above, and 0.0 only fills the
  // argument.
  const double t = r == Routine::kMolarMass ? 0.0 : parse_double(required(o, "--T", name), "--T");
  const std::vector<double> z = parse_mole_fractions(required(o, "--z", name));
  Call c{mixture_call(r, t, z), {}};
  // The inputs start out empty with kMolarMass as their routine, so the real one must be set here.
  // NC is the number of fractions parsed, not an option of its own.
  c.inputs.routine = r;
  c.inputs.t = t;
  c.inputs.nc = static_cast<std::int64_t>(z.size());
  c.inputs.z = z;
  return c;
}

// A failure has no outputs and a failure text; an ISTAT left unwritten is null.
void print_json(Routine r, const LoadedLibrary &lib, const Call &call,
                const std::vector<double> &y, const std::string &failure) {
  Json j;
  j["routine"] = host::export_name(r);
  j["library"] = lib.module_file;
  j["inputs"] = inputs_json(call.inputs);
  // On failure the outputs are null even if y holds numbers, so a reader cannot take them for
  // results.
  j["outputs"] = failure.empty() ? doubles_json(y) : Json(nullptr);
  j["unit"] = unit_of(r).unit;
  const std::int64_t istat = call.frame.frame.istat;
  j["istat"] = istat == host::kStatusPreset ? Json(nullptr) : Json(istat);
  if (!failure.empty()) j["failure"] = failure;
  print_json_document(j);
}

void print_text(Routine r, const LabelledFrame &call, const std::vector<double> &y) {
  // The mixture routines give one value, and y[0] relies on it being there: run_eval gets here
  // only after its failure check.
  if (r != Routine::kInverseLoading) {
    const Unit u = unit_of(r);
    outf("%s %s %s\n", u.quantity, shortest(y[0]).c_str(), u.unit);
    return;
  }
  out("gas-side values in equilibrium with the loadings (in the unit of p in a, b):\n");
  for (size_t k = 0; k < y.size(); ++k) {
    outf("p(%d) %-3s %s\n", static_cast<int>(k + 1), component_name(k), shortest(y[k]).c_str());
  }
  // An empty y skips the loop above and would leave a heading with nothing under it.
  if (y.empty()) {
    outf("none: --nout %lld asks for no output\n", static_cast<long long>(call.frame.nout));
  }
}

}  // namespace

int run_eval(const std::vector<std::string> &args) {
  if (wants_help(args)) {
    out(kEvalHelp);
    return 0;
  }
  // True marks an option that is followed by a value, false a bare switch.
  const Options o(args,
                  {{"--T", true}, {"--z", true}, {"--w", true}, {"--params", true},
                   {"--nout", true}, {"--frame", false}, {"--json", false}, {"--library", true},
                   {"--timeout", true}},
                  1);
  if (o.positional().empty()) {
    throw UsageError("name a routine: molar-mass, enthalpy, viscosity or inverse-loading");
  }
  // Has no value until routine_from_name returns true; the other branch throws before it is read.
  Routine r;
  if (!routine_from_name(o.positional()[0], &r)) {
    std::vector<std::string> names;
    for (host::Routine known : host::kRoutines) names.push_back(command_name(known));
    const std::string suggestion = nearest(o.positional()[0], names);
    throw UsageError("unknown routine '" + o.positional()[0] + "'" +
                     (suggestion.empty() ? "" : "; did you mean '" + suggestion + "'?") +
                     " (molar-mass, enthalpy, viscosity, inverse-loading)");
  }
  if (o.has("--frame") && o.has("--json")) {
    throw UsageError("--frame and --json exclude each other");
  }
  const char *name = command_name(r);
  // The call is built before the library is loaded, so a mistake in the routine's options is
  // reported without running any library code.
  Call call = r == Routine::kInverseLoading ? inverse_loading_call(o, name)
                                            : mixture_call_of(o, r, name);

  // Only the routine called must be exported.
  LoadedLibrary lib = load_library(o, {r});
  // A copy, taken before run() writes the results into call.frame; --frame needs both states.
  const LabelledFrame before = call.frame;
  const std::vector<double> y = run(lib, r, call.frame, inputs_text(call.inputs));
  // Only what the routine reported is shown.
  const std::string failure = unreported(call.frame);
  // JSON is printed for a failed call too, with the failure inside it; the error line and status 1
  // follow in either format.
  if (o.has("--json")) print_json(r, lib, call, y, failure);
  if (!failure.empty()) {
    err(std::string("vk38if eval: ") + host::export_name(r) + " failed: " + failure + "\n");
    return 1;
  }
  if (o.has("--json")) return 0;
  print_text(r, call.frame, y);
  if (o.has("--frame")) out(describe_frame(r, before, call.frame));
  return 0;
}

}  // namespace vk38if::cli
