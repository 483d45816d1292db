// The classic chat log window itself: the band it is moved by without a title bar, the keys
// its views hand on, the Emoji button and the layout for the find bar.
#include "ui/chatlog/LogWindow.h"

#include <unistd.h>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"
#include "platform/gui/Canvas.h"
#include "platform/loop/Loop.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/model/UserInfo.h"
#include "room/session/SessionHooks.h"
#include "tests/ui/chatlog/ChatLogTestSupport.h"
#include "ui/ThemedBevelButton.h"

using namespace kc_test;

namespace {

struct OneTab : SessionHooks::Tabs {
  TheRoom* room = nullptr;
  std::vector<TheRoom*> Rooms() override { return {room}; }
  bool IsCurrentRoom(const TheRoom& r) override { return &r == room; }
};

class LogWindowTest : public ChatLogTest {
protected:
  std::shared_ptr<OneTab> tabs = std::make_shared<OneTab>();
  TheRoom room;
  void SetUp() override {
    ChatLogTest::SetUp();
    tabs->room = &room;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>(tabs));
  }
  // Shows the window and finds it on the display, above what earlier tests left there.
  std::optional<kc_test::XObserver::WindowId> ShowOnDisplay(LogWindow& w, kc_test::XObserver& x) {
    w.SetTitle("Classic log on the display");
    w.Show();
    std::optional<kc_test::XObserver::WindowId> id;
    if (!x.Ok() || !fw::RunLoopUntil([&] { return bool(id = x.MappedWindowTitled(getpid(), w.Title())); }, 10000))
      return std::nullopt;
    x.Raise(*id);
    return id;
  }
  void TearDown() override {
    ChatLogTest::TearDown();
    room.Destroy();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
  }
};

TEST_F(LogWindowTest, TheViewsSitUnderTheBandAndTheBandMovesAWindowWithoutTitleBar) {
  struct Case {
    bool noTitleBar, classicMode;
    int64_t gripBottom;
  } cases[] = {{false, false, 28}, {true, false, 32}, {false, true, 0}, {true, true, 4}};
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(room);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gripBottom);
    Pref::chatLogNoTitleBar = c.noTitleBar;
    Pref::chatLogClassicMode = c.classicMode;
    w->Layout();
    EXPECT_EQ(w->GripBottom(), c.gripBottom);
    EXPECT_EQ(w->ViewOf(room, false)->Top(), c.gripBottom);
    EXPECT_EQ(w->btnClearLog->Visible(), !c.classicMode);
    EXPECT_EQ(Globals::LogGripDown(w.get(), c.gripBottom - 1, w->GripBottom()), c.noTitleBar && c.gripBottom > 0);
    Globals::LogGripUp(w.get());
    EXPECT_FALSE(Globals::LogGripDown(w.get(), c.gripBottom, w->GripBottom()));
  }
  Pref::chatLogNoTitleBar = true;
  w->ApplyTitleBar();
  EXPECT_FALSE(w->HasTitleBar());
  Pref::chatLogNoTitleBar = false;
  w->ApplyTitleBar();
  EXPECT_TRUE(w->HasTitleBar());
  // The find bar takes its height from the views.
  Pref::chatLogClassicMode = false;
  w->ShowFind();
  EXPECT_TRUE(w->findField->Visible());
  EXPECT_EQ(w->ViewOf(room, false)->Height(), w->Height() - 28 - 28);
  w->HideFind();
  EXPECT_FALSE(w->findField->Visible());
}

