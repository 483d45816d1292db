// The progress window in a real X display: what its texts keep, when a step paints and
// when it lets events in, and a fresh window after a close.
#include <gtest/gtest.h>

#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "windows/small/progresswindow.h"

namespace {

// Tests the progress window through its own counts of paints and event passes. The fixture
// replaces the tick source with a clock that moves only when a test sets it, so elapsed time is
// exact. The hook captures the fixture, so it has to be dropped before the fixture goes.
class ProgressWindow : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    progresswindow::TicksForTests = [this] { return clock; };
  }
  void TearDown() override {
    if (auto w = progresswindow::IfOpen()) w->Close();
    progresswindow::TicksForTests = nullptr;
    fw::DoEvents(1);
  }
  int64_t clock { 1000 };
};

TEST_F(ProgressWindow, EmptyTextsKeepWhatIsShown) {
  auto w = progresswindow::Instance();
  w->SetMsg("", "");
  EXPECT_EQ(w->paints, 0);
  w->SetMsg("Head", "");
  w->SetMsg("", "Detail");
  EXPECT_EQ(w->headline, "Head");
  EXPECT_EQ(w->detail, "Detail");
  // The headline and the detail cost one paint each, which makes 2; this third call must add none.
  w->SetMsg("Head", "Detail");
  EXPECT_EQ(w->paints, 2) << "the same texts paint nothing";
}

TEST_F(ProgressWindow, StepsPaintWhenTheBarGrowsAndLetEventsInAfter300Ticks) {
  auto w = progresswindow::Instance();
  ASSERT_EQ(w->time, 1000);
  w->SetMaximum(10000);
  // Taken after SetMaximum, so that earlier paints stay out of the difference.
  const int64_t before = w->paints;
  for (int64_t v = 1; v <= 10000; ++v) w->SetProgress(v);
  EXPECT_EQ(w->paints - before, progresswindow::kBarWidth) << "one paint per pixel of bar";
  EXPECT_EQ(w->maximum, 10000) << "a step leaves the end alone";
  EXPECT_EQ(w->passes, 0);
  clock = 1300;
  w->SetProgress(1);
  EXPECT_EQ(w->passes, 0) << "300 ticks exactly is not more than 300";
  // 1301 - 1000 = 301 is past the limit. The pass moves time to 1301, so the step to 3 sees 0
  // ticks elapsed and makes no second pass.
  clock = 1301;
  bool ran = false;
  fw::CallLater(0, [&] { ran = true; });
  w->SetProgress(2);
  EXPECT_EQ(w->passes, 1);
  EXPECT_TRUE(ran) << "the pass ran what was pending";
  EXPECT_EQ(w->time, 1301);
  w->SetProgress(3);
  EXPECT_EQ(w->passes, 1);
}

TEST_F(ProgressWindow, AClosedWindowComesBackEmpty) {
  auto w = progresswindow::Instance();
  w->SetMsg("Head", "Detail");
  w->SetMaximum(1000);
  w->SetProgress(500);
  w->Close();
  fw::DoEvents(1);
  EXPECT_FALSE(progresswindow::IfOpen());
  auto again = progresswindow::Instance();
  // w still holds the closed window, so the new one cannot reuse its address and compare equal by
  // chance.
  EXPECT_NE(again, w);
  EXPECT_EQ(again->headline, "");
  EXPECT_EQ(again->maximum, 100);
  EXPECT_EQ(again->value, 0);
}

}  // namespace
