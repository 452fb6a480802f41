// bench_summary_test: the benchmark summary's verdicts (bench/summary.h), from figures given
// outright: each verdict once (met, within spread, MISSED, not judged for each of its three
// reasons, an aim, a bare frame floor with no target, a thread row), the ratio never printed
// equal to a target it misses, and the conclusion and the count of misses that go with them.
#include "summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using vk38if::bench::Summary;

// n repetitions of `name`: the fastest at ns, the others `spread` above it, each run lasting
// `seconds` (the clock's tick is 1 us, so 0.05 s is 50,000 ticks).
void stub(Summary &s, const std::string &name, double ns, double spread = 0.0, int n = 8,
          double seconds = 0.05) {
  s.add_time(name, ns, seconds);
  for (int i = 1; i < n; ++i) s.add_time(name, ns * (1.0 + spread), seconds);
}

Summary fresh() {
  Summary s;
  s.set_clock_tick(1e-6);
  return s;
}

struct Printed {
  std::string text;
  int missed;
};

// What print() writes, through a file of the test's own in the working folder (tmpfile() wants
// the root folder on Windows), and the count of misses it returns.
Printed printed(Summary &summary, unsigned physical_cores = 4) {
  const std::string name =
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt";
  std::FILE *file = std::fopen(name.c_str(), "w+");
  if (file == nullptr) return {"(cannot open " + name + ")", -1};
  const int missed = summary.print(file, physical_cores);
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  std::remove(name.c_str());
  return {text, missed};
}

bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

TEST(BenchSummary, MetTargetsSayMetAndTheConclusionSaysNoMiss) {
  Summary s = fresh();
  stub(s, "frame_floor7/latency", 7.0);
  stub(s, "enthalpy_chain/latency", 13.0);
  stub(s, "enthalpy/latency", 18.0);       // 0.900 of frame + chain
  stub(s, "peer_enthalpy/latency", 20.0);  // 0.900 of the peer
  const Printed p = printed(s);
  EXPECT_TRUE(has(p.text, "frame+chain        20.00   0.900 <= 1.00 met")) << p.text;
  EXPECT_TRUE(has(p.text, "20.00   0.900 <= 1.00 met")) << p.text;
  EXPECT_TRUE(has(p.text, "Conclusion: no target missed on this machine: 2 met, 0 within the "
                          "run's spread (too close to tell); every target judged."))
      << p.text;
  EXPECT_FALSE(has(p.text, "MISSED")) << p.text;
  EXPECT_EQ(p.missed, 0);
}

// 1.00004 of the peer, each figure 1 % spread: the true ratio may be 0.990 to 1.010.
TEST(BenchSummary, ARatioItsSpreadsPutOnBothSidesIsWithinSpread) {
  Summary s = fresh();
  stub(s, "frame_floor11/latency", 3.0);
  stub(s, "inverse_loading/latency", 5.0002, 0.01);
  stub(s, "peer_inverse_loading/latency", 5.0, 0.01);
  const Printed p = printed(s);
  EXPECT_TRUE(has(p.text, "1.00004 > 1.00 within spread")) << p.text;
  EXPECT_FALSE(has(p.text, "1.000 > 1.00")) << p.text;
  EXPECT_FALSE(has(p.text, "MISSED")) << p.text;
  EXPECT_TRUE(has(p.text, "0 met, 1 within the run's spread")) << p.text;
  EXPECT_EQ(p.missed, 0);
}

// 1.040 of frame + divisions, spreads 1 %: 1.030 at the least, a narrow miss.
TEST(BenchSummary, AMissBeyondTheSpreadsIsMissedAndCounted) {
  Summary s = fresh();
  stub(s, "frame_floor11/throughput", 3.0, 0.01);
  stub(s, "inverse_loading_divisions/throughput", 5.0, 0.01);
  stub(s, "inverse_loading/throughput", 8.32, 0.01);
  const Printed p = printed(s);
  EXPECT_TRUE(has(p.text, "1.040 > 1.00 MISSED")) << p.text;
  EXPECT_TRUE(has(p.text, "Conclusion: 1 of 1 judged targets MISSED on this machine, whatever "
                          "the run's spread allows: inverse loading throughput /floor 1.040 > "
                          "1.00;"))
      << p.text;
  EXPECT_TRUE(has(p.text, "1 of them by less than 5 %")) << p.text;
  EXPECT_EQ(p.missed, 1);
}

