// The library as a host uses it: loaded by file name at run time, the routines resolved by
// name and called through pointers with seven and eleven arguments. Every worked result is
// checked at both x87 control words a host may run under: a DLL inherits its host's, and
// 64-bit Windows runs at 0x27F, where an x87 pow would go wrong in its last bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "library_loader.h"
#include "support/assertions.h"
#include "worked_results.h"
#include "x87.h"

namespace vk38if::test {
namespace {

// The worked-result tables and their frames.
using namespace vk38if::host;

class HostLoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { library_ = new host::Library(host::default_library_path()); }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
  }
  static host::Library *library_;
};
host::Library *HostLoad::library_ = nullptr;

TEST_F(HostLoad, LoadsAndResolvesTheFourNames) {
  ASSERT_TRUE(library_->loaded()) << library_->path() << ": " << library_->error();
  const host::Routines r = library_->routines();
  EXPECT_NE(r.molar_mass, nullptr);
  EXPECT_NE(r.enthalpy, nullptr);
  EXPECT_NE(r.inverse_loading, nullptr);
  EXPECT_NE(r.viscosity, nullptr);
}

#if defined(_WIN32)
TEST_F(HostLoad, OrdinalsOneToFourInAlphabeticalOrder) {
  ASSERT_TRUE(library_->loaded()) << library_->path() << ": " << library_->error();
  const char *names[] = {"VK38IF_PUAVMOLW", "VK38IF_PUGENTHM", "VK38IF_PUGISOW",
                         "VK38IF_PUGVISC"};
  for (unsigned n = 1; n <= 4; ++n) {
    void *by_ordinal = library_->ordinal(n);
    EXPECT_NE(by_ordinal, nullptr) << "ordinal " << n;
    EXPECT_EQ(by_ordinal, library_->symbol(names[n - 1])) << "ordinal " << n;
  }
  EXPECT_EQ(library_->ordinal(5), nullptr) << "nothing beyond the four routines is exported";
}
#endif

// Walks every worked result through the loaded routines, at the given control word; returns
// the outputs of all calls in order, so that runs at two control words can be compared too.
std::vector<std::uint64_t> walk_worked_calls(const host::Routines &r, std::uint16_t cw) {
  X87ControlWordScope scope(cw);
  std::vector<std::uint64_t> seen;
  for (WorkedCall c : worked_calls()) {
    call(r, c.routine, c.frame);
    EXPECT_TRUE(outputs_match(c.expected, c.frame))
        << export_name(c.routine) << " " << c.name << " at x87 control word 0x" << std::hex << cw;
    for (double y : c.frame.yout) seen.push_back(bits_of(y));
  }
  EXPECT_EQ(x87_control_word(), cw) << "a routine changed the x87 control word";
  return seen;
}

TEST_F(HostLoad, WorkedResultsAtBothX87ControlWords) {
  ASSERT_TRUE(library_->loaded()) << library_->path() << ": " << library_->error();
  const host::Routines r = library_->routines();
  ASSERT_TRUE(r.complete());
  const auto at_extended = walk_worked_calls(r, kX87Extended);
  if (kHasX87) {  // else there is one control word, the stand-in's
    const auto at_windows_default = walk_worked_calls(r, kX87Windows);
    EXPECT_EQ(at_windows_default, at_extended);
  }
}

}  // namespace
}  // namespace vk38if::test
