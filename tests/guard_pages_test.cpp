// Read and write sets under guard pages. Each call is made on a frame laid out page by page:
// every element that the routine may read lies in a read-only page, every element that it may
// write in a writable page, and all else that the call must leave alone, from the element just
// past (or just before) each of those runs to whole arrays, in no-access pages. A stray access
// faults; the fault is caught and the case fails naming the element.
#include "support/guard_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "support/assertions.h"
#include "support/linked.h"
#include "support/read_write_sets.h"
#include "worked_results.h"

namespace vk38if::test {
namespace {

using namespace vk38if::host;  // the frames, the routines and the worked calls

// Which neighbour of each run of allowed elements is made no-access: the one after its last
// element (the run ends at a page boundary) or the one before its first (it starts at one).
enum class Side { kAfter, kBefore };

constexpr std::int64_t kIntegerFill = std::numeric_limits<std::int64_t>::min();
constexpr std::size_t kElement = 8;  // every element of the frame, double or int64_t
constexpr std::size_t kPages = 96;

// A call frame in guarded memory, laid out from an ordinary Frame: each real input, each
// integer array and each single value has pages of its own, with a no-access page on each
// side. Positions in IPXIN are rewritten to reach the inputs where they now lie.
class GuardedFrame {
 public:
  GuardedFrame(Routine r, const Frame &f, Side side)
      : routine_(r), side_(side), frame_(f), pages_(kPages) {
    if (!pages_.ok()) return;
    const FrameAccess access = frame_access(r, deciding_count(r, f), leading_dim());
    xin_ = reinterpret_cast<double *>(pages_.page(0));  // page 0 is never opened
    std::vector<std::int64_t> positions;
    for (int k = 0; k < access.real_inputs; ++k) {
      const std::int64_t start = f.ipxin[static_cast<std::size_t>(k)] - 1;
      const bool in_frame = start >= 0 && start < static_cast<std::int64_t>(f.xin.size());
      const InputReads &reads = access.reads[k];
      const double *input =
          place("XIN", k, in_frame ? f.xin.data() + start : nullptr,
                in_frame ? static_cast<std::int64_t>(f.xin.size()) - start : 0,
                std::vector<std::int64_t>(reads.offset, reads.offset + reads.count),
                PageAccess::kRead, kMarker);
      positions.push_back((input - xin_) + 1);
    }
    args_.xin = xin_;
    args_.iin = place("IIN", -1, f.iin.data(), static_cast<std::int64_t>(f.iin.size()),
                      {access.iin_entry}, PageAccess::kRead, kIntegerFill);
    args_.nout =
        place("NOUT", -1, &f.nout, 1, only_if(access.reads_nout), PageAccess::kRead, kIntegerFill);
    args_.ipxin = place("IPXIN", -1, positions.data(), static_cast<std::int64_t>(positions.size()),
                        first_entries(access.real_inputs), PageAccess::kRead, kIntegerFill);
    args_.ipyout = place("IPYOUT", -1, f.ipyout.data(), 1, {0}, PageAccess::kRead, kIntegerFill);
    std::vector<std::int64_t> written;
    for (std::int64_t j = 0; j < access.outputs; ++j) written.push_back(f.ipyout[0] - 1 + j);
    args_.yout = place("YOUT", -1, f.yout.data(), static_cast<std::int64_t>(f.yout.size()), written,
                       PageAccess::kReadWrite, kMarker);
    args_.istat = place("ISTAT", -1, &f.istat, 1, {0}, PageAccess::kReadWrite, kIntegerFill);
  }

  bool ok() const { return pages_.ok() && next_page_ <= pages_.pages(); }
  const FrameArgs &args() const { return args_; }

  // The frame as the call left it: YOUT and ISTAT read back from guarded memory. Elements of
  // YOUT on no-access pages cannot have changed; those on open pages are read back too.
  Frame after() const {
    Frame f = frame_;
    for (std::size_t k = 0; k < f.yout.size(); ++k) {
      if (pages_.access_at(args_.yout + k) != PageAccess::kNone) f.yout[k] = args_.yout[k];
    }
    f.istat = *args_.istat;
    return f;
  }

