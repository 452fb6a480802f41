// check.cpp: `vk38if check`. Loads the library as a host does, confirms its four names (and on
// Windows its ordinals 1 to 4), and calls every routine on the built-in worked results and the
// bundled vector files, each placed in a frame with junk around its inputs and markers around
// its outputs, so that a stray read spoils the result and a stray write shows. Expected values
// come from the tables and the vector files only, never from the library under check.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "json.h"
#include "library.h"
#include "platform_pow.h"
#include "pow_report.h"
#include "text.h"
#include "vectors.h"
#include "worked_results.h"
#if defined(_WIN32)
#include "x87.h"
#endif

namespace vk38if::cli {

const char kCheckHelp[] = R"(Usage: vk38if check [--library PATH] [--vectors DIR] [--strict] [--json]

Confirms that the library loads and that its four routines resolve by name (on Windows
also by ordinals 1 to 4), then calls each routine on the built-in worked results and on
the bundled vector files, in frames with junk around the inputs and markers in YOUT, and
compares every output bit for bit. It prints one line per routine: cases, mismatches and
the worst distance in units in the last place. On Windows it runs everything a second
time with the x87 control word at 0x27F, the 64-bit Windows default. For the first few
failing cases it prints the inputs and the expected and actual values (%a and decimal).

The viscosity's last bit follows the C runtime's pow (msvcrt.dll's on Windows, the C
library's on Linux), which may round a power that lies near a midpoint either way. So
each viscosity case is expected to give the value formed with that same pow, and pow
itself is reported apart: how many exponents of the vectors it rounds correctly, and
which it does not.

Vector files are looked for in DIR, else in <program directory>/../share/vk38if/vectors/
(the install tree and the build tree both have them there). If none is found, check says so and runs the
built-in worked results alone; it then passes when those pass.

Options:
  --library PATH  the library to check (default: beside this program, then ../lib/)
  --vectors DIR   the directory of the vector files
  --strict        fail also when pow does not round every power correctly
  --json          print the report as JSON instead of text
  -h, --help      this help

Exit status: 0 when everything matches, 1 when anything does not (or the library does
not load, or a name does not resolve, or with --strict pow is not correctly rounded), 2
for a mistake in the command line.
)";

namespace {

using host::Frame;
using host::kMarker;
using host::kNaN;
using host::Routine;

constexpr Routine kAll[] = {Routine::kMolarMass, Routine::kEnthalpy, Routine::kInverseLoading,
                            Routine::kViscosity};
constexpr size_t kShownFailures = 5;

size_t index_of(Routine r) {
  for (size_t k = 0; k < 4; ++k) {
    if (kAll[k] == r) return k;
  }
  return 0;
}

// Junk around the inputs (NaN, so a stray read spoils the result) and markers around the
// output, with the positions moved to match.
void place_among_junk(CheckCase &c) {
  constexpr std::int64_t kJunkBefore = 3;
  constexpr std::int64_t kMarkersBefore = 2;
  Frame &f = c.frame;
  f.xin.insert(f.xin.begin(), kJunkBefore, kNaN);
  f.xin.insert(f.xin.end(), 2, kNaN);
  for (std::int64_t &p : f.ipxin) p += kJunkBefore;
  f.iin.push_back(987654321);
  f.yout.insert(f.yout.begin(), kMarkersBefore, kMarker);
  f.yout.push_back(kMarker);
  c.expected.insert(c.expected.begin(), kMarkersBefore, kMarker);
  c.expected.push_back(kMarker);
  f.ipyout[0] += kMarkersBefore;
}

std::vector<CheckCase> worked_cases() {
  std::vector<CheckCase> cases;
  const std::pair<Routine, std::vector<host::MixtureCase>> tables[] = {
      {Routine::kMolarMass, {std::begin(host::kMolarMassCases), std::end(host::kMolarMassCases)}},
      {Routine::kEnthalpy, {std::begin(host::kEnthalpyCases), std::end(host::kEnthalpyCases)}},
      {Routine::kViscosity, {std::begin(host::kViscosityCases), std::end(host::kViscosityCases)}}};
  for (const auto &[r, table] : tables) {
    for (const host::MixtureCase &m : table) {
      CheckCase c{r, m.name, "worked result", mixture_inputs(r, m.t, m.nc, m.z),
                  host::mixture_frame(r, m), host::mixture_expected(m)};
      if (r == Routine::kViscosity) c.viscosity = viscosity_inputs(m.t, m.nc, m.z, m.expected);
      cases.push_back(std::move(c));
    }
  }
  for (const host::LoadingCase &l : host::kInverseLoadingCases) {
    CheckCase c{Routine::kInverseLoading, l.name, "worked result",
                loading_inputs(l.nout, l.ld, std::vector<double>(l.w, l.w + 4),
                               std::vector<double>(l.p, l.p + 2 * l.ld)),
                host::loading_frame(l), host::loading_expected(l)};
    cases.push_back(std::move(c));
  }
  return cases;
}

struct Tally {
  size_t cases = 0;
  size_t mismatches = 0;
  std::uint64_t worst_ulp = 0;
  // Mismatches with no distance in ulp: NaN against a number, a stray write, a wrong ISTAT.
  size_t unmeasured = 0;
};

struct Mismatch {
  const CheckCase *c = nullptr;
  size_t pass = 0;
  std::string element;    // "YOUT(3)", "ISTAT", "XIN(4)"
  bool has_values = false;
  double expected = 0;
  double actual = 0;
  std::string text;       // the whole story, for the text report
};

bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (host::bits_of(a[k]) != host::bits_of(b[k])) return false;
  }
  return true;
}