// The find bar opened from the view's context menu lies where the window was designed with
// it, and keeps its distances to the right and bottom edges as the window grows.
TEST_F(LogWindowTest, TheFindBarKeepsItsDesignedPlacesAsTheWindowGrows) {
  struct Place {
    int64_t left, top, width, height;
  };
  struct Case {
    int64_t width, height;
    Place field, count, prev, next, close;
  } cases[] = {
      {280, 269, {4, 243, 118, 22}, {126, 245, 40, 20}, {170, 243, 28, 22}, {202, 243, 28, 22}, {234, 243, 42, 22}},
      {400, 300, {4, 274, 238, 22}, {246, 276, 40, 20}, {290, 274, 28, 22}, {322, 274, 28, 22}, {354, 274, 42, 22}},
  };
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(room);
  auto view = w->ViewOf(room, false);
  auto menu = fw::MenuItem::Create("ChatLogContext");
  ASSERT_TRUE(view->Event_ConstructContextualMenu(*menu, 5, 5));
  std::shared_ptr<fw::MenuItem> find;
  for (int64_t i = 0; i < menu->Count(); ++i)
    if (menu->ItemAt(i)->Caption() == "Find...") find = menu->ItemAt(i);
  ASSERT_TRUE(find);
  view->Event_ContextualMenuAction(*find);
  ASSERT_TRUE(w->findField->Visible());
  ShowAndSettle(*w);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    w->Resize(c.width, c.height);
    // Laid out again once the window has taken its new size.
    ASSERT_TRUE(fw::RunLoopUntil([&] { return w->findField->Width() + 162 == c.width; }, 10000));
    const std::pair<const fw::Control*, Place> controls[] = {{w->findField.get(), c.field},
                                                             {w->findCount.get(), c.count},
                                                             {w->findPrev.get(), c.prev},
                                                             {w->findNext.get(), c.next},
                                                             {w->findClose.get(), c.close}};
    for (const auto& [control, p] : controls) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(control->Left(), p.left);
      EXPECT_EQ(control->Top(), p.top);
      EXPECT_EQ(control->Width(), p.width);
      EXPECT_EQ(control->Height(), p.height);
    }
  }
}

// The find bar's buttons show their captions: "<" and ">" in their 28 pixels, "x" in 42.
TEST_F(LogWindowTest, TheFindBarsButtonsShowTheirCaptions) {
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(room);
  Pref::chatLogClassicMode = false;
  w->ShowFind();
  kc_test::XObserver x;
  auto id = ShowOnDisplay(*w, x);
  ASSERT_TRUE(id);
  for (const fw::PushButton* b : {w->findPrev.get(), w->findNext.get(), w->findClose.get()}) {
    SCOPED_TRACE(b->Caption());
    // The middle of the button, clear of its frame, where the face shades from top to
    // bottom only: a row of more than one colour is the caption's ink.
    const int left = int(b->Left() + 6), top = int(b->Top() + 5), width = int(b->Width() - 12), height = int(b->Height() - 10);
    EXPECT_TRUE(fw::RunLoopUntil([&] {
      const auto image = x.Grab(*id);
      if (!image) return false;
      for (int y = top; y < top + height; ++y)
        if (!image->Uniform(left, y, width, 1)) return true;
      return false;
    }, 10000)) << "no caption drawn";
  }
}

struct TwoTabs : SessionHooks::Tabs {
  std::vector<TheRoom*> rooms;
  TheRoom* current = nullptr;
  std::vector<TheRoom*> Rooms() override { return rooms; }
  bool IsCurrentRoom(const TheRoom& r) override { return &r == current; }
};

// A tab switch shows the front room's view, titled with that room's user once it has one,
// and with nothing selected.
TEST_F(LogWindowTest, ATabSwitchTitlesTheWindowWithTheFrontRoomsUserAndClearsItsSelection) {
  auto two = std::make_shared<TwoTabs>();
  TheRoom second;
  two->rooms = {&room, &second};
  SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>(two));
  Pref::nametext("Pref Name");
  ChatLog::mLogEverOpened() = true;  // the views log while the window is hidden
  auto w = LogWindow::Instance();
  two->current = &room;
  w->CurrentLogAppend(room);
  two->current = &second;
  w->CurrentLogAppend(second);
  auto ann = std::make_shared<UserInfo>();
  ann->name = "Ann";
  room.currentUser = ann;
  struct Case {
    TheRoom* front;
    const char* title;
  } cases[] = {{&room, "Ann"}, {&second, "Pref Name"}, {&room, "Ann"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto view = w->ViewOf(*c.front, false);
    ASSERT_TRUE(view);
    view->logmsg("some words to select", fw::Color::RGB(0, 0, 0), false);
    view->SetSelection(2, 6);
    two->current = c.front;
    w->CurrentLogSet(nullptr);
    EXPECT_EQ(w->Title(), c.title);
    EXPECT_TRUE(view->Visible());
    EXPECT_EQ(view->SelectionLength(), 0);
  }
  room.currentUser = nullptr;
  LogWindow::Discard();
  second.Destroy();
}