  // "VK38IF_PUGENTHM read z(5) (XIN(1531))", from the address of a fault.
  std::string describe(const Fault &fault) const {
    return std::string(export_name(routine_)) + (fault.write ? " wrote " : " read ") +
           name(fault.address);
  }

  std::string name(std::uintptr_t address) const {
    for (const Region &g : regions_) {
      if (address < g.lo || address >= g.hi) continue;
      const auto offset = static_cast<std::int64_t>(address - g.base);
      // Floor division: an element before the first has index -1.
      const std::int64_t j = (offset >= 0 ? offset : offset - 7) / std::int64_t{kElement};
      if (g.input >= 0) {
        const auto xin_offset =
            static_cast<std::int64_t>(address - reinterpret_cast<std::uintptr_t>(xin_));
        return input_element_name(routine_, g.input, j, leading_dim()) + " (XIN(" +
               std::to_string(xin_offset / std::int64_t{kElement} + 1) + "))";
      }
      const bool single = g.label == "NOUT" || g.label == "ISTAT";
      if (single && j == 0) return g.label;
      if (single) return "the element " + std::to_string(j) + " away from " + g.label;
      return g.label + "(" + std::to_string(j + 1) + ")";
    }
    char text[64];
    std::snprintf(text, sizeof text, "address %#llx, in no host array",
                  static_cast<unsigned long long>(address));
    return text;
  }

 private:
  struct Region {
    std::string label;
    int input;            // real input k (0-based) for XIN, else -1
    std::uintptr_t base;  // address of element 1
    std::uintptr_t lo;    // the region's pages, a no-access page on each side included
    std::uintptr_t hi;
  };

  static std::vector<std::int64_t> only_if(bool b) {
    return b ? std::vector<std::int64_t>{0} : std::vector<std::int64_t>{};
  }
  static std::vector<std::int64_t> first_entries(int n) {
    std::vector<std::int64_t> v;
    for (int j = 0; j < n; ++j) v.push_back(j);
    return v;
  }
  std::int64_t leading_dim() const { return frame_.iin.size() >= 2 ? frame_.iin[1] : 0; }

  // Lays out an array of `count` elements (fewer, or none, may exist in the frame), opening
  // only the pages that hold an element of `allowed` (0-based indices) with `access`; the rest
  // of an opened page holds the frame's values where it has them, else `fill`. Returns the
  // address of element 1, which may itself lie on a no-access page.
  template <typename T>
  T *place(const char *label, int input, const T *values, std::int64_t count,
           const std::vector<std::int64_t> &allowed, PageAccess access, T fill) {
    static_assert(sizeof(T) == kElement);
    const std::size_t page = pages_.page_size();
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    for (std::size_t i = 0; i < allowed.size(); ++i) {
      lo = i == 0 || allowed[i] < lo ? allowed[i] : lo;
      hi = i == 0 || allowed[i] > hi ? allowed[i] : hi;
    }
    const std::size_t run_bytes =
        allowed.empty() ? page : static_cast<std::size_t>(hi - lo + 1) * kElement;
    const std::size_t run_pages = (run_bytes + page - 1) / page;
    const std::size_t first_page = next_page_ + 1;  // next_page_ stays no-access
    next_page_ = first_page + run_pages + 1;        // and so does the page after the run
    if (next_page_ > pages_.pages()) return nullptr;
    const auto run_start = reinterpret_cast<std::uintptr_t>(pages_.page(first_page));
    const std::uintptr_t run_end = run_start + run_pages * page;
    std::uintptr_t base = run_start;
    if (!allowed.empty()) {
      base = side_ == Side::kAfter ? run_end - kElement - static_cast<std::uintptr_t>(hi) * kElement
                                   : run_start - static_cast<std::uintptr_t>(lo) * kElement;
    }
    regions_.push_back({label, input, base, run_start - page, run_end + page});

    std::vector<std::size_t> opened;
    for (std::int64_t j : allowed) {
      const std::size_t index = (base + static_cast<std::uintptr_t>(j) * kElement -
                                 reinterpret_cast<std::uintptr_t>(pages_.page(0))) /
                                page;
      if (opened.empty() || opened.back() != index) opened.push_back(index);
    }
    for (std::size_t index : opened) {
      pages_.set(index, PageAccess::kReadWrite);
      const auto page_start = reinterpret_cast<std::uintptr_t>(pages_.page(index));
      for (std::uintptr_t a = page_start; a < page_start + page; a += kElement) {
        const auto j = (static_cast<std::int64_t>(a - base)) / std::int64_t{kElement};
        const T v = a >= base && j < count ? values[j] : fill;
        std::memcpy(reinterpret_cast<void *>(a), &v, kElement);
      }
      pages_.set(index, access);
    }
    return reinterpret_cast<T *>(base);
  }

