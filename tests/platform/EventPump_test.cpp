/*
 * Checks the limits of the event pump, by count and by time, and that the pointer can be moved.
 */
#include "platform/gui/EventPump.h"

#include "platform/gui/Mouse.h"
#include "platform/loop/Loop.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, APumpStopsAtItsEventCountOrWhenNothingIsLeft) {
  // Runs what is already waiting, so that the counts below belong to this test.
  fw::DoEvents(0);
  int ran = 0;
  for (int i = 0; i < 10; ++i) fw::CallLater(0, [&] { ++ran; });
  fw::PumpResult first = fw::PumpEvents(1, 1e9);
  EXPECT_EQ(first.events, 1);
  EXPECT_FALSE(first.cut);
  EXPECT_GE(ran, 1);
  while (fw::PumpEvents(1000, 1e9).events) {
  }
  EXPECT_EQ(ran, 10);
  EXPECT_EQ(fw::PumpEvents(1000, 1e9).events, 0);  // nothing left: nothing dispatched
}

TEST_F(GuiTest, APumpStopsAtItsTimeLimit) {
  fw::DoEvents(0);
  for (int i = 0; i < 5; ++i) fw::CallLater(0, [] { g_usleep(20000); });
  // Two sleeps of 20,000 microseconds pass the limit of 30,000, so the pump stops with callbacks
  // left over; the closing DoEvents runs those.
  fw::PumpResult r = fw::PumpEvents(50, 30000.0);
  EXPECT_TRUE(r.cut);
  EXPECT_LT(r.events, 5);
  EXPECT_GE(r.microseconds, 30000.0);
  fw::DoEvents(0);
}

TEST_F(GuiTest, ThePointerCanBePutAtAPlace) {
  kc_test::DisplayPointerLock pointerLock;  // no other test program moves the pointer meanwhile
  fw::Mouse::MoveTo(123, 77);
  EXPECT_TRUE(kc_test::RunLoopUntil([] { return fw::Mouse::X() == 123 && fw::Mouse::Y() == 77; }, 10000));
}

}  // namespace
