// sweep.cpp: `vk38if sweep`, the three mixture properties over a temperature range.
#include <cmath>
#include <string>
#include <vector>

#include "commands.h"
#include "library.h"
#include "options.h"
#include "output.h"

namespace vk38if::cli {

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
    out(kSweepHelp);
    return 0;
  }
  const Options o(args,
                  {{"--T", true}, {"--z", true}, {"--csv", false}, {"--library", true},
                   {"--timeout", true}},
                  0);
  if (!o.has("--T")) throw UsageError("sweep needs --T START:STOP:STEP");
  if (!o.has("--z")) throw UsageError("sweep needs --z");
  const std::vector<double> grid = temperature_grid(*o.value("--T"));
  const std::vector<double> z = parse_mole_fractions(*o.value("--z"));
  using host::Routine;
  // The three columns: the mixture routines (the inverse loading takes no temperature).
  const std::vector<Routine> columns = {Routine::kMolarMass, Routine::kEnthalpy,
                                        Routine::kViscosity};
  LoadedLibrary lib = load_library(o, columns);

  // Every call at once, row by row; then the first that did not report its result ends the
  // sweep: no table is printed.
  std::vector<ChildCall> calls;
  std::vector<LabelledFrame> frames;
  for (double t : grid) {
    for (Routine r : columns) {
      frames.push_back(mixture_call(r, t, z));
      calls.push_back({r, frames.back().frame});
    }
  }
  const CallOutcome outcome = lib.process->call(calls, -1);
  std::vector<std::vector<std::string>> rows;
  for (size_t k = 0; k < calls.size(); ++k) {
    const Routine r = calls[k].routine;
    const std::string t = shortest(grid[k / columns.size()]);
    if (outcome.kind != CallOutcome::Kind::kReturned && k == outcome.index) {
      throw Failure(call_failure(lib, r, outcome, "at T = " + t + " K"));
    }
    frames[k].frame = std::move(calls[k].frame);
    if (const std::string failure = unreported(frames[k]); !failure.empty()) {
      err(std::string("vk38if sweep: ") + host::export_name(r) + " failed at T = " + t +
          " K: " + failure + "\n");
      return 1;
    }
    if (k % columns.size() == 0) rows.push_back({t});
    rows.back().push_back(shortest(frames[k].frame.yout[0]));
  }

  if (o.has("--csv")) {
    out("T_K,molar_mass_g_per_mol,enthalpy_kJ_per_mol,viscosity_Pa_s\n");
    for (const auto &row : rows) {
      out(row[0] + "," + row[1] + "," + row[2] + "," + row[3] + "\n");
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
    outf("%*s  %*s  %*s  %*s\n", static_cast<int>(width[0]), row[0].c_str(),
         static_cast<int>(width[1]), row[1].c_str(), static_cast<int>(width[2]),
         row[2].c_str(), static_cast<int>(width[3]), row[3].c_str());
  };
  print(header);
  for (const auto &row : rows) print(row);
  return 0;
}

}  // namespace vk38if::cli
