// sweep.cpp: `vk38if sweep`, the three mixture properties over a temperature range.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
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
  // Exactly two colons are accepted; a third is refused here rather than left to the number
  // parser.
  if (c2 == std::string::npos || text.find(':', c2 + 1) != std::string::npos) {
    throw UsageError("--T: '" + text + "' is not START:STOP:STEP");
  }
  const double start = parse_double(text.substr(0, c1), "--T START");
  const double stop = parse_double(text.substr(c1 + 1, c2 - c1 - 1), "--T STOP");
  const double step = parse_double(text.substr(c2 + 1), "--T STEP");
  // The negated test also refuses a NaN step, for which step <= 0 would be false.
  if (!(step > 0) || !std::isfinite(start) || !std::isfinite(stop) || !std::isfinite(step)) {
    throw UsageError("--T: '" + text + "' needs finite numbers and a STEP above 0");
  }
  if (stop < start) throw UsageError("--T: '" + text + "' has STOP below START");
  // The added 1e-9 makes up for rounding in the division: for 0:0.3:0.1 the quotient is just under
  // 3, and floor alone would lose the last row. With it steps is 3 and the grid has four rows, the
  // last possibly a rounding error above STOP.
  const double steps = std::floor((stop - start) / step + 1e-9);
  constexpr double kMaxRows = 1e6;
  // Must come before the conversion to int, which a huge or infinite quotient would not fit.
  // 999999 steps, a million rows, still pass.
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

  // The calls row by row, a few thousand rows at a time, each frame copied from its routine's
  // frame at T = 0 (mixture_call) with T put in XIN(1) where the routine takes it, into the
  // room of the frames before; the first call that did not report its result ends the sweep:
  // no table is printed. Only the results are kept, three doubles a row.
  constexpr size_t kRowsAtOnce = 4096;
  std::vector<LabelledFrame> templates;
  for (Routine r : columns) templates.push_back(mixture_call(r, 0.0, z));
  std::vector<double> results;
  results.reserve(grid.size() * columns.size());
  std::vector<ChildCall> calls;
  for (size_t first = 0; first < grid.size(); first += kRowsAtOnce) {
    const size_t last = std::min(grid.size(), first + kRowsAtOnce);
    calls.resize((last - first) * columns.size(), {columns[0], {}});
    for (size_t k = 0; k < calls.size(); ++k) {
      const size_t c = k % columns.size();
      calls[k].routine = columns[c];
      calls[k].frame = templates[c].frame;
      if (columns[c] != Routine::kMolarMass) calls[k].frame.xin[0] = grid[first + k / columns.size()];
    }
    const CallOutcome outcome = lib.process->call(calls, -1);
    for (size_t k = 0; k < calls.size(); ++k) {
      const Routine r = calls[k].routine;
      const double t = grid[first + k / columns.size()];
      if (outcome.kind != CallOutcome::Kind::kReturned && k == outcome.index) {
        throw Failure(call_failure(lib, r, outcome, "at T = " + shortest(t) + " K"));
      }
      // The frame after the call is looked at as its template's, and given back.
      LabelledFrame &after = templates[k % columns.size()];
      std::swap(after.frame, calls[k].frame);
      const std::string failure = unreported(after);
      results.push_back(after.frame.yout[0]);
      std::swap(after.frame, calls[k].frame);
      if (!failure.empty()) {
        err(std::string("vk38if sweep: ") + host::export_name(r) + " failed at T = " +
            shortest(t) + " K: " + failure + "\n");
        return 1;
      }
    }
  }
  auto row = [&](size_t k) {
    return std::vector<std::string>{shortest(grid[k]), shortest(results[3 * k]),
                                    shortest(results[3 * k + 1]), shortest(results[3 * k + 2])};
  };

  if (o.has("--csv")) {
    out("T_K,molar_mass_g_per_mol,enthalpy_kJ_per_mol,viscosity_Pa_s\n");
    for (size_t k = 0; k < grid.size(); ++k) {
      const std::vector<std::string> r = row(k);
      out(r[0] + "," + r[1] + "," + r[2] + "," + r[3] + "\n");
    }
    return 0;
  }
  const std::vector<std::string> header{"T (K)", "molar mass (g/mol)", "enthalpy (kJ/mol)",
                                        "viscosity (Pa s)"};
  size_t width[4];
  for (size_t c = 0; c < 4; ++c) width[c] = header[c].size();
  for (size_t k = 0; k < grid.size(); ++k) {
    const std::vector<std::string> r = row(k);
    for (size_t c = 0; c < 4; ++c) width[c] = std::max(width[c], r[c].size());
  }
  auto print = [&width](const std::vector<std::string> &r) {
    outf("%*s  %*s  %*s  %*s\n", static_cast<int>(width[0]), r[0].c_str(),
         static_cast<int>(width[1]), r[1].c_str(), static_cast<int>(width[2]), r[2].c_str(),
         static_cast<int>(width[3]), r[3].c_str());
  };
  print(header);
  for (size_t k = 0; k < grid.size(); ++k) print(row(k));
  return 0;
}

}  // namespace vk38if::cli
