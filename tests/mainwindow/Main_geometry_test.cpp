#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XObserver.h"

#include <unistd.h>

#include "platform/gui/Label.h"
#include "platform/gui/Mouse.h"
#include "room/model/UserInfo.h"

namespace kc_test {
namespace {

TEST_F(MainWindowTest, TheChatFieldGrowsWithItsFontAndTheWindowByAsMuch) {
  // The opening applied the default 14: a 26-pixel field, the window 2 pixels taller.
  EXPECT_EQ(w->TextField2()->Height(), 26);
  EXPECT_EQ(w->mAppliedInputDelta, 2);
  const int64_t base = w->Height() - 2;
  struct Step {
    int64_t stored;
    int64_t field, windowGrowth;
    double points;
  };
  const Step steps[] = {
      {20, 32, 8, 20}, {14, 26, 2, 14}, {14, 26, 2, 14}, {5, 26, 2, 14}, {99, 48, 24, 36}, {9, 24, 0, 9}, {40, 48, 24, 36},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.stored);
    Pref::chatInputFontSize = s.stored;
    w->ApplyChatInputSize();
    ASSERT_TRUE(RunLoopUntil([&] { return w->Height() == base + s.windowGrowth; }, 20000));
    EXPECT_EQ(w->TextField2()->Height(), s.field);
    EXPECT_EQ(w->TextField2()->TextSize(), s.points);
    EXPECT_EQ(Pref::chatInputFontSize, s.stored);  // corrected for display only
  }
}

TEST_F(MainWindowTest, TheChatBarNeedsTheFieldAndLabelHeights) {
  struct Case {
    bool compact;
    int64_t label, field, needed;
  };
  const Case cases[] = {{true, 24, 24, 32}, {false, 24, 24, 56}, {false, 0, 300, 56}, {false, 30, 40, 78}};
  for (const Case& c : cases) {
    Pref::chatBarCompact = c.compact;
    w->StaticText2()->SetHeight(c.label);
    w->TextField2()->SetHeight(c.field);
    EXPECT_EQ(w->ChatBoxAreaNeeded(), c.needed);
  }
}

TEST_F(MainWindowTest, TextSizesStepWithinTheirLimits) {
  struct Case {
    int64_t log, bubble, tag, step;
    int64_t wantLog, wantBubble, wantTag;
  };
  const Case cases[] = {
      {30, 20, 20, 1, 30, 21, 21}, {25, 9, 9, -1, 24, 9, 9}, {40, 2, 17, 0, 13, 13, 14}, {9, 9, 9, -5, 9, 9, 9},
  };
  int64_t applied = 0, rebuilt = 0, tagsRedone = 0;
  auto& services = MainWindowServices::Current();
  services.ChatLogApplyFontSize = [&](int64_t size) { applied = size; };
  services.RebuildBubbles = [&](TheRoom&) { ++rebuilt; };
  AddTab();
  // A user standing in the first tab: its name tag is made again at every step.
  auto visitor = std::make_shared<UserInfo>();
  visitor->name = "Visitor";
  visitor->parentroom = w->roomarray[0].get();
  w->roomarray[0]->user.push_back(visitor);
  visitor->CreateNameTag();
  for (const Case& c : cases) {
    const auto tagBefore = visitor->tag;
    Pref::logfontsizemenu = c.log;
    Pref::speechfontsize = c.bubble;
    Pref::nametagfontsize = c.tag;
    w->ChangeGlobalTextSize(c.step);
    EXPECT_EQ(Pref::logfontsizemenu, c.wantLog);
    EXPECT_EQ(Pref::speechfontsize, c.wantBubble);
    EXPECT_EQ(Pref::nametagfontsize, c.wantTag);
    EXPECT_EQ(applied, c.wantLog);
    tagsRedone += visitor->tag && visitor->tag != tagBefore;
  }
  EXPECT_EQ(rebuilt, 2 * 4);  // every tab, every time
  EXPECT_EQ(tagsRedone, 4);
  // A classic chat log already at the size is left alone (its place marks stay).
  std::vector<int64_t> sizes {13, 20};
  std::vector<int64_t> set;
  services.ClassicLogTextSize = [&](TheRoom& room) -> std::optional<int64_t> {
    return sizes[size_t(&room == w->roomarray[0].get() ? 0 : 1)];
  };
  services.SetClassicLogTextSize = [&](TheRoom&, int64_t size) { set.push_back(size); };
  w->ChangeGlobalTextSize(0);
  EXPECT_EQ(set, std::vector<int64_t> {13});
}

TEST_F(MainWindowTest, ThePointerInRoomCoordinatesDividesByTheZoom) {
  kc_test::DisplayPointerLock pointerLock;  // no other test program moves the pointer meanwhile
  struct Case {
    float zoom;
    int64_t expected;
  };
  const Case cases[] = {{2.0f, 50}, {0.75f, 133}, {1.0f, 100}, {0.0f, 100}, {-2.0f, 100}};
  auto bg = w->ChatEnvironment1()->bg;
  bg->SetLeft(0);
  const int64_t x = w->Left() + bg->Left() + 100;
  const int64_t y = w->Top() + w->ChatEnvironment1()->Top() + bg->Top() + 100;
  fw::Mouse::MoveTo(x, y);
  ASSERT_TRUE(RunLoopUntil([&] { return fw::Mouse::X() == x && fw::Mouse::Y() == y; }, 20000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    w->currentroom->zoom = c.zoom;
    EXPECT_EQ(w->BGmouseX(), c.expected);
    EXPECT_EQ(w->BGmouseY(), c.expected);
  }
  w->currentroom.reset();
  EXPECT_THROW(w->BGmouseX(), fw::NilObjectException);
}

// The main window framed by a window manager (openbox, started before the window maps), as
// a person's desktop has it.
class MainWindowManagedTest : public MainWindowTest {
protected:
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    MainWindowTest::SetUp();
  }
  kc_test::WindowManagerRun wm;
};

// The frame's title bar and border lie outside the content area: the pointer over the room
// canvas gives the room point under it, not one offset by the frame.
TEST_F(MainWindowManagedTest, ThePointerInRoomCoordinatesLeavesTheFrameOut) {
  kc_test::DisplayPointerLock pointerLock;
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] {
    for (auto win : x.WindowsOf(getpid()))
      if (x.IsMapped(win) && x.Title(win) == w->Title() && x.AllowedActions(win)) id = win;
    return id.has_value();
  }, 20000)) << "the window manager does not manage the main window";
  int64_t menuBar = 0;  // the X window holds the menu bar above the content
  ASSERT_TRUE(SettledMenuBarHeight(*w, x, *id, menuBar));
  auto view = w->ChatEnvironment1();
  auto bg = view->bg;
  const int px = int(bg->Left() + 100), py = int(menuBar + view->Top() + bg->Top() + 60);
  ASSERT_TRUE(x.MoveTo(*id, px, py));
  int sx = 0, sy = 0;
  ASSERT_TRUE(x.ToScreen(*id, px, py, sx, sy));
  ASSERT_TRUE(RunLoopUntil([&] { return fw::Mouse::X() == sx && fw::Mouse::Y() == sy; }, 20000));
  w->currentroom->zoom = 1.0f;
  EXPECT_EQ(w->BGmouseX(), 100);
  EXPECT_EQ(w->BGmouseY(), 60);
  w->currentroom->zoom = 2.0f;
  EXPECT_EQ(w->BGmouseX(), 50);
  EXPECT_EQ(w->BGmouseY(), 30);
}

