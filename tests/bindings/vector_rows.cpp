// vector_rows.cpp: the library's outputs on every row of the bulk vectors, called from C++
// through vk38if.h, one line per row: the routine, the row's line in its file, the bits of
// every element of YOUT after the call (written or left alone) and ISTAT. VectorRows.cs
// prints the same lines through the C# declarations; the two outputs must be the same bytes.
//   vk38if_vector_rows VECTOR_DIR
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "support/linked.h"
#include "vector_file.h"

int main(int argc, char **argv) {
  using namespace vk38if;
  if (argc != 2) {
    std::fprintf(stderr, "usage: vk38if_vector_rows VECTOR_DIR\n");
    return 2;
  }
  const host::Routines routines = test::linked_routines();
  for (host::Routine r : host::kRoutines) {
    const std::string path = std::string(argv[1]) + "/" + host::vector_file_name(r);
    std::vector<host::VectorRow> rows;
    const std::string error = host::read_vector_file(path, r, &rows);
    if (rows.empty()) {
      std::fprintf(stderr, "vk38if_vector_rows: %s\n", error.c_str());
      return 1;
    }
    for (const host::VectorRow &row : rows) {
      host::Frame frame = host::frame_of(row);
      host::call(routines, r, frame, host::ExtraArgs{nullptr, nullptr, nullptr, nullptr});
      std::printf("%s %" PRId64, host::export_name(r), row.line);
      for (double y : frame.yout) std::printf(" %016" PRIx64, host::bits_of(y));
      std::printf(" %" PRId64 "\n", frame.istat);
    }
    std::printf("%s rows %zu\n", host::export_name(r), rows.size());
  }
  return 0;
}
