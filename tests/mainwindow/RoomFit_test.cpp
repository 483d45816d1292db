// The room view's sizing rules without a window: zoom steps, fit factors, least window
// size, the scroll bars' reach and visibility, the skin's thumb and the saved tab lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mainwindow/fit/RoomFit.h"
#include "mainwindow/fit/ScrollMath.h"
#include "mainwindow/tabs/SavedTabLine.h"

namespace {

TEST(RoomFitTest, ZoomStepsRoundToHundredthsSnapToTwoAndStopAtTheLimits) {
  struct Case {
    float from;
    bool larger;
    std::optional<float> to;  // none: the beep
  } cases[] = {
      {1.0f, true, 1.05f},  {1.0f, false, 0.95f}, {2.96f, true, 3.01f}, {3.01f, true, std::nullopt},
      {1.96f, true, 2.0f},  {2.06f, false, 2.01f}, {0.45f, false, 0.4f}, {0.4f, false, std::nullopt},
      {0.42f, false, 0.4f}, {std::numeric_limits<float>::quiet_NaN(), true, std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), false, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = c.larger ? RoomFit::ZoomLarger(c.from) : RoomFit::ZoomSmaller(c.from);
    // The assertion leaves the test on a mismatch, so once got holds a value below, c.to holds one
    // too and can be dereferenced.
    ASSERT_EQ(got.has_value(), c.to.has_value()) << c.from << (c.larger ? " larger" : " smaller");
    if (got) { EXPECT_FLOAT_EQ(*got, *c.to) << c.from << (c.larger ? " larger" : " smaller"); }
  }
}

// The factor is the smaller of the two side ratios: 1000 / 800 is 1.25 and 500 / 600 is 0.8333, so
// the height decides.
TEST(RoomFitTest, TheFitFactorIsCutDownToHundredthsWithinTheZoomLimits) {
  struct Case {
    double aw, ah, pw, ph, fit;
  } cases[] = {
      {1000, 500, 800, 600, 0.83},  // 0.8333 is cut, not rounded
      {350, 1000, 1000, 1000, 0.4},  // 0.35 is raised to the least zoom
      {3500, 3500, 1000, 1000, 3.0},
      {1000, 1000, 1000, 1000, 1.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoomFit::FitFactor(c.aw, c.ah, c.pw, c.ph), c.fit) << c.aw << "x" << c.ah;
}

TEST(RoomFitTest, TheLeastWindowSizeHoldsTheRoomAtTheLeastZoom) {
  auto m = RoomFit::FitMinimums(1000, 800, 1.0, 90, 1280, 1024);
  ASSERT_TRUE(m);
  // The room at the least zoom of 0.4 plus 2 pixels: 1000 * 0.4 + 2 = 402, and 800 * 0.4 + 2 =
  // 322, to which the 90 pixels of other rows are added.
  EXPECT_EQ(m->width, 402);
  EXPECT_EQ(m->height, 322 + 90);
  // At zoom 2 the room at zoom 1 still counts.
  m = RoomFit::FitMinimums(2000, 1600, 2.0, 90, 1280, 1024);
  ASSERT_TRUE(m);
  // The size passed in is the zoomed one, so 2000 is first divided by zoom 2 and gives the same
  // 402 as before.
  EXPECT_EQ(m->width, 402);
  // Limited by the screen, never below 150 x 200.
  m = RoomFit::FitMinimums(4000, 4000, 1.0, 0, 1280, 1024);
  // 4000 * 0.4 + 2 = 1602 exceeds both sides of the screen. The 100 x 100 room below comes to only
  // 42 and is raised to the floor.
  EXPECT_EQ(m->width, 1280);
  EXPECT_EQ(m->height, 1024);
  m = RoomFit::FitMinimums(100, 100, 1.0, 0, 1280, 1024);
  EXPECT_EQ(m->width, 150);
  EXPECT_EQ(m->height, 200);
  EXPECT_FALSE(RoomFit::FitMinimums(0, 0, 1.0, 90, 1280, 1024)) << "no background: minimums left alone";
  EXPECT_FALSE(RoomFit::FitMinimums(1000, 800, 0.0, 90, 1280, 1024));
}

// Whether a bar is needed is judged on the view without bars. A room of 895 x 495 overflows the
// 884 x 484 left beside two bars, but fits 900 x 500, so both bars go. At 1000 wide the horizontal
// bar is needed; it cuts the height to 484, so 495 now overflows, and the vertical bar cuts the
// width to 884. The ranges become 1000 - 884 = 116 and 495 - 484 = 11.
TEST(ScrollMathTest, BarsShowOnlyForTheirOwnOverflow) {
  struct Case {
    const char* what;
    ScrollMath::BarsIn in;
    // In the order hMax, hPage, vMax, vPage, vShow, hShow, containerW, containerH. A range can be
    // negative when bars are allowed: 800 - 884 = -84 for the tall room. With bars hidden by
    // preference it stops at 0 and the page shrinks to the room.
    ScrollMath::BarsOut out;
  } cases[] = {
      {"hidden by preference", {1000, 600, 1200, 800, true, 16, 16, false, false, 600},
       {200, 1000, 200, 600, false, false, 1000, 600}},
      {"hidden by preference, small room", {1000, 600, 800, 500, true, 16, 16, false, false, 600},
       {0, 800, 0, 500, false, false, 1000, 600}},
      {"bars that only cause each other go", {900, 500, 895, 495, false, 16, 16, true, true, 484},
       {0, 895, 0, 495, false, false, 900, 500}},
      {"a real horizontal overflow keeps both", {900, 500, 1000, 495, false, 16, 16, true, true, 484},
       {116, 884, 11, 484, true, true, 884, 484}},
      {"the room exactly fills the view", {900, 500, 900, 500, false, 16, 16, false, false, 500},
       {0, 900, 0, 500, false, false, 900, 500}},
      {"a tall room: only the vertical bar", {900, 500, 800, 700, false, 16, 16, false, false, 500},
       {-84, 884, 200, 500, true, false, 884, 500}},
  };
  for (const Case& c : cases) {
    const ScrollMath::BarsOut o = ScrollMath::Bars(c.in);
    EXPECT_EQ(o.hMax, c.out.hMax) << c.what;
    EXPECT_EQ(o.hPage, c.out.hPage) << c.what;
    EXPECT_EQ(o.vMax, c.out.vMax) << c.what;
    EXPECT_EQ(o.vPage, c.out.vPage) << c.what;
    EXPECT_EQ(o.vShow, c.out.vShow) << c.what;
    EXPECT_EQ(o.hShow, c.out.hShow) << c.what;
    EXPECT_EQ(o.containerW, c.out.containerW) << c.what;
    EXPECT_EQ(o.containerH, c.out.containerH) << c.what;
  }
}

TEST(ScrollMathTest, TheSkinsThumbPagesOnTheTrackAndFollowsADrag) {
  ScrollMath::Range r {0, 1000, 484, 0};
  auto t = ScrollMath::SkinThumb(r, 484);
  ASSERT_TRUE(t);
  // Track times page over range plus page: 484 * 484 / 1484 = 157.85.
  EXPECT_NEAR(t->length, 157.85, 0.01);
  EXPECT_DOUBLE_EQ(t->position, 0);
  // A press on the thumb starts a drag; the drag maps the thumb's place to a value.
  auto press = ScrollMath::SkinPress(r, 10, 484);
  EXPECT_TRUE(press.drag);
  EXPECT_DOUBLE_EQ(press.dragOffset, 10);
  EXPECT_FALSE(press.newValue);
  // The thumb's start is 200 - 10 = 190 on a free travel of 484 - 157.85 = 326.15, so the value is
  // 190 / 326.15 * 1000, rounded to 583.
  EXPECT_EQ(ScrollMath::SkinDrag(r, 200, 10, 484), std::optional<int64_t>(583));
  // Presses after the thumb page; the third lands on the thumb.
  press = ScrollMath::SkinPress(r, 400, 484);
  ASSERT_TRUE(press.newValue);
  EXPECT_EQ(*press.newValue, 484);
  r.value = 484;
  press = ScrollMath::SkinPress(r, 400, 484);
  EXPECT_EQ(*press.newValue, 968);
  r.value = 968;
  // At value 968 the thumb runs from about 315.7 to 473.6, so a press at 400 hits it and starts a
  // drag instead of paging.
  EXPECT_TRUE(ScrollMath::SkinPress(r, 400, 484).drag);
  r.value = 900;
  EXPECT_EQ(*ScrollMath::SkinPress(r, 480, 484).newValue, 1000) << "held at the maximum";
  // The least thumb, a page of 0 counted as 1, and a bar without range.
  EXPECT_DOUBLE_EQ(ScrollMath::SkinThumb({0, 100000, 100, 0}, 500)->length, 28);
  EXPECT_DOUBLE_EQ(ScrollMath::SkinThumb({0, 100, 0, 0}, 500)->length, 28);
  EXPECT_FALSE(ScrollMath::SkinThumb({0, 0, 20, 0}, 500));
  const auto none = ScrollMath::SkinPress({0, 0, 20, 0}, 10, 500);
  EXPECT_FALSE(none.drag);
  EXPECT_FALSE(none.newValue);
  EXPECT_FALSE(ScrollMath::SkinDrag({0, 0, 20, 0}, 100, 0, 500));
}

// Tabs separate the fields and a line break ends the record, so both are dropped from the caption
// on writing. That is why the caption read back differs from the one set.
TEST(SavedTabLineTest, LinesReadBackAsTheyWereWrittenAndBrokenFieldsAreHeld) {
  SavedTabLine::Fields f;
  f.caption = "My\tServer\nPlace";  // a server's name with a tab and a line break
  f.host = "chat.example";
  f.port = 9999;
  f.room = 86;
  f.nick = "Me";
  f.zoom = 1.25f;
  f.scrollX = 0;
  f.scrollY = 40;
  const std::string line = SavedTabLine::Write(f);
  EXPECT_EQ(line, "MyServerPlace\tkeldar://chat.example:9999/86\tMe\t1.25\t0\t40");
  auto back = SavedTabLine::Read(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->caption, "MyServerPlace");
  EXPECT_EQ(back->host, "chat.example");
  EXPECT_EQ(back->port, 9999);
  EXPECT_EQ(back->room, 86);
  EXPECT_EQ(back->nick, "Me");
  EXPECT_FLOAT_EQ(*back->zoom, 1.25f);
  EXPECT_EQ(back->scrollY, 40);

  struct Case {
    const char* line;
    bool kept;
    const char* host;
    int64_t port, room;
    // Empty when the text gives no usable zoom, which keeps it apart from a number outside the
    // limits, held at 3 or 0.4. A missing or zero port reads as 9998 and a missing room as 0.
    std::optional<float> zoom;
  } cases[] = {
      {"Two\tkeldar://h.example:7777/86", true, "h.example", 7777, 86, std::nullopt},
      {"HostOnly\th.example", true, "h.example", 9998, 0, std::nullopt},
      {"PortZero\tkeldar://h.example:0/3", true, "h.example", 9998, 3, std::nullopt},
      {"Zero\th.example\t\t0", true, "h.example", 9998, 0, std::nullopt},
      {"Word\th.example\t\tx", true, "h.example", 9998, 0, std::nullopt},
      {"Huge\th.example\t\t1e40", true, "h.example", 9998, 0, std::nullopt},  // infinity as a single
      {"Big\th.example\t\t7.5", true, "h.example", 9998, 0, 3.0f},
      {"Small\th.example\t\t0.1", true, "h.example", 9998, 0, 0.4f},
      {"NoHost\tkeldar://:9999/1", false, "", 0, 0, std::nullopt},
      {"   ", false, "", 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    auto r = SavedTabLine::Read(c.line);
    ASSERT_EQ(r.has_value(), c.kept) << c.line;
    if (!r) continue;
    EXPECT_EQ(r->host, c.host) << c.line;
    EXPECT_EQ(r->port, c.port) << c.line;
    EXPECT_EQ(r->room, c.room) << c.line;
    EXPECT_EQ(r->nick, "") << c.line;
    ASSERT_EQ(r->zoom.has_value(), c.zoom.has_value()) << c.line;
    if (r->zoom) { EXPECT_FLOAT_EQ(*r->zoom, *c.zoom) << c.line; }
    EXPECT_EQ(r->scrollX, 0);
    EXPECT_EQ(r->scrollY, 0);
  }
}

// Each of the first three calls clears the flag that won the call before, and all three are past
// their deadline, so they show that closed beats in, in beats failed, and failed beats the
// timeout.
TEST(SavedTabLineTest, ADialEndsInTheOrderClosedInFailedGaveUp) {
  EXPECT_EQ(SavedTabLine::DialOutcome(true, true, true, 5000, 0), "tab closed");
  EXPECT_EQ(SavedTabLine::DialOutcome(false, true, true, 5000, 0), "in");
  EXPECT_EQ(SavedTabLine::DialOutcome(false, false, true, 5000, 0), "failed");
  EXPECT_EQ(SavedTabLine::DialOutcome(false, false, false, 1801, 1800), "gave up after 30 s");
  EXPECT_FALSE(SavedTabLine::DialOutcome(false, false, false, 1800, 1800)) << "the deadline itself still waits";
}

}  // namespace
