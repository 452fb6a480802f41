// eval.cpp: `vk38if eval`, one call of one routine, and `vk38if sweep`, the three mixture
// properties over a temperature range.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "evaluate.h"
#include "library.h"
#include "text.h"

namespace vk38if::cli {

const char kEvalHelp[] = R"(Usage: vk38if eval ROUTINE [OPTIONS]

Calls one routine of the library once, as a host does, and prints each result in the
shortest decimal that reads back as the same double, with its unit.

ROUTINE (the export names are accepted too):
  molar-mass       VK38IF_PUAVMOLW  mean molar mass, g/mol          needs --z
  enthalpy         VK38IF_PUGENTHM  molar enthalpy, kJ/mol          needs --T, --z
  viscosity        VK38IF_PUGVISC   viscosity, Pa s                 needs --T, --z
  inverse-loading  VK38IF_PUGISOW   gas-side values p(1..4)         needs --w, --params

Options:
  --T KELVIN          temperature in K
  --z A,B,C,D         mole fractions in the order CO2, H2O, N2, O2; as many as given
                      (the count NC is their number; beyond four none is read)
  --w W1,W2[,W3[,W4]] adsorbed loadings of CO2, H2O, N2, O2
  --params A1,B1,A2,B2  Langmuir constants of CO2 (a1, b1) and H2O (a2, b2)
  --nout N            outputs wanted from inverse-loading (default: the number of
                      loadings given; at most four are written, none for N <= 0)
  --frame             also print the XIN/IIN/NOUT/IPXIN/IPYOUT layout passed
  --library PATH      the library to load (default: beside this program, then ../lib/)
  -h, --help          this help

Example:
  vk38if eval enthalpy --T 500 --z 0.12,0.10,0.75,0.03
)";

const char kSweepHelp[] = R"(Usage: vk38if sweep --T START:STOP:STEP --z A,B,C,D [--csv] [--library PATH]

Prints the molar mass, the enthalpy and the viscosity of one mixture at the temperatures
START + k * STEP (each formed in double arithmetic from k), k = 0, 1, ..., up to STOP
(included when it falls on the grid), as aligned columns, or with --csv as comma-separated
values under the header
T_K,molar_mass_g_per_mol,enthalpy_kJ_per_mol,viscosity_Pa_s.
Numbers are the shortest decimals that read back as the same doubles.

Options:
  --T START:STOP:STEP  temperatures in K (STEP > 0), or a single temperature
  --z A,B,C,D          mole fractions in the order CO2, H2O, N2, O2, as in eval
  --csv                comma-separated values instead of aligned columns
  --library PATH       the library to load (default: beside this program, then ../lib/)
  -h, --help           this help

Example:
  vk38if sweep --T 200:1000:50 --z 0.12,0.10,0.75,0.03 --csv
)";

namespace {

using host::Routine;

const std::string &required(const Options &o, const std::string &name, const char *routine) {
  const std::string *v = o.value(name);
  if (!v) throw UsageError(std::string(routine) + " needs " + name);
  return *v;
}

void refuse(const Options &o, std::initializer_list<const char *> names, const char *routine) {
  for (const char *name : names) {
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
    case Routine::kInverseLoading: break;
  }
  return {"", ""};
}

}  // namespace

int run_eval(const std::vector<std::string> &args) {
  if (wants_help(args)) {
    std::fputs(kEvalHelp, stdout);
    return 0;
  }
  const Options o(args,
                  {{"--T", true}, {"--z", true}, {"--w", true}, {"--params", true},
                   {"--nout", true}, {"--frame", false}, {"--library", true}},
                  1);
  if (o.positional().empty()) {
    throw UsageError("name a routine: molar-mass, enthalpy, viscosity or inverse-loading");
  }
  Routine r;
  if (!routine_from_name(o.positional()[0], &r)) {
    throw UsageError("unknown routine '" + o.positional()[0] +
                     "' (molar-mass, enthalpy, viscosity, inverse-loading)");
  }
  const char *name = command_name(r);

  LabelledFrame call;
  if (r == Routine::kInverseLoading) {
    refuse(o, {"--T", "--z"}, name);
    const std::vector<double> w = parse_double_list(required(o, "--w", name), "--w");
    const std::vector<double> p = parse_double_list(required(o, "--params", name), "--params");
    if (w.size() < 2 || w.size() > 4) {
      throw UsageError("--w takes two to four loadings (w(1) and w(2) are always read), got " +
                       std::to_string(w.size()));
    }
    if (p.size() != 4) {
      throw UsageError("--params takes four numbers a1,b1,a2,b2, got " +
                       std::to_string(p.size()));
    }
    const std::int64_t nout = o.has("--nout") ? parse_int64(*o.value("--nout"), "--nout")
                                              : static_cast<std::int64_t>(w.size());
    const std::int64_t read = nout < 4 ? nout : 4;
    if (read > static_cast<std::int64_t>(w.size())) {
      throw UsageError("--nout " + std::to_string(nout) + " reads " + std::to_string(read) +
                       " loadings, but --w gives " + std::to_string(w.size()));
    }
    const double params[4] = {p[0], p[1], p[2], p[3]};
    call = loading_call(w, params, nout);
  } else {
    refuse(o, {"--w", "--params", "--nout"}, name);
    if (r == Routine::kMolarMass) refuse(o, {"--T"}, name);
    const double t = r == Routine::kMolarMass ? 0.0 : parse_double(required(o, "--T", name), "--T");
    const std::vector<double> z = parse_double_list(required(o, "--z", name), "--z");
    call = mixture_call(r, t, z);
  }

  const LoadedLibrary lib = load_library(library_path(o));
  const LabelledFrame before = call;
  const std::vector<double> y = run(lib.routines, r, call);

  if (r == Routine::kInverseLoading) {
    static const char *const components[] = {"CO2", "H2O", "N2", "O2"};
    std::printf("gas-side values in equilibrium with the loadings (in the unit of p in a, b):\n");
    for (size_t k = 0; k < y.size(); ++k) {
      std::printf("p(%d) %-3s %s\n", static_cast<int>(k + 1), components[k],
                  shortest(y[k]).c_str());
    }
    if (y.empty()) std::printf("none: --nout %lld asks for no output\n",
                               static_cast<long long>(call.frame.nout));
  } else {
    const Unit u = unit_of(r);
    std::printf("%s %s %s\n", u.quantity, shortest(y[0]).c_str(), u.unit);
  }
  if (o.has("--frame")) std::fputs(describe_frame(r, before, call).c_str(), stdout);
  return 0;
}

