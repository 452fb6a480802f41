// same_bits LIBRARY_A LIBRARY_B [FRAMES]: calls every routine of two builds of the library on
// the same random frames and compares every output element and ISTAT bit for bit. Inputs mix
// values in each routine's range with NaNs of random payloads, infinities, zeros, negative,
// huge and subnormal values and every count from -1 to 6. A frame whose outputs differ only in
// the payload or sign of a NaN, both results being NaN, is counted apart: where two NaNs meet,
// which one comes out depends on the order of the operands the compiler chose. Any other
// difference fails. Run at both x87 control words a host may have.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "double_bits.h"
#include "host_frame.h"
#include "library_loader.h"
#include "random_stream.h"
#include "x87.h"

namespace {

using namespace vk38if::host;

// The frames' stream, with the inputs drawn from it.
struct Random : RandomStream {
  Random() : RandomStream(0x2545F4914F6CDD1DULL) {}
  // An input: usually in [lo, hi), one time in eight a special value.
  double value(double lo, double hi) {
    const std::uint64_t pick = next();
    if (pick % 8 != 0) return lo + (hi - lo) * unit();
    switch ((pick >> 3) % 8) {
      case 0:
      case 1: {  // a NaN of either sign with a random payload, quiet or signalling
        const std::uint64_t payload = (next() & 0x000FFFFFFFFFFFFFULL) | 1;
        return from_bits(0x7FF0000000000000ULL | payload | ((pick >> 6 & 1) << 63));
      }
      case 2: return (pick >> 6 & 1) ? kInf : -kInf;
      case 3: return (pick >> 6 & 1) ? 0.0 : -0.0;
      case 4: return -hi * unit();
      case 5: return from_bits(next() & 0x000FFFFFFFFFFFFFULL);  // subnormal
      case 6: return 1e300 * unit();
      default: return from_bits(next());  // any bit pattern
    }
  }
};

struct Counts {
  long same = 0;
  long nan_payload_only = 0;
  long other = 0;
};

// Compares the frames after the two calls; prints the first few real differences.
void compare(Routine r, const Frame &a, const Frame &b, Counts *counts) {
  bool nan_only = false;
  bool other = a.istat != b.istat;
  for (std::size_t k = 0; k < a.yout.size(); ++k) {
    if (same_bits(a.yout[k], b.yout[k])) continue;
    if (a.yout[k] != a.yout[k] && b.yout[k] != b.yout[k]) {
      nan_only = true;
    } else {
      other = true;
      if (counts->other < 5) {
        std::printf("%s: YOUT(%zu) differs: %s\n", export_name(r), k + 1,
                    describe_mismatch(a.yout[k], b.yout[k]).c_str());
      }
    }
  }
  if (other) {
    ++counts->other;
  } else if (nan_only) {
    ++counts->nan_payload_only;
  } else {
    ++counts->same;
  }
}

Frame random_frame(Routine r, Random &random) {
  if (r == Routine::kInverseLoading) {
    double w[4];
    double p[4];
    for (double &x : w) x = random.value(0.0, 10.0);
    for (double &x : p) x = random.value(-5.0, 5.0);
    const std::int64_t nout = static_cast<std::int64_t>(random.next() % 8) - 1;
    return loading_frame(nout, 2, w, p);
  }
  double z[6];
  for (double &x : z) x = random.value(0.0, 1.0);
  const std::int64_t count =
      random.next() % 2 ? 4 : static_cast<std::int64_t>(random.next() % 8) - 1;
  return mixture_frame(r, random.value(100.0, 3000.0), count, z);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: same_bits LIBRARY_A LIBRARY_B [FRAMES]\n");
    return 2;
  }
  const long frames = argc > 3 ? std::atol(argv[3]) : 1000000;
  const Library a(argv[1]);
  const Library b(argv[2]);
  for (const Library *library : {&a, &b}) {
    if (!library->loaded() || !library->routines().complete()) {
      std::fprintf(stderr, "same_bits: cannot load %s: %s\n", library->path().c_str(),
                   library->error().c_str());
      return 2;
    }
  }
  const Routines ra = a.routines();
  const Routines rb = b.routines();
  bool failed = false;
  for (const std::uint16_t cw : {kX87Windows, kX87Extended}) {
    X87ControlWordScope scope(cw);
    for (const Routine r : kRoutines) {
      Random random;
      Counts counts;
      for (long k = 0; k < frames; ++k) {
        Frame fa = random_frame(r, random);
        Frame fb = fa;
        call(ra, r, fa);
        call(rb, r, fb);
        compare(r, fa, fb, &counts);
      }
      std::printf("x87 0x%03X %-16s %ld frames: %ld identical, %ld differ in NaN payload only, "
                  "%ld differ otherwise\n",
                  static_cast<unsigned>(cw), export_name(r), frames, counts.same,
                  counts.nan_payload_only, counts.other);
      failed = failed || counts.other != 0;
    }
  }
  std::printf("same_bits: %s\n", failed ? "FAILED: results differ beyond NaN payloads"
                                        : "every result identical but for NaN payloads");
  return failed ? 1 : 0;
}
