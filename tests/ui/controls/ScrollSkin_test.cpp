/*
 * Drives ScrollSkin, a drawn control laid over a native scroll bar, along with its other uses as a
 * frame side and a rule line. Attach copies the bar's place and range into the skin, Sync repeats
 * that when something changed, and presses, drags and the wheel write a new value back to the bar.
 * Most tests call the event methods directly and read the bar, the skin's fields or a painted
 * picture. Because the skin works from its own copy, a test that sets the bar's value calls Sync
 * before it presses.
 */
#include <cmath>

#include "platform/gui/Canvas.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Slider.h"
#include "tests/ui/controls/ControlsTestSupport.h"
#include "ui/controls/CustomControlsInstall.h"
#include "ui/controls/ScrollSkin.h"

namespace {
using kc_test::PixelAt;
using kc_test::Slot;

struct ScrollSkinTest : kc_test::ControlsTest {
  std::shared_ptr<fw::Window> win;
  std::shared_ptr<fw::ScrollBar> bar;
  void SetUp() override {
    ControlsTest::SetUp();
    win = NewWindow(400, 400);
  }
  // A vertical bar at (20, 10) in the window, Minimum 0.
  std::shared_ptr<fw::ScrollBar> Bar(int64_t w, int64_t h, int64_t max, int64_t page, int64_t value) {
    auto b = std::make_shared<fw::ScrollBar>();
    b->SetBounds(20, 10, w, h);
    // The control count goes into the name, so several bars in one window have different names.
    win->AddControl(b, "bar" + std::to_string(win->Controls().size()));
    b->SetMinimum(0);
    b->SetMaximum(max);
    b->SetPageStep(page);
    b->SetValue(value);
    return b;
  }
  std::shared_ptr<ScrollSkin> Skin(fw::ScrollBar& b, bool arrows = false, bool vertical = true) {
    auto s = std::make_shared<ScrollSkin>();
    // Set before Attach, whose first sync already shows the skin and asks for a repaint.
    s->ShowArrows = arrows;
    s->Attach(b, vertical, ScrollSkin::kBar);
    return s;
  }
  // Paints straight into a picture of the skin's size, so pixel checks need no window repaint and
  // use the skin's own coordinates.
  static std::shared_ptr<fw::Picture> Paint(ScrollSkin& s) {
    auto pic = fw::Picture::New(s.Width(), s.Height());
    s.Event_Paint(*pic->Graphics());
    return pic;
  }
};

TEST_F(ScrollSkinTest, AttachCoversTheBarAndCopiesItsRange) {
  bar = Bar(14, 200, 100, 20, 50);
  auto skin = Skin(*bar);
  EXPECT_EQ(skin->TrueWindow(), win.get()) << "embedded in the bar's window";
  EXPECT_EQ(skin->Left(), 20);
  EXPECT_EQ(skin->Top(), 10);
  EXPECT_EQ(skin->Width(), 14);
  EXPECT_EQ(skin->Height(), 200);
  EXPECT_TRUE(skin->Visible()) << "hidden at once, shown by the sync because the bar shows";
  EXPECT_EQ(skin->mMin, 0);
  // The skin's range includes the last page: 100 + 20 - 1 = 119, so the highest position the bar
  // can take is 119 - 20 + 1 = 100.
  EXPECT_EQ(skin->mMax, 119) << "Maximum + page - 1";
  EXPECT_EQ(skin->mPage, 20);
  EXPECT_EQ(skin->mPos, 50);
  EXPECT_EQ(skin->mLength, 200);
  EXPECT_GE(skin->RepaintRequests(), 1);

  // A page of 0 is raised to 1, which keeps the range formula valid: 30 + 1 - 1 = 30.
  auto zeroPage = Bar(14, 100, 30, 0, 0);
  auto s2 = Skin(*zeroPage);
  EXPECT_EQ(s2->mPage, 1);
  EXPECT_EQ(s2->mMax, 30) << "a page of 1 ends the range at Maximum";

  // The skin's width is raised to 1, but mLength stays the bar's real length of 0, so geometry is
  // not worked out on the widened size.
  auto flat = Bar(0, 16, 10, 1, 0);
  auto s3 = Skin(*flat, false, false);
  EXPECT_EQ(s3->Width(), 1) << "a 0-wide bar gives a skin 1 wide";
  EXPECT_EQ(s3->mLength, 0) << "the length is the bar's own";
}

TEST_F(ScrollSkinTest, SyncWritesAndRepaintsOnlyWhatChanged) {
  bar = Bar(14, 200, 100, 20, 50);
  auto skin = Skin(*bar);
  // Counters are taken after Attach, which has already written and repainted; the checks below
  // count from here.
  const int64_t writes = skin->Writes(), repaints = skin->RepaintRequests();
  skin->Sync(false);
  EXPECT_EQ(skin->Writes(), writes);
  EXPECT_EQ(skin->RepaintRequests(), repaints) << "nothing changed, nothing repainted";
  skin->Sync(true);
  EXPECT_EQ(skin->RepaintRequests(), repaints + 1);

  bar->SetValue(60);
  skin->Sync(false);
  EXPECT_EQ(skin->mPos, 60);
  EXPECT_EQ(skin->RepaintRequests(), repaints + 2);

  bar->SetVisible(false);
  skin->Sync(false);
  EXPECT_FALSE(skin->Visible());
  // Both changes are made while the bar is hidden, and the skin must keep position 60 until the
  // bar shows again.
  bar->SetValue(10);
  bar->SetMaximum(200);
  const int64_t hiddenRepaints = skin->RepaintRequests();
  skin->Sync(true);
  EXPECT_EQ(skin->mPos, 60) << "a hidden bar's range is not taken";
  EXPECT_EQ(skin->RepaintRequests(), hiddenRepaints) << "nor repainted, even when forced";

  bar->SetVisible(true);
  // With the old range restored, the return to visible is the only difference left, so the one
  // repaint that follows must come from it.
  bar->SetMaximum(100);
  bar->SetValue(60);  // the values stored before it hid
  skin->Sync(false);
  EXPECT_TRUE(skin->Visible());
  EXPECT_EQ(skin->RepaintRequests(), hiddenRepaints + 1) << "showing again counts as a change";

  bar->SetBounds(30, 40, 14, 150);
  skin->Sync(false);
  EXPECT_EQ(skin->Left(), 30);
  EXPECT_EQ(skin->Top(), 40);
  EXPECT_EQ(skin->Height(), 150);
  EXPECT_EQ(skin->mLength, 150);
}

TEST_F(ScrollSkinTest, FrameSidesCloseTheCornersAndFollowThePage) {
  auto canvas = std::make_shared<fw::Canvas>();
  canvas->SetBounds(10, 20, 100, 50);
  win->AddControl(canvas, "framed");
  // The frame lies one pixel outside the canvas at (10, 20), 100 by 50. Top and bottom are 102
  // wide, from x 9 to 110, and so take the corners; the left and right sides are just 50 high and
  // do not overlap them.
  const struct {
    int64_t side, left, top, width, height;
  } sides[] = {{0, 9, 19, 102, 1}, {1, 9, 70, 102, 1}, {2, 9, 20, 1, 50}, {3, 110, 20, 1, 50}};
  for (const auto& c : sides) {
    auto s = std::make_shared<ScrollSkin>();
    s->AttachFrame(*canvas, c.side);
    EXPECT_EQ(s->mVertical, c.side >= 2);
    EXPECT_EQ(s->Left(), c.left) << c.side;
    EXPECT_EQ(s->Top(), c.top) << c.side;
    EXPECT_EQ(s->Width(), c.width) << c.side;
    EXPECT_EQ(s->Height(), c.height) << c.side;
    EXPECT_TRUE(s->Visible()) << c.side;
    const int64_t repaints = s->RepaintRequests();
    s->Sync(false);
    EXPECT_EQ(s->RepaintRequests(), repaints) << "a frame side asks for no repaint";
    auto pic = Paint(*s);
    EXPECT_EQ(PixelAt(pic, 0, 0), Slot("border"));
  }

  auto panel = std::make_shared<fw::PagePanel>();
  panel->SetBounds(0, 100, 300, 200);
  win->AddControl(panel, "panel");
  panel->AppendPage();
  panel->AppendPage();
  auto onPage1 = std::make_shared<fw::Canvas>();
  onPage1->SetBounds(10, 10, 50, 50);
  // The canvas's position counts from the panel, not the window, so its top side is expected at
  // (9, 9) although the panel starts at y 100.
  win->AddControl(onPage1, "onPage1", -1, panel.get(), 1);
  panel->SetValue(0);
  auto side = std::make_shared<ScrollSkin>();
  side->AttachFrame(*onPage1, 0);
  EXPECT_EQ(side->Parent(), panel.get()) << "embedded into the panel";
  EXPECT_FALSE(side->Visible()) << "the framed control's page is not shown";
  panel->SetValue(1);
  // Changing the page sends the skin nothing by itself here; the sync finds that the framed
  // control is now shown.
  side->Sync(false);
  EXPECT_TRUE(side->Visible());
  EXPECT_EQ(side->Left(), 9);
  EXPECT_EQ(side->Top(), 9);

  // A bar inside a container on that page: the skin lands on the bar, in the panel.
  auto box = std::make_shared<fw::ContainerControl>();
  box->EmbedWithinPanel(*panel, 1, 100, 20, 150, 150);
  auto inner = std::make_shared<fw::ScrollBar>();
  inner->SetBounds(5, 7, 14, 100);
  box->AddControl(inner, "inner");
  auto skin = std::make_shared<ScrollSkin>();
  skin->Attach(*inner, true, ScrollSkin::kBar);
  EXPECT_EQ(skin->Parent(), panel.get());
  // Offsets add up through the container: 100 + 5 = 105 across and 20 + 7 = 27 down, both relative
  // to the panel.
  EXPECT_EQ(skin->Left(), 105);
  EXPECT_EQ(skin->Top(), 27);
}

TEST_F(ScrollSkinTest, FailLogsOnceAndTakesTheSkinOff) {
  bar = Bar(14, 200, 100, 20, 50);
  auto skin = Skin(*bar);
  // A stack of 2,000 two-byte characters: the cut must not split one.
  std::string stack;
  // Each character is the two bytes C3 A9, so a cut by bytes could end in the middle of one and
  // leave invalid UTF-8 in the ring.
  for (int i = 0; i < 2000; ++i) stack += "\xC3\xA9";
  skin->FailWithStack(fw::NilObjectException("gone"), "Sync", {stack});
  auto lines = RingLines("[SCROLLSKIN]");
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  EXPECT_NE(line.find("[SCROLLSKIN] " + bar->Name() + " failed in Sync and was taken off: NilObjectException gone | "),
            std::string::npos)
      << line;
  const std::string tail = line.substr(line.find(" | ") + 3);
  EXPECT_EQ(tail.size(), 3000u) << "1,500 characters of two bytes each";
  EXPECT_FALSE(skin->Visible());
  // Letting go of the target is what makes later events and syncs harmless to the bar, as the
  // wheel and Sync calls below show.
  EXPECT_EQ(skin->mTarget, nullptr);

  skin->Fail(fw::NilObjectException("again"), "Paint");
  EXPECT_EQ(RingLines("[SCROLLSKIN]").size(), 1u) << "a second failure writes nothing";
  const int64_t before = bar->Value();
  skin->Event_MouseWheel(0, 0, 0, 3);
  skin->Sync(true);
  EXPECT_EQ(bar->Value(), before) << "a skin taken off writes nothing";

  // A skin that was never attached has no target either, yet its first failure is written. A null
  // target alone therefore can't be the sign that a skin has already failed.
  auto orphan = std::make_shared<ScrollSkin>();
  orphan->Fail(fw::RuntimeException("x"), "MouseDown");
  ASSERT_EQ(RingLines("[SCROLLSKIN]").size(), 2u);
  // The two spaces are where the name would stand.
  EXPECT_NE(RingLines("[SCROLLSKIN]  failed in MouseDown").size(), 0u) << "no target: an empty name";
}

TEST_F(ScrollSkinTest, AHandlerThatRaisesTakesTheSkinOffAndStillTakesTheEvent) {
  bar = Bar(14, 200, 100, 20, 50);
  auto skin = Skin(*bar);
  auto canvas = std::make_shared<fw::Canvas>();
  win->AddControl(canvas, "notabar");
  skin->mTarget = canvas;  // a scroll-bar skin over a control that is no scroll bar
  // The handler still returns true after the failure, so the wheel event counts as handled and the
  // exception does not leave it.
  EXPECT_TRUE(skin->Event_MouseWheel(0, 0, 0, 1));
  EXPECT_EQ(RingLines("failed in MouseWheel").size(), 1u);
  EXPECT_FALSE(skin->Visible());
}

TEST_F(ScrollSkinTest, TheSkinClockTakesOffASkinThatRaisesAndLogsWhereItFailed) {
  // Installed first, so that Theme makes a real ScrollSkin in AttachScrollSkin and the cast below
  // succeeds.
  InstallCustomControls();
  bar = Bar(14, 200, 100, 20, 50);
  Theme::AttachScrollSkin(bar.get(), true, false);
  ASSERT_EQ(Theme::mSkins.size(), 1u);
  auto skin = std::dynamic_pointer_cast<ScrollSkin>(Theme::mSkins[0].lock());
  ASSERT_TRUE(skin);
  auto canvas = std::make_shared<fw::Canvas>();
  win->AddControl(canvas, "notabar");
  // The swap comes after a good attach, so the failure happens in the tick. The log line then
  // carries the new target's name, notabar.
  skin->mTarget = canvas;  // its Sync now raises
  Theme::SkinClockTick(*Theme::mSkinTimer);
  EXPECT_TRUE(Theme::mSkins.empty()) << "the failed skin leaves the clock's list";
  EXPECT_FALSE(skin->Visible());
  auto lines = RingLines("[SCROLLSKIN] notabar failed in Sync and was taken off: TypeMismatchException ");
  ASSERT_EQ(lines.size(), 1u);
  // The stack text follows the first " | " of the line, and " < " separates its frames, so finding
  // one proves at least two frames were recorded.
  const std::string tail = lines[0].substr(lines[0].find(" | ") + 3);
  EXPECT_NE(tail.find(" < "), std::string::npos) << "the frames of the failure, innermost first: " << tail;
}

TEST_F(ScrollSkinTest, ArrowsAndThumbGeometry) {
  // An arrow is as long as the bar is thick, but at most a third of its length: 14 for a bar of
  // 300, 10 for one of 30. The thumb takes the page's share of the range, 200 * 20 / 120 = 33.3,
  // with a lower bound of 28 that itself gives way to a shorter track.
  const struct {
    int64_t w, h, max, page;
    bool arrows;
    double arrow, thumbLength;  // thumbLength 0: no thumb
  } cases[] = {
      {14, 300, 100, 20, true, 14, 0},   // arrows as thick as the bar
      {14, 30, 100, 20, true, 10, 0},    // a short bar shrinks them to a third
      {14, 200, 100, 20, false, 0, 200.0 * 20 / 120},
      {14, 200, 999, 1, false, 0, 28},   // never shorter than 28 ...
      {14, 20, 999, 1, false, 0, 20},    // ... unless the track is
      {14, 200, 0, 50, false, 0, 0},     // everything visible: no thumb
  };
  for (const auto& c : cases) {
    auto b = Bar(c.w, c.h, c.max, c.page, 0);
    auto s = Skin(*b, c.arrows);
    EXPECT_DOUBLE_EQ(s->ArrowLen(), c.arrow) << c.h;
    // Set to -1 to show that Thumb leaves its outputs alone when it returns false; a caller must
    // check the result before using them.
    double start = -1, length = -1;
    const bool has = s->Thumb(start, length);
    if (c.thumbLength > 0 && !c.arrows) {
      ASSERT_TRUE(has) << c.h << " " << c.max;
      EXPECT_NEAR(length, c.thumbLength, 1e-9);
    } else if (!c.arrows) {
      EXPECT_FALSE(has);
      EXPECT_EQ(start, -1) << "left untouched";
    }
  }
  auto b = Bar(14, 300, 100, 20, 0);
  auto s = Skin(*b, true);
  const struct {
    double t;
    int64_t arrow;
  } at[] = {{0, -1}, {13.9, -1}, {14, 0}, {285.9, 0}, {286, 1}, {299.9, 1}, {300, 0}};
  // Both arrows are half-open ranges, 0 up to 14 and 286 up to 300. Position 14 is already track,
  // and 300 lies outside the bar.
  for (const auto& a : at) EXPECT_EQ(s->ArrowAt(a.t), a.arrow) << a.t;

  auto mid = Bar(14, 200, 100, 20, 50);
  auto m = Skin(*mid);
  double start, length;
  ASSERT_TRUE(m->Thumb(start, length));
  // Position 50 of a range of 120 on a track of 200: 50 / 120 * 200 = 83.33.
  EXPECT_NEAR(start, 83.333333, 1e-5);
  EXPECT_NEAR(length, 33.333333, 1e-5);
}

TEST_F(ScrollSkinTest, PaintShowsTrackEdgeAndThumbInTheStateColours) {
  // If the theme gave both roles one colour, the checks for thumb and track could not tell them
  // apart.
  ASSERT_NE(Slot("border"), Slot("bg_window"));
  auto b = Bar(14, 200, 100, 20, 50);
  auto s = Skin(*b);
  // The thumb runs from y 85.3 to 114.7, x 3.5 to 11.5.
  const struct {
    bool drag, hover;
    // Drag outranks hover: the last row sets both and expects the accent colour.
    const char* thumb;
  } states[] = {{false, false, "border"}, {false, true, "text_secondary"}, {true, true, "accent"}};
  for (const auto& st : states) {
    s->mDrag = st.drag;
    s->mHover = st.hover;
    auto pic = Paint(*s);
    EXPECT_EQ(PixelAt(pic, 7, 100), Slot(st.thumb)) << st.thumb;
    EXPECT_EQ(PixelAt(pic, 2, 100), Slot("bg_window")) << "beside the 8-wide thumb";
    EXPECT_EQ(PixelAt(pic, 13, 100), Slot("bg_window"));
    EXPECT_EQ(PixelAt(pic, 7, 50), Slot("bg_window")) << "the track above the thumb";
    EXPECT_EQ(PixelAt(pic, 0, 50), Slot("border")) << "the edge line";
  }
  s->mDrag = s->mHover = false;

  // The same range drew a thumb at this height on the 14-wide bar, so the bare track here comes
  // from the thickness alone.
  auto thin = Bar(6, 200, 100, 20, 50);
  auto t = Skin(*thin);
  auto pic = Paint(*t);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(PixelAt(pic, x, 100), Slot("bg_window")) << "6 px thick: no thumb at " << x;

  auto line = std::make_shared<ScrollSkin>();
  line->AttachLine(*b);
  EXPECT_FALSE(line->Visible());
  line->SetBounds(0, 0, 20, 10);
  // A scale of 0 acts like 1 and gives a rule of one full pixel. At 2 the rule is half a pixel and
  // mixes with the background, so the check there asks just for a colour other than bg_panel.
  for (double scale : {0.0, 1.0, 2.0}) {
    line->mLineScale = scale;
    auto lp = fw::Picture::New(20, 10);
    line->Event_Paint(*lp->Graphics());
    EXPECT_EQ(PixelAt(lp, 5, 8), Slot("bg_panel")) << "the rule is never thicker than a pixel, scale " << scale;
    EXPECT_EQ(PixelAt(lp, 5, 2), Slot("bg_panel"));
    if (scale <= 1) EXPECT_EQ(PixelAt(lp, 5, 9), Slot("border")) << scale;
    else EXPECT_NE(PixelAt(lp, 5, 9), Slot("bg_panel")) << "a half-pixel rule still marks the bottom row";
  }
}

TEST_F(ScrollSkinTest, PressesDragsAndTheWheelScrollTheBar) {
  auto b = Bar(14, 200, 100, 20, 0);
  auto s = Skin(*b);
  // Thumb 0 .. 33.3: both edge pixels are on it and move nothing.
  for (int64_t y : {int64_t(0), int64_t(33)}) {
    EXPECT_TRUE(s->Event_MouseDown(5, y));
    EXPECT_TRUE(s->mDrag);
    EXPECT_EQ(b->Value(), 0) << y;
    s->Event_MouseUp(5, y);
    EXPECT_FALSE(s->mDrag);
  }
  b->SetValue(100);
  // Hit testing uses the skin's copy of the position. Without this sync the thumb would still
  // count as lying at the top.
  s->Sync(false);
  EXPECT_TRUE(s->Event_MouseDown(5, 200));
  EXPECT_EQ(b->Value(), 100) << "the last pixel of the thumb counts as on it";
  s->Event_MouseUp(5, 200);

  // A track press puts the thumb's middle under the pointer: value 98 centres it at 180.
  b->SetValue(0);
  s->Sync(false);
  EXPECT_TRUE(s->Event_MouseDown(5, 180));
  // The middle of the 33.3-long thumb goes to 180, so it starts at 163.33, and 163.33 / 200 * 120
  // = 98.
  EXPECT_EQ(b->Value(), 98);
  EXPECT_EQ(s->mPos, 98) << "synchronised after the write";
  s->Event_MouseDrag(5, 400);
  EXPECT_EQ(b->Value(), 100) << "clamped at the end";
  s->Event_MouseDrag(5, -50);
  EXPECT_EQ(b->Value(), 0) << "and at the start";
  s->Event_MouseUp(5, 0);

  b->SetLineStep(0);
  const int64_t repaints = s->RepaintRequests();
  EXPECT_TRUE(s->Event_MouseWheel(0, 0, 5, 0));
  EXPECT_EQ(s->RepaintRequests(), repaints) << "a horizontal wheel alone does nothing, not even a sync";
  // A LineStep of 0 would make the wheel do nothing, so it counts as 1 and two notches give 2.
  EXPECT_TRUE(s->Event_MouseWheel(0, 0, 0, 2));
  EXPECT_EQ(b->Value(), 2) << "LineStep 0 steps by 1";
  b->SetLineStep(10);
  // One notch back is 10, which would take the value from 2 to -8; it is held at 0.
  s->WheelBy(-1);
  EXPECT_EQ(b->Value(), 0) << "stops at Minimum";

  // ScrollTo holds its argument within the skin's own range: 500 becomes 119 - 20 + 1 = 100.
  s->mMax = 119;
  s->ScrollTo(500);
  EXPECT_EQ(b->Value(), 100) << "above the range: the last page";
  s->ScrollTo(-5);
  EXPECT_EQ(b->Value(), 0);

  // A page of 50 over a range of 50 leaves nothing to scroll. The press is still reported as
  // taken, without a drag.
  auto none = Bar(14, 200, 0, 50, 0);
  auto n = Skin(*none);
  EXPECT_TRUE(n->Event_MouseDown(5, 100)) << "no thumb: taken, nothing changes";
  EXPECT_FALSE(n->mDrag);
}

// Follows one held press on the fake clock, where the repeat timer's first wait is 400 ms and
// later ones 50. The value should be 49 at the press, 48 at 400 ms, then 47 and 46 at 450 and 500.
TEST_F(ScrollSkinTest, AHeldArrowStepsAtOnceThenAfter400MsThenEvery50) {
  auto b = Bar(14, 300, 100, 20, 50);
  b->SetLineStep(1);
  auto s = Skin(*b, true);
  EXPECT_TRUE(s->Event_MouseDown(5, 5));
  EXPECT_EQ(s->mArrowHeld, -1);
  EXPECT_EQ(b->Value(), 49) << "one step at the press";
  // One millisecond short of the first repeat, to pin the wait to exactly 400 ms.
  clock.Advance(399);
  EXPECT_EQ(b->Value(), 49);
  clock.Advance(1);
  EXPECT_EQ(b->Value(), 48) << "400 ms later";
  clock.Advance(100);
  EXPECT_EQ(b->Value(), 46) << "then every 50 ms";

  s->Event_MouseDrag(5, 150);
  EXPECT_EQ(s->mArrowOver, 0);
  auto pic = Paint(*s);
  clock.Advance(200);
  EXPECT_EQ(b->Value(), 46) << "paused while the pointer is off the arrow";
  // The position along the bar decides whether the pointer is on the arrow; x 100 is far outside
  // the 14-wide bar and still counts.
  s->Event_MouseDrag(100, 8);  // beside the bar, level with the arrow
  clock.Advance(50);
  EXPECT_EQ(b->Value(), 45) << "resumes on the arrow";

  s->Event_MouseUp(5, 8);
  EXPECT_EQ(s->mArrowHeld, 0);
  EXPECT_EQ(s->mArrowOver, -1) << "the arrow under the pointer stays";
  // The timer must stop with the release. If it ran on, the value would keep moving after the
  // button is up, which the second of clock time below would show.
  EXPECT_FALSE(s->mRepeat->Enabled());
  clock.Advance(1000);
  EXPECT_EQ(b->Value(), 45);

  // The end arrow covers 286 up to 300, so 295 is on it. This second press also shows that a
  // released arrow can be held again.
  EXPECT_TRUE(s->Event_MouseDown(5, 295));
  EXPECT_EQ(b->Value(), 46) << "the end arrow steps up, on the same timer";
  s->Event_MouseUp(5, 295);
}

TEST_F(ScrollSkinTest, ArrowGlyphsTakeTheHeldAndHoverColours) {
  ASSERT_NE(Slot("accent"), Slot("text_secondary"));
  auto b = Bar(14, 300, 100, 20, 50);
  auto s = Skin(*b, true);
  // The start arrow's triangle is centred at (7.5, 7); its middle is solidly filled.
  const struct {
    // mArrowHeld and mArrowOver are -1 for the start arrow, 1 for the end arrow and 0 for neither.
    // Accent needs both on this arrow; held with the pointer elsewhere falls back to the resting
    // colour, matching the paused repeat.
    int64_t held, over;
    const char* role;
  } cases[] = {{0, 0, "text_secondary"}, {0, -1, "text_primary"}, {-1, -1, "accent"}, {-1, 0, "text_secondary"}};
  for (const auto& c : cases) {
    s->mArrowHeld = c.held;
    s->mArrowOver = c.over;
    auto pic = Paint(*s);
    EXPECT_EQ(PixelAt(pic, 7, 7), Slot(c.role)) << c.role;
  }
  s->mArrowHeld = s->mArrowOver = 0;
}

TEST_F(ScrollSkinTest, TheInstalledSkinsFollowTheirBarsOnTheSkinClock) {
  InstallCustomControls();
  auto b = Bar(14, 200, 100, 20, 10);
  Theme::AttachScrollSkin(b.get(), true, false);
  ASSERT_EQ(Theme::mSkins.size(), 1u);
  auto skin = std::dynamic_pointer_cast<ScrollSkin>(Theme::mSkins[0].lock());
  ASSERT_TRUE(skin) << "the theme makes the real skin once installed";
  EXPECT_EQ(skin->mPos, 10);
  b->SetValue(70);
  // The tick is called by hand, since setting the bar's value does not reach the skin until the
  // clock syncs it.
  Theme::SkinClockTick(*Theme::mSkinTimer);
  EXPECT_EQ(skin->mPos, 70);
  skin->Event_MouseDown(5, 10);  // a track press near the top
  // At value 70 the thumb starts at 116.7, so y 10 is track. Centring the thumb there would put
  // its start above the bar, and the value goes down to the minimum.
  EXPECT_LT(b->Value(), 70) << "the skin writes back into the native bar";

  auto c = std::make_shared<fw::Canvas>();
  c->SetBounds(100, 100, 40, 40);
  win->AddControl(c, "framedByTheme");
  Theme::AttachFrame(c.get());
  // A frame adds four skins, one for each side, after the bar's own. Index 1 is therefore the
  // first of them, the top side.
  ASSERT_EQ(Theme::mSkins.size(), 5u);
  auto top = std::dynamic_pointer_cast<ScrollSkin>(Theme::mSkins[1].lock());
  EXPECT_EQ(top->Left(), 99);
  c->SetBounds(120, 100, 40, 40);
  // The frame's skins are on the same clock list and follow the moved canvas: 120 - 1 = 119.
  Theme::SkinClockTick(*Theme::mSkinTimer);
  EXPECT_EQ(top->Left(), 119);
}

}  // namespace
