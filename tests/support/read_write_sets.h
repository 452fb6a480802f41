// read_write_sets.h: what each routine may read and write of its call frame, for a given count.
// This is the routines' documented contract written out as data, independently of the
// library's code, so that the guard-page test and the fuzz target can hold the library to it.
// Everything not listed here must be left alone: no other element of XIN, IIN, IPXIN or
// IPYOUT is read, NOUT only where reads_nout says so, no input is written, and YOUT is written
// only in its first `outputs` elements from YOUT(IPYOUT(1)) on.
#ifndef VK38IF_TESTS_READ_WRITE_SETS_H
#define VK38IF_TESTS_READ_WRITE_SETS_H

#include <cstdint>
#include <string>

#include "host_frame.h"

namespace vk38if::test {

inline constexpr int kMaxRealInputs = 5;

// The elements of one real input that a call may read, as 0-based offsets from its first
// element, XIN(IPXIN(k)). At most four: z(1..4), w(1..4), or P(1,1), P(2,1), P(1,2), P(2,2).
struct InputReads {
  std::int64_t offset[4] = {};
  int count = 0;
  void add(std::int64_t o) { offset[count++] = o; }
};

struct FrameAccess {
  int real_inputs = 0;                  // entries of IPXIN the host supplies: 1, 3 or 5
  bool ever_read[kMaxRealInputs] = {};  // input k is read on some calls: its position matters
  InputReads reads[kMaxRealInputs];     // what this call may read of input k
  int iin_entry = 0;                    // the one entry of IIN read, 0-based: IIN(1) or IIN(2)
  bool reads_nout = false;              // only the inverse-loading routine reads NOUT
  std::int64_t outputs = 0;             // elements written from YOUT(IPYOUT(1)) on
};

// count: NC = IIN(1) for the three single-output routines, NOUT for the inverse loading.
// leading_dim: IIN(2), the leading dimension of P (inverse loading only).
inline FrameAccess frame_access(host::Routine r, std::int64_t count,
                                std::int64_t leading_dim = 2) {
  FrameAccess a;
  if (r == host::Routine::kInverseLoading) {
    a.real_inputs = 5;
    a.ever_read[2] = a.ever_read[3] = true;  // 3: loadings w, 4: parameters P
    a.iin_entry = 1;
    a.reads_nout = true;
    if (count >= 1) {
      a.reads[2].add(0);
      a.reads[2].add(1);
      if (count >= 3) a.reads[2].add(2);
      if (count >= 4) a.reads[2].add(3);
      // Rows 1 and 2 of columns 1 and 2, column by column.
      a.reads[3].add(0);
      a.reads[3].add(1);
      a.reads[3].add(leading_dim);
      a.reads[3].add(leading_dim + 1);
    }
    a.outputs = count < 1 ? 0 : (count < 4 ? count : 4);
    return a;
  }
  // Single-output routines: one output on every call; a count above four is taken as four.
  const std::int64_t n = count < 1 ? 0 : (count < 4 ? count : 4);
  a.outputs = 1;
  a.iin_entry = 0;
  if (r == host::Routine::kMolarMass) {
    a.real_inputs = 1;
    a.ever_read[0] = true;  // z
    for (std::int64_t i = 0; i < n; ++i) a.reads[0].add(i);
    return a;
  }
  a.real_inputs = 3;
  a.ever_read[0] = a.ever_read[2] = true;  // 1: T, 3: z; 2 is never read
  if (n >= 1) a.reads[0].add(0);
  for (std::int64_t i = 0; i < n; ++i) a.reads[2].add(i);
  return a;
}

// The count that decides a call's access set: NOUT for the inverse loading, else IIN(1).
inline std::int64_t deciding_count(host::Routine r, const host::Frame &f) {
  return r == host::Routine::kInverseLoading ? f.nout : f.iin[0];
}

// Name of element `offset` (0-based, may be negative) of real input `k` (0-based):
// "z(5)", "T", "w(3)", "P(3,1)", or "real input 2 element 1" for an input never read.
inline std::string input_element_name(host::Routine r, int k, std::int64_t offset,
                                      std::int64_t leading_dim) {
  auto indexed = [offset](const char *symbol) {
    return std::string(symbol) + "(" + std::to_string(offset + 1) + ")";
  };
  if (r == host::Routine::kMolarMass && k == 0) return indexed("z");
  if (r == host::Routine::kEnthalpy || r == host::Routine::kViscosity) {
    if (k == 0) return offset == 0 ? "T" : "element " + std::to_string(offset + 1) + " of T";
    if (k == 2) return indexed("z");
  }
  if (r == host::Routine::kInverseLoading) {
    if (k == 2) return indexed("w");
    if (k == 3 && leading_dim > 0) {
      // Column by column; floor division so that elements before P(1,1) get row <= 0.
      std::int64_t col = offset / leading_dim;
      if (offset % leading_dim < 0) --col;
      const std::int64_t row = offset - col * leading_dim;
      return "P(" + std::to_string(row + 1) + "," + std::to_string(col + 1) + ")";
    }
  }
  return "element " + std::to_string(offset + 1) + " of real input " + std::to_string(k + 1) +
         " (never read)";
}

}  // namespace vk38if::test

#endif  // VK38IF_TESTS_READ_WRITE_SETS_H