TEST_F(MainWindowTest, TheSavedPlaceMovesTheWindowAndWithSnappingKeepsItsSize) {
  // The opening's re-snap may still be due on a busy machine; the size is read after it.
  ASSERT_TRUE(RunLoopUntil([&] { return !w->mLinuxSplashResizeTimer; }, 20000));
  // Its allocation can follow a turn later (the menu bar's height): the size is the one that
  // holds across a pause.
  int64_t width = 0, height = 0;
  ASSERT_TRUE(RunLoopUntil([&] {
    const int64_t wBefore = w->Width(), hBefore = w->Height();
    fw::DoEvents(50);
    width = w->Width(), height = w->Height();
    return width == wBefore && height == hBefore;
  }, 20000));
  const int64_t left = w->Left(), top = w->Top();
  Pref::KelwinXY = {0, 0, 0, 0};  // nothing saved: the window stays
  w->ApplySavedWindowPosition();
  fw::DoEvents(50);
  EXPECT_EQ(w->Left(), left);
  EXPECT_EQ(w->Top(), top);
  w->ViewSnapWindowtoRoomSize()->SetChecked(true);
  Pref::KelwinXY = {100, 80, 700, 900};
  w->ApplySavedWindowPosition();
  ASSERT_TRUE(RunLoopUntil([&] { return w->Left() == 80 && w->Top() == 100; }, 20000));
  EXPECT_EQ(w->Width(), width);
  EXPECT_EQ(w->Height(), height);
  EXPECT_EQ(Pref::KelwinXY, (Pref::Place {100, 80, 700, 900}));
}

TEST_F(MainWindowTest, TheReSnapTimerIsArmedOnceAndNotWhileMaximised) {
  w->mLinuxSplashResizeTimer.reset();
  w->ViewSnapWindowtoRoomSize()->SetChecked(true);
  w->LinuxSplashResizeAgain();
  auto first = w->mLinuxSplashResizeTimer;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Period(), 250);
  w->LinuxSplashResizeAgain();
  EXPECT_EQ(w->mLinuxSplashResizeTimer, first);
  ASSERT_TRUE(RunLoopUntil([&] { return !w->mLinuxSplashResizeTimer; }, 20000));
  EXPECT_GT(w->mSnapAtUs, 0);  // it snapped when it fired
  Pref::Maximized = true;
  w->LinuxSplashResizeAgain();
  EXPECT_FALSE(w->mLinuxSplashResizeTimer);
}

TEST_F(MainWindowTest, ASnapFitsTheRoomsPictureAndKeepsTheSizeWhileThereIsNone) {
  w->currentroom->CurrentBGWidth = 0;  // no picture yet
  w->currentroom->CurrentBGHeight = 0;
  // No resize is asked (each one pumps the loop and counts it). The window's own size is not
  // compared: on a loaded machine a configure of the fixture's showing may still land now.
  const int64_t pumps = w->mTsPumpN;
  const double pumped = w->mTsPumpUs;
  w->SnapWindowSize(true);
  EXPECT_EQ(w->mTsPumpN, pumps) << "the window was resized with no picture to fit";
  EXPECT_EQ(w->mTsPumpUs, pumped);
  w->currentroom->CurrentBGWidth = 512;
  w->currentroom->CurrentBGHeight = 384;
  w->SnapWindowSize(true);
  EXPECT_TRUE(RunLoopUntil([&] { return w->Width() == 522; }, 20000)) << w->Width();
  EXPECT_EQ(w->mSnapWantH - w->ChatBoxAreaNeeded() - w->ToolbarHeight() - w->CustomTabPanelTabs1()->Height(), 384);
}

}  // namespace
}  // namespace kc_test