// The drawn scroll bar never shows here, whatever the window goes through; its thumb,
// presses, paint and reasons answer as for a bar that would.
TEST_F(LogWindowTest, TheDrawnScrollBarStaysHiddenAndItsMechanicsFollowTheScrollRange) {
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(room);
  kc_test::XObserver x;
  ASSERT_TRUE(ShowOnDisplay(*w, x));
  w->Resize(320, 300);
  w->Event_Activate();
  auto view = w->ViewOf(room, false);
  ChatLogHooks::Current().ConfirmDarkMode = [](const std::string&) { return true; };
  view->ToggleDarkModePublic();
  ASSERT_TRUE(view->IsDark());
  fw::RunLoopUntil([&] { return w->Width() == 320; }, 10000);
  EXPECT_FALSE(w->logScrollSkin->Visible());
  EXPECT_FALSE(w->logSkinTimer.Enabled());
  EXPECT_EQ(w->LogSkinReport(), "Windows only");
  EXPECT_FALSE(w->LogSkinTakeClick(*view, 1, 1));

  // Why the bar is not wanted, test by test.
  EXPECT_EQ(w->LogSkinWhyNot(), "the new log is in use");
  Pref::useNewChatLog = false;
  EXPECT_EQ(w->LogSkinWhyNot(), "");
  EXPECT_TRUE(w->LogSkinWanted());
  view->ApplyDarkMode(false);
  EXPECT_EQ(w->LogSkinWhyNot(), "the log is not dark (255,255,255)");
  EXPECT_FALSE(w->LogSkinWanted());

  struct Thumb {
    int64_t min, max, page, pos;
    double track;
    bool thumb;
    double top, length;
  } thumbs[] = {
      {0, 0, 0, 0, 241, false, 0, 0},    {0, 99, 100, 0, 241, false, 0, 0},   {0, 999, 10, 0, 241, true, 0, 28},
      {0, 999, 10, 990, 241, true, 213, 28}, {0, 999, 10, 999, 241, true, 213, 28}, {0, 999, 10, 500, 20, true, 0, 20},
  };
  for (const auto& t : thumbs) {
    w->mLogSkinMin = t.min, w->mLogSkinMax = t.max, w->mLogSkinPage = t.page, w->mLogSkinPos = t.pos;
    double top = -1, length = -1;
    EXPECT_EQ(w->LogSkinThumb(t.track, top, length), t.thumb) << t.pos << " on " << t.track;
    if (t.thumb) {
      EXPECT_DOUBLE_EQ(top, t.top) << t.pos;
      EXPECT_DOUBLE_EQ(length, t.length) << t.pos;
    }
  }

  // Presses on the 241-pixel canvas: on, above and below the thumb.
  struct Press {
    int64_t pos, y;
    const char* what;
    bool drag;
  } presses[] = {
      {0, 0, "on the thumb (thumb 0-28)", true},
      {0, 29, "below the thumb, page down (thumb 0-28)", false},
      {990, 212, "above the thumb, page up (thumb 213-241)", false},
      {990, 241, "on the thumb (thumb 213-241)", true},
  };
  // At the height it is made with (it follows the window's).
  w->logScrollSkin->SetBounds(w->logScrollSkin->Left(), 28, 16, 241);
  for (const auto& p : presses) {
    w->mLogSkinDrag = false;
    w->mLogSkinPos = p.pos;
    EXPECT_TRUE(w->logScrollSkin->Event_MouseDown(0, p.y));
    EXPECT_EQ(w->mLogSkinLastDownWhat, p.what);
    EXPECT_EQ(w->mLogSkinDrag, p.drag) << p.what;
  }
  w->logScrollSkin->Event_MouseUp(0, 0);
  EXPECT_FALSE(w->mLogSkinDrag);
  EXPECT_TRUE(w->logScrollSkin->Event_MouseWheel(0, 0, 0, -2)) << "the wheel stops at the bar";

  // The paint: the track, the border line and a half-round thumb in the slot's middle.
  auto paint = [&](int width) {
    auto pic = fw::Picture::New(width, 241, 32);
    w->DrawLogSkin(*pic->Graphics());
    return pic;
  };
  auto rgb = [](const std::shared_ptr<fw::Picture>& pic, int px, int py) {
    return pic->RGBSurface()->Pixel(px, py).ToInteger() & 0xFFFFFF;
  };
  w->mLogSkinPos = 0;
  auto bar = paint(16);
  EXPECT_EQ(rgb(bar, 0, 100), 0x30363Du);
  EXPECT_EQ(rgb(bar, 8, 100), 0x0D1117u);
  EXPECT_EQ(rgb(bar, 8, 14), 0x30363Du) << "the thumb";
  EXPECT_EQ(rgb(bar, 2, 14), 0x0D1117u);
  w->mLogSkinHover = true;
  EXPECT_EQ(rgb(paint(16), 8, 14), 0x484F58u) << "under the pointer";
  w->mLogSkinHover = false;
  auto narrow = paint(10);
  EXPECT_EQ(rgb(narrow, 5, 14), 0x30363Du);
  EXPECT_EQ(rgb(narrow, 2, 14), 0x0D1117u) << "4 wide at 3.5";
  w->mLogSkinPage = 0;
  EXPECT_EQ(rgb(paint(16), 8, 14), 0x0D1117u) << "no thumb";

  // Hiding: a line for a shown bar, at most thirty in the window's life.
  std::vector<std::string> lines;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLogCat = [&](int64_t, const std::string& text, fw::Color) {
    if (text.rfind("[LOGSKIN] ", 0) == 0) lines.push_back(text);
  };
  // Let go however the test ends: the hook holds this test's locals.
  struct Unhook {
    ~Unhook() {
      Globals::DebugConsoleLogCat = nullptr;
      Globals::MainDebugEnabled = nullptr;
    }
  } unhook;
  w->mLogSkinHwnd = 5;
  w->HideLogSkin();
  EXPECT_TRUE(lines.empty()) << "a hidden bar says nothing";
  EXPECT_EQ(w->mLogSkinHwnd, 0);
  w->logScrollSkin->SetVisible(true);
  w->HideLogSkin();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[LOGSKIN] the drawn scrollbar hides: the log is not dark (255,255,255)");
  EXPECT_FALSE(w->logScrollSkin->Visible());
  w->mLogSkinSaidHide = 30;
  w->logScrollSkin->SetVisible(true);
  w->HideLogSkin();
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FALSE(w->logScrollSkin->Visible());
}

