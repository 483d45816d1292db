#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/files/AtomicSave.h"
#include "platform/loop/Loop.h"
#include "tests/core/DiagnosticsTestSupport.h"

namespace {

using kc_test::DiagnosticsTest;

int64_t stallLines() {
  int64_t n = 0;
  for (const std::string& line : Globals::mCrashRing)
    if (line.find("[STALL] stall ") != std::string::npos) ++n;
  return n;
}

double threadCpuMs() { return fw::ThreadCpuMicroseconds() / 1000; }

// The loop held that long: asleep, or busy on the processor for that much of its own time
// (which on a loaded machine takes longer on the wall clock).
void hold(int ms, bool busy) {
  if (!busy) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  const double from = threadCpuMs();
  volatile uint64_t spin = 0;
  while (threadCpuMs() - from < ms) spin = spin + 1;
}

// "stall 352 ms, 3 ms of it on the loop thread's processor: ..." → 3.
int64_t processorMs(const std::string& report) {
  const size_t at = report.find(" ms of it on the loop thread's processor: ");
  const size_t from = report.rfind(", ", at);
  if (at == std::string::npos || from == std::string::npos) return -1;
  return std::stoll(report.substr(from + 2, at - from - 2));
}

TEST_F(DiagnosticsTest, ABlockedLoopIsOneStallNamingTheMarksAroundIt) {
  Globals::StartStallWatch();
  struct Case {
    int blockMs;
    bool busy;
    int64_t stalls;
  } cases[] = {{100, false, 0}, {350, false, 1}, {350, true, 1}};
  for (const Case& c : cases) {
    // A loaded machine can hold the whole process back long enough for a stall of its own;
    // such a stall seldom comes twice in a row, while a fault in the watch comes every time.
    for (int attempt = 0; attempt < 3; ++attempt) {
      SetUp();
      // Start the block right after a tick, so that the short one stays well clear of the limit even on a loaded machine.
      const double tick = Globals::mStallLastTickUs;
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Globals::mStallLastTickUs != tick; }, 20000));
      bool blocked = false;
      fw::CallLater(0, [&] {
        Globals::StallMark("before block");
        hold(c.blockMs, c.busy);
        Globals::StallMark("after block");
        blocked = true;
      });
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return blocked; }, 20000));
      const double after = fw::Microseconds();
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Globals::mStallLastTickUs > after + 250000; }, 20000));
      if (Globals::mStallCount == c.stalls) break;
    }

    EXPECT_EQ(Globals::mStallCount, c.stalls) << c.blockMs;
    EXPECT_EQ(stallLines(), c.stalls) << c.blockMs;
    if (c.stalls == 0) continue;
    EXPECT_GE(Globals::mStallWorstMs, 300);
    std::string report;
    for (const std::string& line : Globals::mCrashRing)
      if (line.find("[STALL]") != std::string::npos) report = line;
    EXPECT_NE(report.find("from \"before block\" to \"after block\""), std::string::npos) << report;
    EXPECT_NE(report.find("2 marks since the last tick"), std::string::npos) << report;
    EXPECT_NE(report.find("\"after block\" "), std::string::npos) << report;
    // How much of it the loop spent on the processor: all of a busy block, little of a sleep.
    const int64_t busyMs = processorMs(report);
    if (c.busy) EXPECT_GE(busyMs, c.blockMs) << report;
    else EXPECT_TRUE(busyMs >= 0 && busyMs < c.blockMs / 2) << report;
    // The stall went to the file at once, written off the loop.
    fw::FinishBackgroundSaves();
    EXPECT_NE(kc_test::ReadWhole(Logs() / "crashring.log").find("[STALL] stall"), std::string::npos);
  }
}

// Waits, off the loop so that no tick comes meanwhile, until the watch's clock reads later
// than `us`.
void waitForClockPast(double us) {
  while (fw::Microseconds() <= us) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

TEST_F(DiagnosticsTest, MarksKeepTheLongestGapAndTheLastEight) {
  Globals::StallMark("first");
  EXPECT_EQ(Globals::mStallGapMaxUs, 0.0);  // nothing before the first mark

  waitForClockPast(Globals::mStallMarkUs + 20000);
  Globals::StallMark("second");
  EXPECT_EQ(Globals::mStallGapFrom, "first");
  EXPECT_EQ(Globals::mStallGapTo, "second");
  EXPECT_GE(Globals::mStallGapMaxUs, 20000);

  // The next gap starts at whichever of the last mark and the last tick came later, also when
  // the two read the same microsecond.
  Globals::StartStallWatch();
  const struct {
    bool markAfterTick;
    const char* from;
  } cases[] = {{false, "(the last on-time tick)"}, {true, "after the tick"}};
  for (const auto& c : cases) {
    const double before = Globals::mStallLastTickUs;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Globals::mStallLastTickUs != before; }, 20000));
    if (c.markAfterTick) Globals::StallMark("after the tick");
    Globals::mStallMarkUs = Globals::mStallLastTickUs;  // the last mark read the tick's microsecond
    waitForClockPast(fw::Microseconds());
    Globals::StallMark("third");
    EXPECT_EQ(Globals::mStallGapFrom, c.from) << c.markAfterTick;
    EXPECT_EQ(Globals::mStallGapTo, "third") << c.markAfterTick;
  }

  const int64_t seq = Globals::mStallMarkSeq;
  for (int i = 0; i < 10; ++i) Globals::StallMark("m" + std::to_string(i));
  EXPECT_EQ(Globals::mStallMarkSeq, seq + 10);
  EXPECT_EQ(Globals::mStallRing[size_t(Globals::mStallRingPos)], "m9");
  EXPECT_EQ(Globals::mStallRing[size_t((Globals::mStallRingPos + 1) % 8)], "m2");
}

}  // namespace
