// The DLL loaded away from its preferred base, as Windows' address space layout randomisation
// loads it: the preferred range is reserved first, so that the loader must move the image and
// apply its base relocations. Every worked result must then be the same bits as from a load at
// the base the loader chose freely.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "library_loader.h"
#include "support/assertions.h"
#include "worked_results.h"

namespace vk38if::test {
namespace {

using namespace vk38if::host;

// The image's preferred base and size, from the headers of a loaded image.
struct ImageRange {
  std::uintptr_t preferred_base;
  std::size_t size;
};

ImageRange image_range(const Library &library) {
  const auto *base = static_cast<const unsigned char *>(library.native_handle());
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, base, sizeof dos);
  IMAGE_NT_HEADERS64 nt;
  std::memcpy(&nt, base + dos.e_lfanew, sizeof nt);
  return {static_cast<std::uintptr_t>(nt.OptionalHeader.ImageBase),
          nt.OptionalHeader.SizeOfImage};
}

// Every worked result through the loaded routines; the outputs of all calls, in order.
std::vector<std::uint64_t> worked_outputs(const Library &library) {
  std::vector<std::uint64_t> seen;
  const Routines r = library.routines();
  EXPECT_TRUE(r.complete());
  if (!r.complete()) return seen;
  for (WorkedCall c : worked_calls()) {
    call(r, c.routine, c.frame);
    EXPECT_TRUE(outputs_match(c.expected, c.frame)) << export_name(c.routine) << " " << c.name;
    for (double y : c.frame.yout) seen.push_back(bits_of(y));
  }
  return seen;
}

TEST(RelocatedLoad, MovedFromItsPreferredBaseGivesTheSameResults) {
  ImageRange range{};
  std::vector<std::uint64_t> at_chosen_base;
  {
    const Library library(default_library_path());
    ASSERT_TRUE(library.loaded()) << library.path() << ": " << library.error();
    range = image_range(library);
    at_chosen_base = worked_outputs(library);
  }
  ASSERT_NE(range.preferred_base, 0u);

  void *reserved = VirtualAlloc(reinterpret_cast<void *>(range.preferred_base), range.size,
                                MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(reserved), range.preferred_base)
      << "could not reserve the preferred base 0x" << std::hex << range.preferred_base
      << " (error " << std::dec << GetLastError() << ")";
  {
    const Library moved(default_library_path());
    ASSERT_TRUE(moved.loaded()) << "with its preferred base taken, the DLL does not load: "
                                << moved.error();
    const auto base = reinterpret_cast<std::uintptr_t>(moved.native_handle());
    EXPECT_NE(base, range.preferred_base) << "the loader did not move the image";
    EXPECT_EQ(worked_outputs(moved), at_chosen_base);
  }
  VirtualFree(reserved, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace vk38if::test
