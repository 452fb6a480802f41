// frame_fuzzer.cpp: libFuzzer target for the call frame. Each input becomes one call: a routine,
// its count (NC, or NOUT for the inverse loading), the leading dimension of P, an XIN with
// every real input that the routine uses at an in-bounds position (inputs it never uses get any
// position at all), the integer inputs, and a YOUT with room for what is written, at an
// in-bounds position. Before the call, AddressSanitizer poisons every element that the call
// must not touch, so a stray read or write is reported where it happens. After it, every input
// array must hold its bits, YOUT outside the written elements its markers, and ISTAT 1.
#include <fuzzer/FuzzedDataProvider.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_frame.h"
#include "support/linked.h"
#include "support/read_write_sets.h"

namespace {

using namespace vk38if::host;
using vk38if::test::frame_access;
using vk38if::test::FrameAccess;
using vk38if::test::kMaxRealInputs;

template <typename T>
void poison(std::vector<T> &v) {
  ASAN_POISON_MEMORY_REGION(v.data(), v.size() * sizeof(T));
}

// Opens `count` elements from v[first] again.
template <typename T>
void unpoison(std::vector<T> &v, std::int64_t first = 0, std::int64_t count = -1) {
  if (count < 0) count = static_cast<std::int64_t>(v.size()) - first;
  ASAN_UNPOISON_MEMORY_REGION(v.data() + first, static_cast<std::size_t>(count) * sizeof(T));
}

// Every double with its exact bits, NaN payloads included.
bool unchanged(const std::vector<double> &before, const std::vector<double> &after) {
  return std::equal(before.begin(), before.end(), after.begin(), after.end(), same_bits);
}

[[noreturn]] void fail(Routine r, const std::string &what) {
  std::fprintf(stderr, "%s: %s\n", export_name(r), what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto r = static_cast<Routine>(in.ConsumeIntegralInRange<int>(0, 3));
  // Mostly the small counts at which the routines branch; sometimes any 64-bit value.
  const std::int64_t count = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int64_t>(-2, 7)
                                              : in.ConsumeIntegral<std::int64_t>();
  const std::int64_t ld = in.ConsumeIntegralInRange<std::int64_t>(2, 9);
  const FrameAccess access = frame_access(r, count, ld);

  // XIN holds the longest input read, and a little more. A position that the routine uses
  // lies in XIN even where this call reads nothing of it.
  std::int64_t extent[kMaxRealInputs] = {};
  std::int64_t longest = 1;
  for (int k = 0; k < access.real_inputs; ++k) {
    extent[k] = 1;
    for (int j = 0; j < access.reads[k].count; ++j) {
      extent[k] = std::max(extent[k], access.reads[k].offset[j] + 1);
    }
    longest = std::max(longest, extent[k]);
  }
  const std::int64_t xin_length = longest + in.ConsumeIntegralInRange<std::int64_t>(0, 8);
  std::vector<std::int64_t> ipxin(static_cast<std::size_t>(access.real_inputs));
  for (int k = 0; k < access.real_inputs; ++k) {
    ipxin[static_cast<std::size_t>(k)] =
        access.ever_read[k] ? in.ConsumeIntegralInRange<std::int64_t>(1, xin_length - extent[k] + 1)
                            : in.ConsumeIntegral<std::int64_t>();
  }
  std::vector<std::int64_t> iin(3);
  for (std::int64_t &v : iin) v = in.ConsumeIntegral<std::int64_t>();
  iin[static_cast<std::size_t>(access.iin_entry)] = r == Routine::kInverseLoading ? ld : count;
  std::vector<std::int64_t> nout{access.reads_nout ? count : in.ConsumeIntegral<std::int64_t>()};
  const std::int64_t room = std::max<std::int64_t>(access.outputs, 1);
  const std::int64_t yout_length = room + in.ConsumeIntegralInRange<std::int64_t>(0, 4);
  std::vector<std::int64_t> ipyout{
      in.ConsumeIntegralInRange<std::int64_t>(1, yout_length - room + 1)};
  std::vector<std::int64_t> istat{in.ConsumeIntegral<std::int64_t>()};
  std::vector<double> yout(static_cast<std::size_t>(yout_length), kMarker);
  ExtraArgs extra;
  extra.arg8 = reinterpret_cast<const void *>(in.ConsumeIntegral<std::uintptr_t>());
  extra.arg11 = reinterpret_cast<const void *>(in.ConsumeIntegral<std::uintptr_t>());
  std::vector<double> xin(static_cast<std::size_t>(xin_length));
  for (double &x : xin) x = from_bits(in.ConsumeIntegral<std::uint64_t>());

  const std::vector<double> xin_before = xin;
  const std::vector<std::int64_t> iin_before = iin;
  const std::vector<std::int64_t> nout_before = nout;
  const std::vector<std::int64_t> ipxin_before = ipxin;
  const std::vector<std::int64_t> ipyout_before = ipyout;

  poison(xin);
  for (int k = 0; k < access.real_inputs; ++k) {
    for (int j = 0; j < access.reads[k].count; ++j) {
      unpoison(xin, ipxin[static_cast<std::size_t>(k)] - 1 + access.reads[k].offset[j], 1);
    }
  }
  poison(iin);
  unpoison(iin, access.iin_entry, 1);
  if (!access.reads_nout) poison(nout);
  poison(yout);
  unpoison(yout, ipyout[0] - 1, access.outputs);

  call(vk38if::test::linked_routines(), r,
       FrameArgs{xin.data(), iin.data(), yout.data(), nout.data(), ipxin.data(), ipyout.data(),
                 istat.data()},
       extra);

  unpoison(xin);
  unpoison(iin);
  unpoison(nout);
  unpoison(yout);
  if (!unchanged(xin_before, xin)) fail(r, "wrote into XIN");
  if (iin != iin_before) fail(r, "wrote into IIN");
  if (nout != nout_before) fail(r, "wrote into NOUT");
  if (ipxin != ipxin_before) fail(r, "wrote into IPXIN");
  if (ipyout != ipyout_before) fail(r, "wrote into IPYOUT");
  for (std::int64_t k = 0; k < yout_length; ++k) {
    const bool written = k >= ipyout[0] - 1 && k < ipyout[0] - 1 + access.outputs;
    if (!written && !output_matches(kMarker, yout[static_cast<std::size_t>(k)])) {
      fail(r, "wrote YOUT(" + std::to_string(k + 1) + "), which it must leave alone");
    }
  }
  if (istat[0] != 1) fail(r, "left ISTAT at " + std::to_string(istat[0]) + ", not 1");
  return 0;
}