// Compares the frame after the call with the case; returns false and fills *m at the first
// difference. Adds the distance of every output to the tally's worst.
bool matches(const CheckCase &c, const Frame &after, Tally &tally, Mismatch *m) {
  bool ok = true;
  auto fail = [&](std::string element, std::string text) {
    if (!ok) return;
    ok = false;
    m->element = std::move(element);
    m->text = std::move(text);
  };
  for (size_t k = 0; k < c.expected.size(); ++k) {
    const double want = c.expected[k];
    const double got = after.yout[k];
    const std::string element = "YOUT(" + std::to_string(k + 1) + ")";
    if (host::bits_of(want) == host::bits_of(kMarker)) {
      if (host::bits_of(got) != host::bits_of(kMarker)) {
        fail(element, element + " must be left alone, but was written: " + host::describe(got));
      }
      continue;
    }
    const std::int64_t output = static_cast<std::int64_t>(k) + 2 - after.ipyout[0];
    const std::uint64_t d = host::ulp_distance(want, got);
    if (d != UINT64_MAX && d > tally.worst_ulp) tally.worst_ulp = d;
    if (!host::same_result(want, got)) {
      const bool first = ok;
      fail(element, "output " + std::to_string(output) + ", " + element + "\n  " +
                        host::describe_mismatch(want, got));
      if (first) {
        m->has_values = true;
        m->expected = want;
        m->actual = got;
      }
    }
  }
  if (after.istat != 1) {
    fail("ISTAT", "ISTAT is " + std::to_string(after.istat) + ", expected 1");
  }
  const Frame &before = c.frame;
  if (!same_bits(before.xin, after.xin)) fail("XIN", "XIN was written");
  if (before.iin != after.iin || before.nout != after.nout || before.ipxin != after.ipxin ||
      before.ipyout != after.ipyout) {
    fail("IIN/NOUT/IPXIN/IPYOUT", "an integer input (IIN, NOUT, IPXIN or IPYOUT) was written");
  }
  return ok;
}

struct Pass {
  std::string label;
  int control_word = -1;  // x87 control word, or -1 where it is not set
  Tally tallies[4];
  PowReport pow;  // the platform's pow at this control word
};

struct Report {
  std::string library;
  std::string load_error;
  bool loaded = false;
  std::vector<std::string> missing_names;
  int ordinals = -1;  // 1 all four resolve to their names, 0 not, -1 not checked
  VectorSet vectors;
  std::vector<Pass> passes;
  std::vector<Mismatch> failures;  // the first few
  size_t mismatches = 0;
  size_t case_runs = 0;
  bool strict = false;  // --strict: pow must be correctly rounded too
  bool pow_usable() const {
    for (const Pass &p : passes) {
      if (!p.pow.usable()) return false;
    }
    return true;
  }
  bool pow_correctly_rounded() const {
    for (const Pass &p : passes) {
      if (!p.pow.correctly_rounded_everywhere()) return false;
    }
    return true;
  }
  bool passed() const {
    return loaded && missing_names.empty() && ordinals != 0 && vectors.error.empty() &&
           mismatches == 0 && pow_usable() && (!strict || pow_correctly_rounded());
  }
};

void run_pass(const host::Routines &routines, const std::vector<CheckCase> &cases, Pass &pass,
              size_t pass_index, Report &report) {
  for (const CheckCase &c : cases) {
    Frame after = c.frame;
    host::call(routines, c.routine, after);
    Tally &t = pass.tallies[index_of(c.routine)];
    ++t.cases;
    ++report.case_runs;
    Mismatch m;
    if (!matches(c, after, t, &m)) {
      ++t.mismatches;
      if (!m.has_values || host::ulp_distance(m.expected, m.actual) == UINT64_MAX) {
        ++t.unmeasured;
      }
      ++report.mismatches;
      if (report.failures.size() < kShownFailures) {
        m.c = &c;
        m.pass = pass_index;
        report.failures.push_back(std::move(m));
      }
    }
  }
}

