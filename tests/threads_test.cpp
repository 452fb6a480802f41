// Calls from many threads at once do not interact: 16 threads, each with frames of its own,
// call the four routines in turn 250,000 times apiece, and every result is compared bit for
// bit with the same call made on one thread (itself checked against the worked results).
// Half of the threads run at the Windows x87 control word and half at the extended one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/assertions.h"
#include "support/linked.h"
#include "x87.h"
#include "worked_results.h"

namespace vk38if::test {
namespace {

using namespace vk38if::host;  // the x87 and MXCSR helpers

constexpr int kThreads = 16;
constexpr int kCallsPerThread = 250000;

TEST(Threads, SixteenThreadsGiveTheSingleThreadedBits) {
  const host::Routines routines = linked_routines();
  const std::vector<host::WorkedCall> calls = host::worked_calls();
  std::vector<Frame> single;
  for (const host::WorkedCall &c : calls) {
    Frame f = c.frame;
    call(routines, c.routine, f);
    ASSERT_TRUE(outputs_match(c.expected, f)) << export_name(c.routine) << " " << c.name;
    single.push_back(f);
  }

  std::atomic<int> waiting{kThreads};
  std::vector<std::int64_t> mismatches(kThreads, 0);
  std::vector<std::string> first_mismatch(kThreads);
  auto work = [&](int t) {
    X87ControlWordScope control_word(t % 2 == 0 ? kX87Windows : kX87Extended);
    std::vector<Frame> mine;
    for (const host::WorkedCall &c : calls) mine.push_back(c.frame);
    // Start together, so that the calls overlap.
    waiting.fetch_sub(1);
    while (waiting.load() > 0) std::this_thread::yield();
    for (int i = 0; i < kCallsPerThread; ++i) {
      // Every thread walks all calls, each from its own starting point.
      const std::size_t k =
          (static_cast<std::size_t>(t) * 5 + static_cast<std::size_t>(i)) % calls.size();
      Frame &f = mine[k];
      for (double &y : f.yout) y = kMarker;
      f.istat = kStatusPreset;
      call(routines, calls[k].routine, f);
      const std::string mismatch = host::first_mismatch(single[k].yout, f, single[k].istat);
      if (!mismatch.empty() && mismatches[static_cast<std::size_t>(t)]++ == 0) {
        first_mismatch[static_cast<std::size_t>(t)] = calls[k].name + ": " + mismatch;
      }
    }
  };

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
  for (std::thread &th : threads) th.join();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  std::printf("%d threads x %d calls = %lld calls in %lld ms\n", kThreads, kCallsPerThread,
              static_cast<long long>(kThreads) * kCallsPerThread, static_cast<long long>(ms));

  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0)
        << "thread " << t << ", first: " << first_mismatch[static_cast<std::size_t>(t)];
  }
}

}  // namespace
}  // namespace vk38if::test
