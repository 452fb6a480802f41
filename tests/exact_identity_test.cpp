// The exact build (VK38IF_POW10=exact) gives one set of bits on every platform: the library,
// loaded as a host loads it, must give the reference model's viscosity digest over a million
// random frames, at both x87 control words. The same committed digest is checked by the Linux
// library and by the Windows DLL under Wine, so the two agree bit for bit with each other and
// with the model's correctly rounded powers. (Every vector row is checked by the vector tests.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host_frame.h"
#include "library_loader.h"
#include "random_stream.h"
#include "x87.h"

namespace vk38if::test {
namespace {

using namespace vk38if::host;

// The frames of tools/exp10/frames_digest.py, which wrote the committed digest: its stream,
// seed and draws.
std::uint64_t frames_digest(const Routines &routines, long frames) {
  RandomStream random(0x9E3779B97F4A7C15ULL);
  std::uint64_t h = 0xCBF29CE484222325ULL;
  const std::uint64_t span = std::uint64_t{2900} << 40;
  for (long k = 0; k < frames; ++k) {
    // Exact conversions and power-of-two scalings only: the same doubles on every compiler.
    const double t =
        static_cast<double>((std::uint64_t{100} << 40) + random.next() % span) * 0x1p-40;
    double z[6] = {};
    for (int i = 0; i < 4; ++i) {
      z[i] = random.unit();
    }
    Frame f = mixture_frame(Routine::kViscosity, t, 4, z);
    call(routines, Routine::kViscosity, f);
    const std::uint64_t b = bits_of(f.yout[0]);
    for (int byte = 0; byte < 8; ++byte) {
      h ^= (b >> (8 * byte)) & 0xFF;
      h *= 0x100000001B3ULL;
    }
  }
  return h;
}

TEST(ExactIdentity, RandomFramesGiveTheModelsDigestAtBothX87ControlWords) {
  std::FILE *file = std::fopen(VK38IF_FRAMES_DIGEST, "r");
  ASSERT_NE(file, nullptr) << "cannot open " << VK38IF_FRAMES_DIGEST;
  char line[256];
  long frames = 0;
  std::uint64_t expected = 0;
  while (std::fgets(line, sizeof line, file)) {
    if (line[0] != '#') {
      char *end = nullptr;
      frames = std::strtol(line, &end, 10);
      expected = std::strtoull(end, nullptr, 16);
    }
  }
  std::fclose(file);
  ASSERT_GT(frames, 0) << VK38IF_FRAMES_DIGEST << " has no digest";

  const Library library(default_library_path());
  ASSERT_TRUE(library.loaded()) << library.path() << ": " << library.error();
  const Routines routines = library.routines();
  ASSERT_TRUE(routines.complete());
  for (const std::uint16_t cw : kX87TestedWords) {  // the one stand-in word without an x87
    X87ControlWordScope scope(cw);
    EXPECT_EQ(frames_digest(routines, frames), expected)
        << frames << " frames at x87 control word 0x" << std::hex << cw;
  }
}

}  // namespace
}  // namespace vk38if::test