// Each reason for not judging, on a ratio far beyond its target: never MISSED.
TEST(BenchSummary, FiguresTheRunCannotTrustAreNotJudged) {
  struct Case {
    const char *what;
    double spread;
    int repetitions;
    double seconds;
    const char *row;
    const char *kind;
  } cases[] = {
      {"one repetition", 0.0, 1, 0.05, "not judged: 1 repetition", "too few repetitions"},
      {"short runs", 0.0, 8, 500e-6, "not judged: runs of 500 clock ticks",
       "runs too short for the clock"},
      {"a noisy floor", 0.12, 8, 0.05, "not judged: spread 12.00 %", "a spread above 10 %"},
  };
  for (const Case &c : cases) {
    Summary s = fresh();
    stub(s, "frame_floor7/latency", 7.0, c.spread, c.repetitions, c.seconds);
    stub(s, "enthalpy_chain/latency", 13.0);
    stub(s, "enthalpy/latency", 40.0);
    const Printed p = printed(s);
    EXPECT_TRUE(has(p.text, c.row)) << c.what << "\n" << p.text;
    EXPECT_TRUE(has(p.text, std::string("Conclusion: nothing judged (") + c.kind + ")"))
        << c.what << "\n" << p.text;
    EXPECT_FALSE(has(p.text, "MISSED")) << c.what << "\n" << p.text;
    EXPECT_EQ(p.missed, 0) << c.what;
  }
}

TEST(BenchSummary, AnAimNotReachedAndABareFrameFloorAreNoMiss) {
  Summary s = fresh();
  stub(s, "frame_floor7/latency", 7.5);
  stub(s, "pow_floor/latency", 55.0);
  stub(s, "viscosity/latency", 70.0);   // 1.120 of frame + pow: the latency's aim only
  stub(s, "molar_mass/latency", 37.5);  // 5 times the bare frame floor: shown, no target
  const Printed p = printed(s);
  EXPECT_TRUE(has(p.text, "1.120 > 1.05 aim not reached")) << p.text;
  EXPECT_TRUE(has(p.text, "5.000 no target (bare frame)")) << p.text;
  EXPECT_FALSE(has(p.text, "MISSED")) << p.text;
  EXPECT_EQ(p.missed, 0);
}

TEST(BenchSummary, ThreadRowsAreJudgedOnTheirScalingOverTheFloors) {
  Summary s = fresh();
  auto rate = [&s](const char *routine, int threads, double calls_per_second) {
    for (int i = 0; i < 8; ++i) s.add_rate(routine, threads, calls_per_second, 0.05);
  };
  // The floor doubles its threads for no more calls: the machine gives half.
  rate("frame_floor7", 1, 100.0);
  rate("frame_floor7", 2, 100.0);
  rate("enthalpy", 1, 100.0);
  rate("enthalpy", 2, 95.0);   // 0.475 of two threads, 0.95 of the floor's scaling
  rate("viscosity", 1, 100.0);
  rate("viscosity", 2, 80.0);  // 0.4, and 0.8 of the floor's
  const Printed p = printed(s);
  EXPECT_TRUE(has(p.text, "0.475    0.950  >= 0.90 met")) << p.text;
  EXPECT_TRUE(has(p.text, "0.400    0.800  < 0.90 MISSED")) << p.text;
  EXPECT_TRUE(has(p.text, "viscosity at 2 threads, of floor 0.800 < 0.90;")) << p.text;
  EXPECT_FALSE(has(p.text, "enthalpy at 2 threads")) << p.text;
  EXPECT_EQ(p.missed, 1);
}

}  // namespace
