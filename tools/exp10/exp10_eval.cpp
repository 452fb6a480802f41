// exp10_eval: prints the library's exp10 for doubles read from standard input, for the proof
// tool (prove.py) to check against its oracle. Each input line is a double's bits in hex; each
// output line is "x_bits result_bits hi_bits lo_bits e path": hi + lo and e the first path's
// value (the double path for |x| < 307, else the integer path), path d (the double path
// decided), f (the integer path decided), a<levels> (the accurate path, after that many
// precisions) or s (special input). With --search LO HI COUNT SEED it instead evaluates COUNT
// random doubles in [LO, HI) and prints only those that the double or the integer path leaves
// undecided.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "double_bits.h"
#include "exp10.h"
#include "exp10_paths.h"
#include "random_stream.h"

namespace {

namespace p = vk38if::props;
using vk38if::host::bits_of;
using vk38if::host::from_bits;
using vk38if::host::RandomStream;

void print(double x) {
  const double result = p::exp10(x);
  const double ax = x < 0 ? -x : x;
  if (!(x > -330.0 && x < 309.0) || ax < 0x1p-60) {
    std::printf("%016" PRIx64 " %016" PRIx64 " 0 0 0 s\n", bits_of(x), bits_of(result));
    return;
  }
  // The first path tried: the double path for |x| < 307, else the integer one.
  const bool double_range = ax < 307.0;
  const p::detail::PathValue d = double_range ? p::detail::double_path(x) : p::detail::PathValue{};
  const p::detail::PathValue f = p::detail::integer_path(x);
  const p::detail::PathValue &shown = double_range ? d : f;
  int levels = 0;
  char path[8];
  if (double_range && d.decided) {
    std::snprintf(path, sizeof path, "d");
  } else if (f.decided) {
    std::snprintf(path, sizeof path, "f");
  } else {
    p::detail::accurate_path(x, &levels);
    std::snprintf(path, sizeof path, "a%d", levels);
  }
  std::printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %d %s\n", bits_of(x),
              bits_of(result), bits_of(shown.hi), bits_of(shown.lo), shown.e, path);
}

int search(double lo, double hi, long long count, std::uint64_t seed) {
  RandomStream random(seed | 1);
  for (long long i = 0; i < count; ++i) {
    const double u = random.unit();
    const double x = lo + (hi - lo) * u;
    const double ax = x < 0 ? -x : x;
    const bool double_undecided = ax < 307.0 && !p::detail::double_path(x).decided;
    if (double_undecided || !p::detail::integer_path(x).decided) {
      print(x);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 6 && std::strcmp(argv[1], "--search") == 0) {
    return search(std::atof(argv[2]), std::atof(argv[3]), std::atoll(argv[4]),
                  std::strtoull(argv[5], nullptr, 0));
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: exp10_eval < bits.txt | exp10_eval --search LO HI COUNT SEED\n");
    return 2;
  }
  char line[64];
  while (std::fgets(line, sizeof line, stdin)) {
    print(from_bits(std::strtoull(line, nullptr, 16)));
  }
  return 0;
}