TEST_F(LogWindowTest, HomeAndEndScrollTheViewArrowsGoToTheRoomAndOtherKeysToTheMainWindow) {
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(room);
  auto view = w->ViewOf(room, false);
  std::vector<std::string> calls;
  bool roomTakes = true;
  LogWindowHooks::Current().KeyToMain = [&](const std::string& k) {
    calls.push_back("main " + k);
    return true;
  };
  LogWindowHooks::Current().ArrowToRoomView = [&](int64_t code, bool press) {
    calls.push_back("room " + std::to_string(code) + (press ? " down" : " up"));
    return roomTakes;
  };
  EXPECT_TRUE(w->chatlog1_KeyDown(*view, "\x01"));
  EXPECT_TRUE(w->chatlog1_KeyDown(*view, "\x04"));
  EXPECT_TRUE(calls.empty()) << "Home and End stay in the log";
  EXPECT_TRUE(w->chatlog1_KeyDown(*view, "\x1E"));
  roomTakes = false;
  EXPECT_TRUE(w->chatlog1_KeyDown(*view, "\x1F"));
  EXPECT_TRUE(w->chatlog1_KeyDown(*view, "a"));
  EXPECT_EQ(calls, (std::vector<std::string>{"room 30 down", "room 31 down", "main \x1F", "main a"}));
  // The Emoji toggle flips the setting and shows it.
  const bool before = Pref::chatLogEmoticons;
  w->btnEmoticons_Action();
  EXPECT_EQ(Pref::chatLogEmoticons, !before);
  EXPECT_EQ(w->btnEmoticons->Value(), !before);
}