  Routine routine_;
  Side side_;
  Frame frame_;
  GuardedPages pages_;
  std::size_t next_page_ = 1;
  double *xin_ = nullptr;
  FrameArgs args_{};
  std::vector<Region> regions_;
};

struct GuardCase {
  std::string name;
  Routine routine;
  Frame frame;
  std::vector<double> expected;
};

void PrintTo(const GuardCase &c, std::ostream *os) { *os << c.name; }
void PrintTo(Side side, std::ostream *os) { *os << (side == Side::kAfter ? "after" : "before"); }

// The worked results, plus counts at the ends of the int64 range and a leading dimension that
// puts whole pages between the two columns of P. Their expected values are worked results:
// a count above four gives the count-four result, a negative count gives +0.0 (or nothing),
// and rows of P beyond the second are never read.
std::vector<GuardCase> guard_cases() {
  using host::LoadingCase;
  using host::MixtureCase;
  constexpr double N = kNaN;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::vector<GuardCase> cases;
  for (const WorkedCall &c : host::worked_calls()) {
    cases.push_back({c.name, c.routine, c.frame, c.expected});
  }
  // A worked row again with another count: its result stands.
  auto recounted = [](const auto &table, const char *row, std::int64_t count, const char *name) {
    auto c = host::worked_case(table, row);
    c.name = name;
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, LoadingCase>) {
      c.nout = count;
    } else {
      c.nc = count;
    }
    return c;
  };
  const std::pair<Routine, MixtureCase> mixtures[] = {
      {Routine::kMolarMass, recounted(host::kMolarMassCases, "tenths", 6, "molar_mass_count_six")},
      {Routine::kViscosity,
       recounted(host::kViscosityCases, "tenths_300", 6, "viscosity_count_six")},
      {Routine::kMolarMass,
       recounted(host::kMolarMassCases, "tenths", kMax, "molar_mass_largest_count")},
      {Routine::kEnthalpy,
       recounted(host::kEnthalpyCases, "mixture_500", kMax, "enthalpy_largest_count")},
      {Routine::kViscosity,
       recounted(host::kViscosityCases, "tenths_300", kMax, "viscosity_largest_count")},
      {Routine::kMolarMass,
       recounted(host::kMolarMassCases, "negative_count", kMin, "molar_mass_most_negative_count")},
      {Routine::kEnthalpy,
       recounted(host::kEnthalpyCases, "negative_count", kMin, "enthalpy_most_negative_count")},
      {Routine::kViscosity,
       recounted(host::kViscosityCases, "negative_count", kMin, "viscosity_most_negative_count")},
  };
  for (const auto &[r, c] : mixtures) {
    cases.push_back({c.name, r, host::mixture_frame(r, c), host::mixture_expected(c)});
  }
  const LoadingCase &four_outputs = host::worked_case(host::kInverseLoadingCases, "four_outputs");
  const LoadingCase loadings[] = {
      recounted(host::kInverseLoadingCases, "four_outputs", kMax, "inverse_loading_largest_nout"),
      recounted(host::kInverseLoadingCases, "negative_outputs", kMin,
                "inverse_loading_most_negative_nout"),
  };
  for (const LoadingCase &c : loadings) {
    cases.push_back(
        {c.name, Routine::kInverseLoading, host::loading_frame(c), host::loading_expected(c)});
  }
  // Leading dimension 1024: P(3,1) lies a page past P(2,1), and P(1,2) two pages on.
  constexpr std::int64_t kLd = 1024;
  Frame wide{{N, N, 1, 1, 1, 0}, {-9, kLd, 123456}, std::vector<double>(6, kMarker), 4, {}, {1},
             kStatusPreset};
  wide.xin.resize(6 + 2 * kLd + 1, N);
  wide.xin[6] = 3;        // a1
  wide.xin[7] = 1;        // b1
  wide.xin[6 + kLd] = 4;  // a2
  wide.xin[7 + kLd] = 2;  // b2
  wide.ipxin = {1, 2, 3, 7, 7 + 2 * kLd};
  cases.push_back({"inverse_loading_leading_dimension_1024", Routine::kInverseLoading, wide,
                   host::loading_expected(four_outputs)});
  return cases;
}

class GuardPages : public ::testing::TestWithParam<std::tuple<GuardCase, Side>> {};

TEST_P(GuardPages, TouchesOnlyItsOwnElements) {
  const auto &[c, side] = GetParam();
  const host::Routines routines = linked_routines();
  GuardedFrame guarded(c.routine, c.frame, side);
  ASSERT_TRUE(guarded.ok()) << "could not lay out the guarded frame";
  const FrameArgs &args = guarded.args();
  const Routine r = c.routine;
  const Fault fault = run_guarded([&routines, r, &args] { call(routines, r, args); });
  ASSERT_FALSE(fault.happened) << guarded.describe(fault) << ", which it must leave alone";
  EXPECT_TRUE(outputs_match(c.expected, guarded.after())) << export_name(r);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GuardPages,
    ::testing::Combine(::testing::ValuesIn(guard_cases()),
                       ::testing::Values(Side::kAfter, Side::kBefore)),
    [](const ::testing::TestParamInfo<std::tuple<GuardCase, Side>> &param_info) {
      return std::get<0>(param_info.param).name +
             (std::get<1>(param_info.param) == Side::kAfter ? "_guarded_after" : "_guarded_before");
    });

// The guard itself: stray accesses that the test makes on purpose, each caught and named.
TEST(GuardedFrameFaults, StrayAccessesAreCaughtAndNamed) {
  const WorkedCall tenths = host::worked_calls()[0];  // molar mass, NC = 4, z at XIN(1)
  ASSERT_EQ(tenths.name, "molar_mass_tenths");
  GuardedFrame guarded(tenths.routine, tenths.frame, Side::kAfter);
  ASSERT_TRUE(guarded.ok());
  const FrameArgs &a = guarded.args();
  const double *z = a.xin + (a.ipxin[0] - 1);
  struct Stray {
    const char *named;
    bool write;
    void (*access)(const FrameArgs &, const double *);
  };
  const Stray strays[] = {
      {"read z(5)", false,
       [](const FrameArgs &, const double *zp) {
         const volatile double *p = zp + 4;
         static_cast<void>(*p);
       }},
      {"wrote z(1)", true,
       [](const FrameArgs &, const double *zp) {
         volatile double *p = const_cast<double *>(zp);
         *p = 0;
       }},
      {"wrote YOUT(2)", true,
       [](const FrameArgs &f, const double *) {
         volatile double *p = f.yout + 1;
         *p = 0;
       }},
      {"read NOUT", false,
       [](const FrameArgs &f, const double *) {
         const volatile std::int64_t *p = f.nout;
         static_cast<void>(*p);
       }},
  };
  bool write_unknown = false;
  for (const Stray &s : strays) {
    const Fault fault = run_guarded([&s, &a, z] { s.access(a, z); });
    ASSERT_TRUE(fault.happened) << s.named << " did not fault";
    if (!fault.write_known) {  // the element alone: "z(1)" of "wrote z(1)"
      write_unknown = true;
      const std::string element = std::strchr(s.named, ' ') + 1;
      EXPECT_NE(guarded.describe(fault).find(" " + element), std::string::npos)
          << guarded.describe(fault);
      continue;
    }
    EXPECT_EQ(fault.write, s.write) << s.named;
    EXPECT_NE(guarded.describe(fault).find(s.named), std::string::npos) << guarded.describe(fault);
  }
  if (write_unknown) {
    GTEST_SKIP() << "the faults' elements were checked, but not read against write: the signal "
                    "frame holds no fault syndrome (ESR), which qemu-user does not write";
  }
}

}  // namespace
}  // namespace vk38if::test