std::string worst_text(const Tally &t) {
  std::string s = std::to_string(t.worst_ulp) + " ulp";
  if (t.unmeasured > 0) s += " (" + std::to_string(t.unmeasured) + " not measurable in ulp)";
  return s;
}

void print_text(const Report &r) {
  std::printf("library   %s\n", r.library.c_str());
  if (!r.loaded) {
    std::printf("          does not load: %s\n", r.load_error.c_str());
    std::printf("check: FAILED: the library does not load\n");
    return;
  }
  if (!r.missing_names.empty()) {
    std::string names;
    for (const std::string &n : r.missing_names) names += " " + n;
    std::printf("names     do not resolve:%s\n", names.c_str());
    std::printf("check: FAILED: the library lacks a routine\n");
    return;
  }
  std::printf("names     VK38IF_PUAVMOLW VK38IF_PUGENTHM VK38IF_PUGISOW VK38IF_PUGVISC resolve\n");
  if (r.ordinals == 1) std::printf("ordinals  1 to 4 resolve to the four names in that order\n");
  if (r.ordinals == 0) std::printf("ordinals  1 to 4 do NOT resolve to the four names in order\n");
  std::printf("vectors   %s\n", r.vectors.summary().c_str());
  for (size_t n = 0; n < r.passes.size(); ++n) {
    const Pass &p = r.passes[n];
    std::printf("%s\n", p.label.c_str());
    for (size_t k = 0; k < 4; ++k) {
      const Tally &t = p.tallies[k];
      std::printf("  %-16s %5d cases  %5d mismatches  worst %s\n", host::export_name(kAll[k]),
                  static_cast<int>(t.cases), static_cast<int>(t.mismatches),
                  worst_text(t).c_str());
    }
    std::fputs(pow_text(p.pow, n > 0 && same_exponents(p.pow, r.passes[n - 1].pow)).c_str(),
               stdout);
  }
  for (const Mismatch &m : r.failures) {
    const std::string pass = r.passes.size() > 1 ? ", " + r.passes[m.pass].label : "";
    std::printf("FAIL %s %s (%s)%s\n  inputs   %s\n  %s\n", host::export_name(m.c->routine),
                m.c->name.c_str(), m.c->source.c_str(), pass.c_str(), m.c->inputs.c_str(),
                m.text.c_str());
  }
  if (r.mismatches > r.failures.size()) {
    std::printf("... and %d more mismatches\n",
                static_cast<int>(r.mismatches - r.failures.size()));
  }
  if (r.passed()) {
    std::printf("check: passed: %d case runs, every result identical to the last bit%s\n",
                static_cast<int>(r.case_runs),
                r.pow_correctly_rounded() ? "" : " (the viscosity as formed with this pow)");
  } else if (r.mismatches > 0) {
    std::printf("check: FAILED: %d of %d case runs mismatched\n",
                static_cast<int>(r.mismatches), static_cast<int>(r.case_runs));
  } else if (!r.vectors.error.empty()) {
    std::printf("check: FAILED: %s\n", r.vectors.error.c_str());
  } else if (!r.pow_usable()) {
    std::printf("check: FAILED: the platform's pow cannot be used to check the viscosity\n");
  } else if (r.strict && !r.pow_correctly_rounded()) {
    std::printf("check: FAILED (--strict): pow does not round every power correctly\n");
  } else {
    std::printf("check: FAILED: ordinals 1 to 4 do not resolve to the four names in order\n");
  }
}

