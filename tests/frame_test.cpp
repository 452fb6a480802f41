// The host call frame: where each routine finds its inputs and puts its outputs, what it
// ignores, and the status word. Every frame below is laid out by hand; values that must not
// be read are NaN and output elements that must not be written hold markers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/assertions.h"
#include "support/linked.h"
#include "worked_results.h"

namespace vk38if::test {
namespace {

using namespace vk38if::host;  // the frame, its markers and the call

constexpr double N = kNaN;
const double M = kMarker;
constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kHugeNegative = std::numeric_limits<std::int64_t>::min();

// The worked results these frames give, from the table; the frames here are laid out by hand.
const double kMolarMassTenths = worked_case(kMolarMassCases, "tenths").expected;
const double kEnthalpy400 = worked_case(kEnthalpyCases, "mixture_400").expected;
const double kEnthalpy500 = worked_case(kEnthalpyCases, "mixture_500").expected;
const double kViscosityTenths300 = worked_case(kViscosityCases, "tenths_300").expected;
const double kViscosity400 = worked_case(kViscosityCases, "mixture_400").expected;
const double *const kFourOutputs = worked_case(kInverseLoadingCases, "four_outputs").y;

struct FrameCase {
  const char *name;
  Routine routine;
  Frame before;
  std::vector<double> expected_yout;
};

// Frame fields: xin, iin, yout, nout, ipxin, ipyout, istat.
const FrameCase kFrameCases[] = {
    {"molar_mass_input_after_junk_output_in_middle", Routine::kMolarMass,
     {{N, N, 0.1, 0.2, 0.3, 0.4, N}, {4}, {M, M, M}, 99, {3}, {2}, kStatusPreset},
     {M, kMolarMassTenths, M}},
    {"enthalpy_inputs_out_of_order_unread_position_huge", Routine::kEnthalpy,
     {{N, N, 0.12, 0.10, 0.75, 0.03, N, N, 400, N}, {4}, {M, M, M}, 99, {9, kHuge, 3}, {3},
      kStatusPreset},
     {M, M, kEnthalpy400}},
    {"viscosity_inputs_out_of_order_unread_position_huge", Routine::kViscosity,
     {{N, N, 0.12, 0.10, 0.75, 0.03, N, N, 400, N}, {4}, {M, M, M}, 99, {9, kHugeNegative, 3},
      {1}, kStatusPreset},
     {kViscosity400, M, M}},
    {"inverse_loading_scattered_inputs_unread_positions_huge", Routine::kInverseLoading,
     {{N, 3, 1, 4, 2, N, N, N, 1, 1, 1, 0, N}, {-9, 2, 123456}, {M, M, M, M, M, M}, 4,
      {kHugeNegative, kHuge, 9, 2, -77}, {2}, kStatusPreset},
     {M, kFourOutputs[0], kFourOutputs[1], kFourOutputs[2], kFourOutputs[3], M}},
    // A count above four is taken as four: z(5) and z(6) are NaN and never read.
    {"molar_mass_count_six", Routine::kMolarMass,
     {{0.1, 0.2, 0.3, 0.4, N, N}, {6}, {M}, 99, {1}, {1}, kStatusPreset}, {kMolarMassTenths}},
    {"enthalpy_count_six", Routine::kEnthalpy,
     {{500, N, 0.12, 0.10, 0.75, 0.03, N, N}, {6}, {M}, 99, {1, 2, 3}, {1}, kStatusPreset},
     {kEnthalpy500}},
    {"viscosity_count_six", Routine::kViscosity,
     {{300, N, 0.1, 0.2, 0.3, 0.4, N, N}, {6}, {M}, 99, {1, 2, 3}, {1}, kStatusPreset},
     {kViscosityTenths300}},
    // A negative count is a zero count: +0.0 stored, nothing of XIN read, ISTAT set.
    {"molar_mass_negative_count", Routine::kMolarMass,
     {{N, N, N, N}, {-5}, {M}, 99, {1}, {1}, kStatusPreset}, {0.0}},
    {"enthalpy_most_negative_count", Routine::kEnthalpy,
     {{N, N, N, N, N, N}, {kHugeNegative}, {M}, 99, {1, 2, 3}, {1}, kStatusPreset}, {0.0}},
    {"viscosity_negative_count", Routine::kViscosity,
     {{N, N, N, N, N, N}, {-5}, {M}, 99, {1, 2, 3}, {1}, kStatusPreset}, {0.0}},
    {"inverse_loading_negative_nout", Routine::kInverseLoading,
     {{N, N, N, N, N, N, N, N, N, N, N}, {-9, 2, 123456}, {M, M, M, M}, -1, {1, 2, 3, 7, 11},
      {1}, kStatusPreset},
     {M, M, M, M}},
};

void PrintTo(const FrameCase &c, std::ostream *os) { *os << c.name; }

class FrameCases : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameCases, OutputsAndStatus) {
  const FrameCase &c = GetParam();
  Frame f = c.before;
  call(linked_routines(), c.routine, f);
  EXPECT_TRUE(outputs_match(c.expected_yout, f)) << export_name(c.routine);
}

INSTANTIATE_TEST_SUITE_P(Frame, FrameCases, ::testing::ValuesIn(kFrameCases), ByCaseName());

// Argument positions 8 to 11 carry nothing: whatever they hold, the results are the same.
TEST(InverseLoadingFrame, ArgumentsEightToElevenAreNeverRead) {
  const ExtraArgs junk[] = {
      {},
      {nullptr, nullptr, nullptr, nullptr},
      {reinterpret_cast<const void *>(std::uintptr_t{8}),
       reinterpret_cast<const void *>(std::uintptr_t{0x7FF0000000000000}),
       reinterpret_cast<const void *>(std::uintptr_t{0xFFFF}), &junk},
  };
  for (const ExtraArgs &extra : junk) {
    Frame f{{N, N, 1, 1, 1, 0, 3, 1, 4, 2, N}, {-9, 2, 123456}, {M, M, M, M, M}, 4,
            {1, 2, 3, 7, 11}, {1}, kStatusPreset};
    call(linked_routines(), Routine::kInverseLoading, f, extra);
    EXPECT_TRUE(outputs_match(
        {kFourOutputs[0], kFourOutputs[1], kFourOutputs[2], kFourOutputs[3], M}, f));
  }
}

// A host may pass the same array as XIN and YOUT. Everything Y(1) and Y(2) need is read
// before Y(1) is stored, w(3) after Y(2) is stored and w(4) after Y(3), so a stored output
// that lies over a loading still to be read becomes that loading. XIN = (NaN, NaN, w, P, NaN)
// with w = (1, 1, 1, 0) and P = (3, 1, 4, 2), so Y(1) = 2 and Y(2) = 0.5.
struct OverlapCase {
  const char *name;
  std::int64_t ipyout;
  double expected_xin[11];
};

const OverlapCase kOverlapCases[] = {
    // Y(1), Y(2) over w(3), w(4): Y(3), Y(4) are 2 / KINERT and 0.5 / KINERT, exactly twice
    // and half of 1 / KINERT = 9999999866.485682.
    {"outputs_over_w3_w4_a1_b1", 5,
     {N, N, 1, 1, 2, 0.5, 19999999732.971363, 4999999933.242841, 4, 2, N}},
    // Each Y(k) over w(k + 1): Y(3) = 0.5 / KINERT and Y(4) = Y(3) / KINERT (reference model).
    // Reading w(2) again after Y(1) is stored gives Y(2) = 2 / 2 = 1; reading w(4) before Y(3)
    // is stored gives Y(4) = 0.
    {"each_output_over_the_next_loading", 4,
     {N, N, 1, 2, 0.5, 4999999933.242841, 4.999999866485683e+19, 1, 4, 2, N}},
};

TEST(InverseLoadingFrame, OutputOverlappingTheLoadingsIsReadInOrder) {
  for (const OverlapCase &c : kOverlapCases) {
    std::vector<double> x = {N, N, 1, 1, 1, 0, 3, 1, 4, 2, N};
    const std::int64_t iin[] = {-9, 2, 123456};
    const std::int64_t nout = 4;
    const std::int64_t ipxin[] = {1, 2, 3, 7, 11};
    std::int64_t istat = kStatusPreset;
    VK38IF_PUGISOW(x.data(), iin, x.data(), &nout, ipxin, &c.ipyout, &istat, nullptr, nullptr,
                   nullptr, nullptr);
    for (size_t k = 0; k < x.size(); ++k) {
      EXPECT_TRUE(SameResult(c.expected_xin[k], x[k])) << c.name << ": XIN(" << k + 1 << ")";
    }
    EXPECT_EQ(istat, 1) << c.name;
  }
}

// Positions beyond 32 bits, as a host whose arrays exceed 16 GB passes them: XIN and YOUT
// begin `offset` elements before the real arrays, so that position offset + 1 is their first
// element. A position cut to 32 bits points far from them.
template <typename T>
T *elements_before(T *first, std::int64_t offset) {
  return reinterpret_cast<T *>(reinterpret_cast<std::uintptr_t>(first) -
                               static_cast<std::uintptr_t>(offset) * sizeof(T));
}

::testing::AssertionResult elements_match(const std::vector<double> &expected,
                                          const double *actual) {
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (!SameResult(expected[k], actual[k])) {
      return ::testing::AssertionFailure()
             << "YOUT(" << k + 1 << "): " << SameResult(expected[k], actual[k]).message();
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Frame, PositionsBeyond32Bits) {
  for (const std::int64_t offset : {std::int64_t{1} << 31, std::int64_t{1} << 32,
                                    (std::int64_t{1} << 32) - 1}) {
    SCOPED_TRACE("positions from " + std::to_string(offset + 1));
    const std::int64_t p1 = offset + 1;
    const std::int64_t nout = 4;
    std::int64_t istat = kStatusPreset;
    // Molar mass: z at IPXIN(1).
    double y[5] = {M, M, M, M, M};
    const std::int64_t four[] = {4}, ipxin_z[] = {p1 + 1}, ipyout[] = {p1 + 1};
    const double junk_before_tenths[] = {N, 0.1, 0.2, 0.3, 0.4};
    VK38IF_PUAVMOLW(elements_before(junk_before_tenths, offset), four,
                    elements_before(y, offset), &nout, ipxin_z, ipyout, &istat);
    EXPECT_TRUE(elements_match({M, kMolarMassTenths, M, M, M}, y));
    EXPECT_EQ(1, istat);
    // Enthalpy and viscosity: T at IPXIN(1), z at IPXIN(3).
    const double mixture[] = {400, N, 0.12, 0.10, 0.75, 0.03};
    const std::int64_t ipxin_tz[] = {p1, kHugeNegative, p1 + 2}, ipyout_first[] = {p1};
    for (const bool viscosity : {false, true}) {
      double out[2] = {M, M};
      istat = kStatusPreset;
      (viscosity ? VK38IF_PUGVISC : VK38IF_PUGENTHM)(elements_before(mixture, offset), four,
                                                     elements_before(out, offset), &nout,
                                                     ipxin_tz, ipyout_first, &istat);
      EXPECT_TRUE(elements_match({viscosity ? kViscosity400 : kEnthalpy400, M}, out));
      EXPECT_EQ(1, istat);
    }
    // Inverse loading: w at IPXIN(3), P at IPXIN(4).
    const double loadings[] = {1, 1, 1, 0, 3, 1, 4, 2};
    const std::int64_t iin[] = {-9, 2, 123456};
    const std::int64_t ipxin_wp[] = {kHugeNegative, kHuge, p1, p1 + 4, -77};
    double outputs[5] = {M, M, M, M, M};
    istat = kStatusPreset;
    VK38IF_PUGISOW(elements_before(loadings, offset), iin, elements_before(outputs, offset),
                   &nout, ipxin_wp, ipyout_first, &istat, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(elements_match(
        {kFourOutputs[0], kFourOutputs[1], kFourOutputs[2], kFourOutputs[3], M}, outputs));
    EXPECT_EQ(1, istat);
  }
}

}  // namespace
}  // namespace vk38if::test
