/*
 * Checks the main window against literal expectations: its geometry as constructed, how the
 * controls follow a resize, what the opening adds, and how the status line stores its text. Some
 * tests build a Main of their own, through Unopened or the AnchorsOnly subclass, so that they see
 * it before the opening or without its resize handling. The others use the fixture's w, which has
 * already been opened and has one tab when the test body starts. Whatever depends on the X server
 * is awaited with RunLoopUntil, because a size or a mapping arrives through the event loop and not
 * at the call.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Slider.h"
#include "net/HTTPFileManager.h"
#include "room/model/KeyHolder.h"

#include <unistd.h>

namespace kc_test {
namespace {

// One expected row; name is the key for ControlByName, and the other fields are compared exactly
// with a window of 900 by 624.
struct ControlCase {
  const char* name;
  int64_t left, top, width, height;
  bool visible;
  int64_t tab;
};
// The visible bands stack without gaps: toolbar 0 to 42, strip 42 to 62, room view 62 to 568. The
// scroll bars are hidden and also lie outside the window, vBar at left 912 of 900 and hBar at top
// 651 of 624. Tab indexes must stay distinct.
const ControlCase kControls[] = {
    {"CustomTabPanelTabs1", 0, 42, 900, 20, true, 2},
    {"MainToolbar1", 0, 0, 900, 42, true, 1},
    {"ChatEnvironment1", 0, 62, 900, 506, true, 3},
    {"vBar", 912, 62, 16, 506, false, 6},
    {"hBar", 0, 651, 900, 16, false, 5},
    {"vBarSkin", 912, 62, 16, 506, false, 16},
    {"hBarSkin", 0, 651, 900, 16, false, 17},
    {"population", 10, 570, 106, 24, true, 4},
    {"StaticText2", 116, 570, 668, 24, true, 7},
    {"btnMultiWhisper", 788, 572, 75, 20, false, 11},
    {"btnEmojiPicker", 866, 594, 26, 24, true, 12},
    {"btnTranslate", 838, 594, 26, 24, true, 13},
    {"btnGroupPM", 810, 594, 26, 24, true, 14},
    {"btnWhisperPill", 10, 595, 90, 22, false, 15},
    {"TextField2", 10, 594, 880, 24, true, 0},
};

// A window as the layout makes it, before the opening moves anything.
std::shared_ptr<class Main> Unopened() { return std::make_shared<class Main>(); }

// The window with its own resize and activation handling taken out: anchors alone.
struct AnchorsOnly : public Main {
  // With override the build fails if a handler in Main changes its signature; without it these
  // would quietly stop replacing anything, and the test would measure handlers and anchors
  // together.
  void Event_Resizing() override {}
  void Event_Resized() override {}
  void Event_Activate() override {}
};

TEST_F(MainWindowTest, ANewWindowHasItsAttributesAndEveryControlAtItsPlace) {
  auto fresh = Unopened();
  EXPECT_EQ(fresh->Width(), 900);
  EXPECT_EQ(fresh->Height(), 624);
  EXPECT_EQ(fresh->Title(), "KeldarChat v5");
  EXPECT_EQ(fresh->MaximumWidth(), 32000);
  EXPECT_TRUE(fresh->roomarray.empty());
  EXPECT_FALSE(fresh->currentroom);
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.name);
    auto control = fresh->ControlByName(c.name);
    // A missing control ends the whole test here, because the lines below dereference the pointer.
    ASSERT_TRUE(control);
    EXPECT_EQ(control->Left(), c.left);
    EXPECT_EQ(control->Top(), c.top);
    EXPECT_EQ(control->Width(), c.width);
    EXPECT_EQ(control->Height(), c.height);
    EXPECT_EQ(control->Visible(), c.visible);
    EXPECT_EQ(control->TabIndex(), c.tab);
    // Every control has a tab index, but just the text field is a tab stop. The std::string makes
    // this a comparison of text; two char pointers would compare addresses.
    EXPECT_EQ(control->TabStop(), std::string(c.name) == "TextField2");
  }
  // The two members that are no controls.
  ASSERT_TRUE(fresh->keyholding());
  EXPECT_EQ(fresh->keyholding()->Period(), 225);
  EXPECT_EQ(fresh->keyholding()->RunMode(), fw::Timer::Mode::Multiple);
  ASSERT_TRUE(fresh->FileDownloader());
  EXPECT_EQ(fresh->FileDownloader()->maxSockets, 4);
  // The accessors find the same objects each time and never make one.
  EXPECT_EQ(fresh->TextField2(), fresh->TextField2());
  EXPECT_EQ(fresh->ChatEnvironment1(), fresh->ControlByName("ChatEnvironment1"));
  // The same words belong to two controls: they are the caption of btnMultiWhisper and the help
  // tag of btnGroupPM.
  EXPECT_EQ(fresh->btnMultiWhisper()->Caption(), "Group PM");
  EXPECT_EQ(fresh->btnTranslate()->HelpTag(), "Translate outgoing message");
  EXPECT_EQ(fresh->btnGroupPM()->HelpTag(), "Group PM");
  EXPECT_EQ(fresh->StaticText2()->Text(), "");
  EXPECT_EQ(fresh->TextField2()->Text(), "");
  EXPECT_EQ(fresh->TextField2()->TextSize(), 14);
  // The field has no frame of its own: the window draws its one-pixel outline.
  EXPECT_FALSE(fresh->TextField2()->HasBorder());
  // The strip took its index 0 with no tab: a repaint and nothing else.
  EXPECT_EQ(fresh->CustomTabPanelTabs1()->value(), -1);
  EXPECT_GE(fresh->CustomTabPanelTabs1()->repaints(), 1);
}

TEST_F(MainWindowTest, EveryMenuAccessorFindsItsItem) {
  auto fresh = Unopened();
  fresh->SetMenuBar(MainMenuBar::Build());
  auto count = [&] {
    int found = 0;
// Each row of the .def file becomes one call of one accessor, so a new row is counted by itself,
// but the totals 161 and 21 below must then be changed by hand.
#define X(name, parent, kind, caption) \
  if (fresh->name()) ++found;
#include "mainwindow/menus/MainMenuItems.def"
#undef X
    return found;
  };
  EXPECT_EQ(count(), 161);  // the bar is built with the Operator menu's placeholder
  MainMenuBar::RemoveOperatorMenu(*fresh->MenuBar());
  EXPECT_EQ(count(), 161 - 21);  // the Operator menu comes with operator rights
  MainMenuBar::InsertOperatorMenu(*fresh->MenuBar());
  EXPECT_EQ(count(), 161);
  // The menu put back must land directly before UntitledMenu0, not at the end of the bar.
  EXPECT_EQ(fresh->oper()->Index() + 1, fresh->UntitledMenu0()->Index());
  EXPECT_EQ(fresh->OptionsPreferences()->ItemKind(), fw::MenuItem::Kind::Preferences);
  EXPECT_EQ(fresh->FileQuit()->ItemKind(), fw::MenuItem::Kind::Quit);
  ASSERT_TRUE(fresh->HistoryItem(0));
  // The argument and Index() are different counts: argument 0 gives the item whose Index() is 4.
  EXPECT_EQ(fresh->HistoryItem(0)->Index(), 4);
  EXPECT_EQ(fresh->Soundvolume(10)->Caption(), "10");
  EXPECT_FALSE(fresh->HistoryItem(1));
}

TEST_F(MainWindowTest, AnchorsAloneStretchAndMoveTheControls) {
  Pref::chatInputFontSize = 12;  // the opening leaves the height alone
  Pref::chatBarCompact = false;
  auto fresh = std::make_shared<AnchorsOnly>();
  fresh->ChatEnvironment1()->owner = nullptr;  // the room view lays nothing out: anchors alone
  ShowAndSettle(*fresh);
  // Showing the window must leave the width at 880, so that the 980 awaited below can come from
  // the resize alone.
  ASSERT_EQ(fresh->TextField2()->Width(), 880);
  fresh->Resize(1000, 700);
  ASSERT_TRUE(RunLoopUntil([&] { return fresh->TextField2()->Width() == 980; }, 20000));
  struct Expect {
    const char* name;
    int64_t left, top, width, height;
  };
  // The window grows by 100 in width and 76 in height. Controls tied to both sides widen, as
  // TextField2 from 880 to 980; vBar moves from 912 to 1012 and grows from 506 to 582; population
  // and btnEmojiPicker stay as they were.
  const Expect rows[] = {
      {"MainToolbar1", 0, 0, 1000, 42},      {"CustomTabPanelTabs1", 0, 42, 1000, 20},
      {"ChatEnvironment1", 0, 62, 900, 506}, {"TextField2", 10, 594, 980, 24},
      {"StaticText2", 116, 570, 768, 24},    {"population", 10, 570, 106, 24},
      {"btnEmojiPicker", 866, 594, 26, 24},  {"vBar", 1012, 62, 16, 582},
      {"vBarSkin", 1012, 62, 16, 582},       {"hBar", 0, 651, 1000, 16},
      {"hBarSkin", 0, 651, 1000, 16},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.name);
    auto c = fresh->ControlByName(e.name);
    EXPECT_EQ(c->Left(), e.left);
    EXPECT_EQ(c->Top(), e.top);
    EXPECT_EQ(c->Width(), e.width);
    EXPECT_EQ(c->Height(), e.height);
  }
  fresh->forgetting = true;
  fresh->Close();
}

TEST_F(MainWindowTest, OpeningMakesTheFirstTabOneZOrderTimerAndDropsThePropEditorMenu) {
  ASSERT_EQ(w->roomarray.size(), 1u);
  EXPECT_EQ(w->currentroom, w->roomarray[0]);
  EXPECT_EQ(w->CustomTabPanelTabs1()->tabCount(), 1);
  EXPECT_EQ(w->CustomTabPanelTabs1()->caption(0), "untitled");
  // The window's own sizing (its first show, the snap once more after it) arms nothing; a
  // size given from outside, as the user's, does.
  ASSERT_TRUE(RunLoopUntil([&] { return !w->mLinuxSplashResizeTimer && !w->SizeAskUnanswered(); }, 20000));
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  // Mapping is asynchronous, so the search repeats until a mapped window of this process carries
  // the exact title.
  ASSERT_TRUE(RunLoopUntil([&] {
    for (auto win : x.WindowsOf(getpid()))
      if (x.IsMapped(win) && x.Title(win) == w->Title()) id = win;
    return id.has_value();
  }, 20000));
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_TRUE(x.ScreenRect(*id, left, top, width, height));
  // This has to be read before the resize below, which is expected to arm the fit.
  EXPECT_FALSE(w->mFitArmed) << "the window's own sizing armed the fit";
  ASSERT_TRUE(x.Resize(*id, width + 30, height + 20));
  EXPECT_TRUE(RunLoopUntil([&] { return w->mFitArmed; }, 20000)) << "a resize from outside did not arm the fit";
  ASSERT_TRUE(w->mLinuxZOrderTimer);
  EXPECT_EQ(w->mLinuxZOrderTimer->Period(), 1000);
  EXPECT_EQ(w->mLinuxZOrderTimer->RunMode(), fw::Timer::Mode::Multiple);
  EXPECT_FALSE(w->PropEditorMacMenu());
  EXPECT_TRUE(w->FileMenu());
  // A second opening keeps the timer it has.
  auto timer = w->mLinuxZOrderTimer;
  // Calls the handler directly, so the opening runs twice on one window.
  w->Event_Open();
  EXPECT_EQ(w->mLinuxZOrderTimer, timer);
  // Main names both a function and the class. The function hides the class name, which is why a
  // plain use of the type is written "class Main".
  EXPECT_EQ(Main(), w);
  EXPECT_EQ(MainIfOpen(), w);
}

TEST_F(MainWindowTest, AWindowBuiltAfterTheCloseIsHiddenAndTraced) {
  // The flag alone makes the next window a late one; the fixture's w has not been closed here.
  Globals::MainClosed = true;
  auto again = Unopened();
  again->Show();
  EXPECT_FALSE(again->Visible());
  auto lines = RingLines("[QUIT] Main built AGAIN after it closed -- hidden | from: ");
  ASSERT_EQ(lines.size(), 1u);
  // Bounds the part after "from: " to 2000 characters. The prefix is repeated here and has to
  // match the one searched for above.
  EXPECT_LE(Text(lines[0]).size(), std::string("[QUIT] Main built AGAIN after it closed -- hidden | from: ").size() + 2000);
  EXPECT_EQ(again->roomarray.size(), 1u);  // the opening still ran
  again->forgetting = true;
  again->Close();
}

TEST_F(MainWindowTest, TheStatusLineDoublesAmpersandsAndResetsTheNextBand) {
  w->StatusKind = 1;  // a hint: it enters the band with its kind
  w->mNextBandHasColor = true;
  w->mNextBandSecs = 9;
  w->mNextBandAlpha = 100;
  w->SetStatusMsg("Tom & Jerry && co");
  // A label reads a single ampersand as a mnemonic mark and draws a double one as one character.
  // The three ampersands of the message therefore become six here, while the help tag, StatusMsg
  // and the band keep the message as given.
  EXPECT_EQ(w->StaticText2()->Text(), "Tom && Jerry &&&& co");
  EXPECT_EQ(w->StaticText2()->HelpTag(), "Tom & Jerry && co");
  EXPECT_EQ(w->StatusMsg(), "Tom & Jerry && co");
  EXPECT_EQ(w->mBandText, "Tom & Jerry && co");  // the compact bar's band
  EXPECT_EQ(w->mBandKind, 1);
  // The kind and the band settings serve one message only, so the next one starts from kind 0, no
  // colour, 0 seconds and alpha 235.
  EXPECT_EQ(w->StatusKind, 0);
  EXPECT_FALSE(w->mNextBandHasColor);
  EXPECT_EQ(w->mNextBandSecs, 0);
  EXPECT_EQ(w->mNextBandAlpha, 235);
}

}  // namespace
}  // namespace kc_test