void print_json(const Report &r) {
  Json j;
  j.open('{');
  j.key("library").str(r.library);
  j.key("loaded").boolean(r.loaded);
  j.key("load_error");
  r.load_error.empty() ? j.null() : j.str(r.load_error);
  j.key("missing_names").open('[');
  for (const std::string &n : r.missing_names) j.str(n);
  j.close(']');
  j.key("ordinals");
  r.ordinals < 0 ? j.null() : j.boolean(r.ordinals == 1);
  j.key("vectors");
  r.vectors.to_json(j);
  j.key("passes").open('[');
  for (const Pass &p : r.passes) {
    j.open('{');
    j.key("label").str(p.label);
    j.key("x87_control_word");
    p.control_word < 0 ? j.null() : j.integer(p.control_word);
    j.key("routines").open('[');
    for (size_t k = 0; k < 4; ++k) {
      const Tally &t = p.tallies[k];
      j.open('{');
      j.key("routine").str(host::export_name(kAll[k]));
      j.key("cases").integer(static_cast<std::int64_t>(t.cases));
      j.key("mismatches").integer(static_cast<std::int64_t>(t.mismatches));
      j.key("worst_ulp").integer(static_cast<std::int64_t>(t.worst_ulp));
      j.key("unmeasured").integer(static_cast<std::int64_t>(t.unmeasured));
      j.close('}');
    }
    j.close(']');
    j.key("pow");
    pow_json(p.pow, j);
    j.close('}');
  }
  j.close(']');
  j.key("mismatches").integer(static_cast<std::int64_t>(r.mismatches));
  j.key("failures").open('[');
  for (const Mismatch &m : r.failures) {
    j.open('{');
    j.key("routine").str(host::export_name(m.c->routine));
    j.key("case").str(m.c->name);
    j.key("source").str(m.c->source);
    j.key("pass").integer(static_cast<std::int64_t>(m.pass));
    j.key("inputs").str(m.c->inputs);
    j.key("element").str(m.element);
    if (m.has_values) {
      j.key("expected").str(host::describe(m.expected));
      j.key("actual").str(host::describe(m.actual));
      const std::uint64_t d = host::ulp_distance(m.expected, m.actual);
      j.key("ulp");
      d == UINT64_MAX ? j.null() : j.integer(static_cast<std::int64_t>(d));
    }
    j.key("message").str(m.text);
    j.close('}');
  }
  j.close(']');
  j.key("strict").boolean(r.strict);
  j.key("pow_correctly_rounded").boolean(r.pow_correctly_rounded());
  j.key("passed").boolean(r.passed());
  j.close('}');
  std::printf("%s\n", j.text().c_str());
}

}  // namespace

int run_check(const std::vector<std::string> &args) {
  if (wants_help(args)) {
    std::fputs(kCheckHelp, stdout);
    return 0;
  }
  const Options o(args,
                  {{"--library", true}, {"--vectors", true}, {"--strict", false},
                   {"--json", false}},
                  0);
  const bool json = o.has("--json");
  Report r;
  r.strict = o.has("--strict");
  r.vectors = find_vectors(o.value("--vectors"));

  std::unique_ptr<host::Library> library;
  try {
    r.library = library_path(o);
    library = std::make_unique<host::Library>(r.library);
    r.loaded = library->loaded();
    r.load_error = library->error();
  } catch (const Failure &e) {
    r.library = "(not found)";
    r.load_error = e.what();
  }
  if (r.loaded) {
    for (Routine n : kAll) {
      if (!library->symbol(host::export_name(n))) r.missing_names.push_back(host::export_name(n));
    }
  }
  if (r.loaded && r.missing_names.empty()) {
#if defined(_WIN32)
    r.ordinals = 1;
    for (unsigned n = 1; n <= 4; ++n) {
      if (library->ordinal(n) != library->symbol(host::export_name(kAll[n - 1]))) r.ordinals = 0;
    }
#endif
    std::vector<CheckCase> cases = worked_cases();
    for (CheckCase &c : r.vectors.cases) cases.push_back(std::move(c));
    for (CheckCase &c : cases) place_among_junk(c);
    const host::Routines routines = library->routines();
    const host::PlatformPow pow = host::platform_pow();
    // Passes are kept in place before any Mismatch points at a case: reserve, no reallocation.
    r.passes.reserve(2);
#if defined(_WIN32)
    {
      Pass p;
      p.control_word = host::x87_control_word();
      char label[80];
      std::snprintf(label, sizeof label, "at the caller's x87 control word, 0x%03X",
                    static_cast<unsigned>(p.control_word));
      p.label = label;
      p.pow = expect_platform_pow(cases, pow);
      r.passes.push_back(p);
      run_pass(routines, cases, r.passes.back(), 0, r);
    }
    {
      Pass p;
      p.control_word = host::kX87Windows;
      p.label = "at x87 control word 0x27F (53-bit precision, the 64-bit Windows default)";
      host::X87ControlWordScope scope(host::kX87Windows);
      p.pow = expect_platform_pow(cases, pow);
      r.passes.push_back(p);
      run_pass(routines, cases, r.passes.back(), 1, r);
    }
#else
    r.passes.push_back(Pass{"results", -1, {}, expect_platform_pow(cases, pow)});
    run_pass(routines, cases, r.passes.back(), 0, r);
#endif
    // The failures point into cases: print before it goes.
    json ? print_json(r) : print_text(r);
    return r.passed() ? 0 : 1;
  }
  json ? print_json(r) : print_text(r);
  return 1;
}

}  // namespace vk38if::cli