TEST_F(LogWindowTest, FindCountsNonOverlappingMatchesAndWrapsBothWays) {
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(room);
  auto view = w->ViewOf(room, false);
  struct Case {
    const char* text;
    const char* search;
    std::vector<int64_t> positions;
  } cases[] = {{"aaaa", "aa", {0, 2}}, {"xAbyabab", "ab", {1, 4, 6}}, {"none", "zz", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    view->SetText(c.text);
    w->findField->SetText(c.search);
    EXPECT_EQ(w->findMatchPositions, c.positions);
    EXPECT_EQ(w->findCount->Text(),
              c.positions.empty() ? std::string("0") : "1/" + std::to_string(c.positions.size()));
  }
  view->SetText("xAbyabab");
  w->findField->SetText("ab");
  EXPECT_EQ(view->SelectedText(), "Ab");
  std::vector<std::string> counts;
  for (int i = 0; i < 3; ++i) {
    w->PerformFind(1);
    counts.push_back(w->findCount->Text());
  }
  w->PerformFind(-1);
  counts.push_back(w->findCount->Text());
  EXPECT_EQ(counts, (std::vector<std::string>{"2/3", "3/3", "1/3", "3/3"}));
  w->findField->SetText("");
  EXPECT_EQ(w->findCount->Text(), "");
  // Reopening searches the last search again; Escape closes the bar.
  w->findField->SetText("ab");
  w->HideFind();
  w->ShowFind();
  EXPECT_EQ(w->findField->Text(), "ab");
  EXPECT_EQ(w->findCount->Text(), "1/3");
  EXPECT_TRUE(w->findField_KeyDown("\x1B"));
  EXPECT_FALSE(w->findBarVisible);
  EXPECT_EQ(view->SelectionLength(), 0);
}

}  // namespace

namespace {
// Typed into the shown window: the pointer over a view gives it the keyboard, and an arrow
// pressed and let go there reaches the room view both ways, the release included.
TEST_F(LogWindowTest, ThePointerOverAViewGivesItTheKeysAndArrowReleasesReachTheRoom) {
  kc_test::DisplayPointerLock pointerLock;
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(room);
  auto view = w->ViewOf(room, false);
  std::vector<std::string> calls;
  LogWindowHooks::Current().ArrowToRoomView = [&](int64_t code, bool press) {
    calls.push_back(std::to_string(code) + (press ? " down" : " up"));
    return true;
  };
  kc_test::XObserver x;
  const auto id = ShowOnDisplay(*w, x);
  ASSERT_TRUE(id);
  ASSERT_TRUE(x.FocusSteadily(*id));
  w->btnClearLog->SetFocus();
  fw::RunLoopUntil([&] { return w->btnClearLog->HasFocus(); }, 5000);
  ASSERT_FALSE(view->HasFocus());
  ASSERT_TRUE(x.MoveTo(*id, 10, 10));
  ASSERT_TRUE(x.MoveTo(*id, 100, 150));
  EXPECT_TRUE(fw::RunLoopUntil([&] { return view->HasFocus(); }, 10000)) << "the pointer entering the view";
  ASSERT_TRUE(x.PressKey("Left"));
  fw::RunLoopUntil([&] { return calls.size() >= 2; }, 10000);
  EXPECT_EQ(calls, (std::vector<std::string>{"28 down", "28 up"}));
}

// A real click on Dark Mode, the real question, the pointer moved off the button while it
// is up, then Escape: the toggle is off and no longer lit.
TEST_F(LogWindowTest, ACancelledDarkModeQuestionLeavesTheToggleOffAndUnlit) {
  kc_test::DisplayPointerLock pointerLock;
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(room);
  kc_test::XObserver x;
  const auto id = ShowOnDisplay(*w, x);
  ASSERT_TRUE(id);
  ASSERT_TRUE(x.MoveTo(*id, 100, 150));
  // The question runs its own loop: a timer there answers it as a person would.
  bool answered = false;
  auto answer = std::make_shared<fw::Timer>();
  answer->SetPeriod(50);
  answer->Action = [&](fw::Timer&) {
    if (answered) return;
    for (auto other : x.WindowsOf(getpid()))
      if (other != *id && x.IsMapped(other)) {
        x.MoveTo(*id, 100, 150);
        fw::RunLoopUntil([&] { return fw::Mouse::Y() == w->Top() + 150; }, 5000);
        x.Focus(other);
        x.PressKey("Escape");
        answered = true;
        return;
      }
  };
  answer->SetRunMode(fw::Timer::Mode::Multiple);
  ASSERT_TRUE(x.Click(*id, int(w->btnDarkMode->Left() + 20), int(w->btnDarkMode->Top() + 10)));
  EXPECT_TRUE(fw::RunLoopUntil([&] { return answered; }, 10000));
  answer->SetRunMode(fw::Timer::Mode::Off);
  fw::RunLoopUntil([&] { return !w->btnDarkMode->Hover(); }, 5000);
  EXPECT_FALSE(w->btnDarkMode->Value());
  EXPECT_FALSE(w->btnDarkMode->Hover()) << "lit as if the pointer were on it";
  EXPECT_FALSE(w->ActiveChatLog()->IsDark());
}
}  // namespace
