// worked_results_json: prints the worked results (tools/host/worked_results.h) as JSON, every
// double as the 16 hex digits of its bits, for the JavaScript tests of the package. It calls
// nothing of the library: the values are the header's.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "double_bits.h"
#include "worked_results.h"

namespace {

using namespace vk38if::host;

void print_bits(const double *values, int count) {
  std::printf("[");
  for (int k = 0; k < count; ++k) {
    std::printf("%s\"%016" PRIx64 "\"", k ? ", " : "", bits_of(values[k]));
  }
  std::printf("]");
}

template <size_t N>
void print_mixtures(const char *routine, const MixtureCase (&table)[N], bool *first) {
  for (const MixtureCase &c : table) {
    std::printf("%s\n  {\"routine\": \"%s\", \"name\": \"%s\", \"t\": \"%016" PRIx64
                "\", \"nc\": %" PRId64 ", \"z\": ",
                *first ? "" : ",", routine, c.name, bits_of(c.t), c.nc);
    print_bits(c.z, 6);
    std::printf(", \"expected\": \"%016" PRIx64 "\"}", bits_of(c.expected));
    *first = false;
  }
}

}  // namespace

int main() {
  bool first = true;
  std::printf("{\"mixtures\": [");
  print_mixtures("molarMass", kMolarMassCases, &first);
  print_mixtures("enthalpy", kEnthalpyCases, &first);
  print_mixtures("viscosity", kViscosityCases, &first);
  std::printf("\n],\n\"loadings\": [");
  first = true;
  for (const LoadingCase &c : kInverseLoadingCases) {
    std::printf("%s\n  {\"name\": \"%s\", \"nout\": %" PRId64 ", \"ld\": %" PRId64 ", \"w\": ",
                first ? "" : ",", c.name, c.nout, c.ld);
    print_bits(c.w, 4);
    std::printf(", \"p\": ");
    print_bits(c.p, 6);
    std::printf(", \"written\": %d, \"y\": ", c.written);
    print_bits(c.y, 4);
    std::printf("}");
    first = false;
  }
  std::printf("\n]}\n");
  return 0;
}