namespace {

// START:STOP:STEP, or one temperature. T(k) = START + k * STEP, each formed from k so that
// no rounding accumulates; STOP is included when it lies on the grid (to within 1e-9 STEP).
std::vector<double> temperature_grid(const std::string &text) {
  const size_t c1 = text.find(':');
  if (c1 == std::string::npos) return {parse_double(text, "--T")};
  const size_t c2 = text.find(':', c1 + 1);
  if (c2 == std::string::npos || text.find(':', c2 + 1) != std::string::npos) {
    throw UsageError("--T: '" + text + "' is not START:STOP:STEP");
  }
  const double start = parse_double(text.substr(0, c1), "--T START");
  const double stop = parse_double(text.substr(c1 + 1, c2 - c1 - 1), "--T STOP");
  const double step = parse_double(text.substr(c2 + 1), "--T STEP");
  if (!(step > 0) || !std::isfinite(start) || !std::isfinite(stop) || !std::isfinite(step)) {
    throw UsageError("--T: '" + text + "' needs finite numbers and a STEP above 0");
  }
  if (stop < start) throw UsageError("--T: '" + text + "' has STOP below START");
  const double steps = std::floor((stop - start) / step + 1e-9);
  constexpr double kMaxRows = 1e6;
  if (steps >= kMaxRows) throw UsageError("--T: '" + text + "' gives more than a million rows");
  std::vector<double> grid;
  for (int k = 0; k <= static_cast<int>(steps); ++k) grid.push_back(start + k * step);
  return grid;
}

}  // namespace

int run_sweep(const std::vector<std::string> &args) {
  if (wants_help(args)) {
    std::fputs(kSweepHelp, stdout);
    return 0;
  }
  const Options o(args, {{"--T", true}, {"--z", true}, {"--csv", false}, {"--library", true}},
                  0);
  if (!o.has("--T")) throw UsageError("sweep needs --T START:STOP:STEP");
  if (!o.has("--z")) throw UsageError("sweep needs --z");
  const std::vector<double> grid = temperature_grid(*o.value("--T"));
  const std::vector<double> z = parse_double_list(*o.value("--z"), "--z");
  const LoadedLibrary lib = load_library(library_path(o));

  std::vector<std::vector<std::string>> rows;
  for (double t : grid) {
    std::vector<std::string> row{shortest(t)};
    for (Routine r : {Routine::kMolarMass, Routine::kEnthalpy, Routine::kViscosity}) {
      LabelledFrame call = mixture_call(r, t, z);
      row.push_back(shortest(run(lib.routines, r, call)[0]));
    }
    rows.push_back(row);
  }

  if (o.has("--csv")) {
    std::printf("T_K,molar_mass_g_per_mol,enthalpy_kJ_per_mol,viscosity_Pa_s\n");
    for (const auto &row : rows) {
      std::printf("%s,%s,%s,%s\n", row[0].c_str(), row[1].c_str(), row[2].c_str(),
                  row[3].c_str());
    }
    return 0;
  }
  const std::vector<std::string> header{"T (K)", "molar mass (g/mol)", "enthalpy (kJ/mol)",
                                        "viscosity (Pa s)"};
  size_t width[4];
  for (size_t c = 0; c < 4; ++c) {
    width[c] = header[c].size();
    for (const auto &row : rows) width[c] = row[c].size() > width[c] ? row[c].size() : width[c];
  }
  auto print = [&width](const std::vector<std::string> &row) {
    std::printf("%*s  %*s  %*s  %*s\n", static_cast<int>(width[0]), row[0].c_str(),
                static_cast<int>(width[1]), row[1].c_str(), static_cast<int>(width[2]),
                row[2].c_str(), static_cast<int>(width[3]), row[3].c_str());
  };
  print(header);
  for (const auto &row : rows) print(row);
  return 0;
}

}  // namespace vk38if::cli
