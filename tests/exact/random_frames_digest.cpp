// random_frames_digest: one digest per routine of the bits that the exact library gives on
// frames drawn from a seed named on the command line. Built for two processors from this one
// source and run against each one's library, it must print the same digests: frames that no
// committed file holds, so a last bit that differs anywhere the draws reach shows.
//
//   random_frames_digest --seed HEX [--frames N] [--library FILE]
//
// N viscosity frames (10^6 by default) and N/10 of each other routine. Most inputs lie where a
// host puts them; one in eight temperatures and one in sixteen other reals are any 64-bit
// pattern (NaNs, infinities, subnormals, huge values), and the counts run from -1 to 4.
// Each YOUT element and ISTAT after the call are hashed (FNV-1a over the 8 bytes). A NaN that
// the call computed is hashed as 0x7FF8000000000000, whatever its sign and payload: an invalid
// operation's NaN is 0xFFF8000000000000 on x86-64 and 0x7FF8000000000000 on ARM64, and how a
// payload passes through is the processor's choice, not the library's. The marker of an
// element left alone keeps its own bits.
// wasm/tests/random_frames_digest.mjs draws the same frames in node for the WebAssembly
// package: a change to the draws here is made there too.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host_frame.h"
#include "library_loader.h"
#include "random_stream.h"

namespace {

using namespace vk38if::host;

constexpr std::uint64_t kCanonicalNaN = 0x7FF8000000000000ULL;

class Digest {
 public:
  void add(std::uint64_t word) {
    for (int byte = 0; byte < 8; ++byte) {
      hash_ ^= (word >> (8 * byte)) & 0xFF;
      hash_ *= 0x100000001B3ULL;
    }
  }
  void add_result(double x) {
    const std::uint64_t bits = bits_of(x);
    add(x != x && bits != bits_of(kMarker) ? kCanonicalNaN : bits);
  }
  void add_frame(const Frame &f) {
    for (const double y : f.yout) add_result(y);
    add(static_cast<std::uint64_t>(f.istat));
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

class Draws {
 public:
  explicit Draws(std::uint64_t seed) : random_(seed) {}

  double any() { return from_bits(random_.next()); }

  // T in [100, 3000) K as the committed digest draws it (an exact conversion and scaling), or
  // one time in eight any pattern.
  double temperature() {
    if (random_.next() % 8 == 0) return any();
    const std::uint64_t span = std::uint64_t{2900} << 40;
    return static_cast<double>((std::uint64_t{100} << 40) + random_.next() % span) * 0x1p-40;
  }

  // A value in [0, scale), or one time in sixteen any pattern.
  double real(double scale) {
    if (random_.next() % 16 == 0) return any();
    return random_.unit() * scale;
  }

  // -1 to 4, four most often.
  std::int64_t count() {
    static constexpr std::int64_t kCounts[] = {-1, 0, 1, 2, 3, 4, 4, 4};
    return kCounts[random_.next() % 8];
  }

  std::uint64_t below(std::uint64_t n) { return random_.next() % n; }

 private:
  RandomStream random_;
};

std::uint64_t mixture_digest(const Routines &routines, Routine routine, Draws &draws,
                             long frames) {
  Digest digest;
  for (long k = 0; k < frames; ++k) {
    const std::int64_t count = draws.count();
    const double t = routine == Routine::kMolarMass ? 0.0 : draws.temperature();
    double z[6] = {};
    for (double &zi : z) zi = draws.real(1.0);
    Frame f = mixture_frame(routine, t, count, z);
    call(routines, routine, f);
    digest.add_frame(f);
  }
  return digest.value();
}

std::uint64_t loading_digest(const Routines &routines, Draws &draws, long frames) {
  Digest digest;
  for (long k = 0; k < frames; ++k) {
    // Two statements: the order of the draws must not be the compiler's choice.
    const std::int64_t count = draws.count();
    const std::int64_t nout = count + (draws.below(4) == 0 ? 2 : 0);  // up to 6
    const std::int64_t ld = 2 + static_cast<std::int64_t>(draws.below(3));
    double w[4];
    for (double &wi : w) wi = draws.real(10.0);
    double p[8];
    for (double &pi : p) pi = draws.real(5.0);
    Frame f = loading_frame(nout, ld, w, p);
    call(routines, Routine::kInverseLoading, f);
    digest.add_frame(f);
  }
  return digest.value();
}

const char *processor() {
#if defined(__x86_64__) || defined(_M_X64)
  return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return "aarch64";
#else
  return "other";
#endif
}

int usage() {
  std::fprintf(stderr, "usage: random_frames_digest --seed HEX [--frames N] [--library FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  std::uint64_t seed = 0;
  long frames = 1000000;
  std::string path = default_library_path();
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
      seed = std::strtoull(argv[++i], nullptr, 16);
    } else if (std::strcmp(argv[i], "--frames") == 0 && has_value) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--library") == 0 && has_value) {
      path = argv[++i];
    } else {
      return usage();
    }
  }
  if (seed == 0 || frames < 10) {  // a zero seed draws only zeros
    return usage();
  }
  const Library library(path);
  if (!library.loaded()) {
    std::fprintf(stderr, "random_frames_digest: cannot load %s: %s\n", path.c_str(),
                 library.error().c_str());
    return 1;
  }
  const Routines routines = library.routines();
  if (!routines.complete()) {
    std::fprintf(stderr, "random_frames_digest: %s lacks a routine\n", path.c_str());
    return 1;
  }
  std::printf("processor %s\nlibrary %s\n", processor(), path.c_str());
  // One stream per routine, so that each digest depends on the seed and its own draws alone.
  const struct {
    Routine routine;
    const char *name;
    long frames;
    std::uint64_t stream;
  } rows[] = {{Routine::kViscosity, "viscosity", frames, 1},
              {Routine::kMolarMass, "molar_mass", frames / 10, 2},
              {Routine::kEnthalpy, "enthalpy", frames / 10, 3},
              {Routine::kInverseLoading, "inverse_loading", frames / 10, 4}};
  for (const auto &row : rows) {
    const std::uint64_t stream_seed = seed ^ (row.stream * 0x9E3779B97F4A7C15ULL);
    Draws draws(stream_seed != 0 ? stream_seed : row.stream);
    const std::uint64_t digest = row.routine == Routine::kInverseLoading
                                     ? loading_digest(routines, draws, row.frames)
                                     : mixture_digest(routines, row.routine, draws, row.frames);
    std::printf("digest %s %ld frames %016" PRIx64 "\n", row.name, row.frames, digest);
  }
  return 0;
}
