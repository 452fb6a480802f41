// The worked results of the four routines, called as a program linked against the library.
#include <gtest/gtest.h>

#include "support/assertions.h"
#include "support/linked.h"
#include "worked_results.h"

namespace vk38if::test {
namespace {

// The worked-result tables and their frames.
using namespace vk38if::host;

// Each routine has its own empty fixture because a suite's cases are bound to the fixture name:
// sharing one would run every routine on every table.
class MolarMass : public ::testing::TestWithParam<MixtureCase> {};
class Enthalpy : public ::testing::TestWithParam<MixtureCase> {};
class Viscosity : public ::testing::TestWithParam<MixtureCase> {};
class InverseLoading : public ::testing::TestWithParam<LoadingCase> {};

// The check is non-fatal and reports a line in this helper, so the suite and parameter name in the
// test's full name tell which routine and case failed.
void expect_mixture(Routine r, const MixtureCase &c) {
  Frame f = mixture_frame(r, c);
  // The call writes its results into f, so the expected values are taken from c, not from the
  // frame.
  call(linked_routines(), r, f);
  EXPECT_TRUE(outputs_match(mixture_expected(c), f));
}

TEST_P(MolarMass, WorkedResult) { expect_mixture(Routine::kMolarMass, GetParam()); }
TEST_P(Enthalpy, WorkedResult) { expect_mixture(Routine::kEnthalpy, GetParam()); }
TEST_P(Viscosity, WorkedResult) { expect_mixture(Routine::kViscosity, GetParam()); }

// Loading cases have their own type and frame builder, so this test repeats the build, call and
// compare steps instead of using expect_mixture.
TEST_P(InverseLoading, WorkedResult) {
  Frame f = loading_frame(GetParam());
  call(linked_routines(), Routine::kInverseLoading, f);
  EXPECT_TRUE(outputs_match(loading_expected(GetParam()), f));
}

// GoogleTest needs the generated names to be unique within a suite and made of letters, digits or
// underscores, which limits how cases in the tables may be named.
INSTANTIATE_TEST_SUITE_P(Worked, MolarMass, ::testing::ValuesIn(kMolarMassCases),
                         ByCaseName());
INSTANTIATE_TEST_SUITE_P(Worked, Enthalpy, ::testing::ValuesIn(kEnthalpyCases),
                         ByCaseName());
INSTANTIATE_TEST_SUITE_P(Worked, Viscosity, ::testing::ValuesIn(kViscosityCases),
                         ByCaseName());
INSTANTIATE_TEST_SUITE_P(Worked, InverseLoading, ::testing::ValuesIn(kInverseLoadingCases),
                         ByCaseName());

}  // namespace
}  // namespace vk38if::test
