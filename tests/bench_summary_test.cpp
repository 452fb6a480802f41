// bench_summary_test: the benchmark summary's verdicts (bench/summary.h), from figures given
// outright. A verdict names the relation that holds ("<=" met, ">" MISSED), a ratio is never
// printed equal to the target it misses, an aim is never MISSED, and a thread row is judged on
// its "of floor" column.
#include "summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using vk38if::bench::Summary;

// What print() writes, through a file of the test's own in the working folder (tmpfile() wants
// the root folder on Windows).
std::string printed(const Summary &summary, unsigned physical_cores) {
  const std::string name =
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt";
  std::FILE *file = std::fopen(name.c_str(), "w+");
  if (file == nullptr) return "(cannot open " + name + ")";
  summary.print(file, physical_cores);
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  std::remove(name.c_str());
  return text;
}

bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

TEST(BenchSummary, MetTargetsSayMetAndNothingElse) {
  Summary s;
  s.set_time("frame_floor7/latency", 5.0);
  s.set_time("molar_mass/latency", 9.0);
  s.set_time("peer_molar_mass/latency", 10.0);
  const std::string text = printed(s, 4);
  EXPECT_TRUE(has(text, "1.800 <= 2.00 met")) << text;
  EXPECT_TRUE(has(text, "0.900 <= 1.00 met")) << text;
  EXPECT_TRUE(has(text, "Every target met.")) << text;
  EXPECT_FALSE(has(text, "MISSED")) << text;
}

TEST(BenchSummary, RatioJustAboveItsTargetIsPrintedAboveIt) {
  Summary s;
  s.set_time("frame_floor11/throughput", 3.0);
  s.set_time("inverse_loading/throughput", 5.0002);
  s.set_time("peer_inverse_loading/throughput", 5.0);
  const std::string text = printed(s, 4);
  EXPECT_TRUE(has(text, "1.00004 > 1.00 MISSED")) << text;
  EXPECT_TRUE(has(text, "Missed: inverse loading throughput /peer 1.00004 > 1.00;")) << text;
  EXPECT_FALSE(has(text, "1.000 > 1.000")) << text;
}

TEST(BenchSummary, AnAimNotReachedIsNoMiss) {
  Summary s;
  s.set_time("frame_floor7/latency", 7.5);
  s.set_time("pow_floor/latency", 55.0);
  s.set_time("viscosity/latency", 70.0);
  const std::string text = printed(s, 4);
  EXPECT_TRUE(has(text, "1.120 > 1.05 aim not reached")) << text;
  EXPECT_FALSE(has(text, "MISSED")) << text;
  EXPECT_TRUE(has(text, "Every target met.")) << text;
}

TEST(BenchSummary, ThreadRowsAreJudgedOnTheirScalingOverTheFloors) {
  Summary s;
  // The floor doubles its threads for no more calls: the machine gives half.
  s.set_rate("frame_floor7", 1, 100.0);
  s.set_rate("frame_floor7", 2, 100.0);
  s.set_rate("enthalpy", 1, 100.0);
  s.set_rate("enthalpy", 2, 95.0);   // 0.475 of two threads, 0.95 of the floor's scaling
  s.set_rate("viscosity", 1, 100.0);
  s.set_rate("viscosity", 2, 80.0);  // 0.4, and 0.8 of the floor's
  const std::string text = printed(s, 4);
  EXPECT_TRUE(has(text, "0.475    0.950  >= 0.90 met")) << text;
  EXPECT_TRUE(has(text, "0.400    0.800  < 0.90 MISSED")) << text;
  EXPECT_TRUE(has(text, "Missed: viscosity at 2 threads, of floor 0.800 < 0.90;")) << text;
  EXPECT_FALSE(has(text, "enthalpy at 2 threads")) << text;
}

}  // namespace
