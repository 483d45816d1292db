/*
 * Exercises the main toolbar from its entries and icons to drawing, hovering, clicking, dragging
 * and saving. Handlers are called directly with coordinates, and the results are read from the
 * offsets of the entries, from the pixels of the drawing buffer and from a log of callbacks. Most
 * positions follow from one layout: at height 42 with 32 pixel icons the padding is 5, a button
 * cell is 42 wide and a separator is 5 wide. Drawing also sets the offsets, so a test redraws
 * after changing entries or width before it reads them.
 */
#include <fstream>
#include <string>
#include <vector>

#include "graphics/MyPicture.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Window.h"
#include "tests/ui/tabs/TabTestSupport.h"
#include "ui/controls/ToolTip2.h"
#include "ui/toolbar/MainToolbar.h"

namespace {
using kc_test::PixelAt;

struct ToolbarTest : kc_test::TabTest {
  std::shared_ptr<MainToolbar> bar;
  std::vector<std::string> events;
  void SetUp() override {
    kc_test::TabTest::SetUp();
    bar = std::make_shared<MainToolbar>();
    bar->SetWidth(900);
    bar->SetHeight(42);
    // The three callbacks write into one list, so a test can check their order across kinds as
    // well as their names.
    bar->OnAction = [this](MainToolbar&, const std::string& name) { events.push_back("action " + name); };
    bar->OnDragEnterButton = [this](MainToolbar&, tBarItem& b) { events.push_back("enter " + b.name); };
    bar->OnDragExitButton = [this](MainToolbar&, tBarItem& b) { events.push_back("exit " + b.name); };
    // The presses here are calls, not events: the pointer's last real press (a right click of
    // an earlier test, say) must not decide what kind they are.
    bar->IsContextualPress = [] { return false; };
  }
  void TearDown() override {
    // The round trip test stores a function here that captures the fixture, so it must not outlive
    // the test.
    Pref::MainToolbarIds = nullptr;
    kc_test::TabTest::TearDown();
  }
  // Replaces all the entries and draws at once, since the tests read offsets and pixels straight
  // afterwards.
  void entries(std::initializer_list<std::pair<const char*, const char*>> list) {
    bar->RemoveAllItems();
    for (const auto& [name, icon] : list) bar->AppendItem(name, icon);
    bar->ResetBuffer();
    bar->reDraw();
  }
};

TEST_F(ToolbarTest, EntriesTakeTheirIconsByRuleAndCachedIconsAreShared) {
  UseArt(true);
  auto back = fw::Picture::New(24, 24, 32);
  Globals::iconCache["back"] = back;
  tBarItem a("Go Back", "back"), b("Go Back", "back");
  EXPECT_EQ(a.icon, b.icon);
  EXPECT_EQ(a.icon->RBPicture(), back);
  entries({{"Go Back", "back"}, {"Prop Trash", "trash"}, {"-", ""}, {" ", ""}, {"~", ""}, {"Nothing", "nosuchicon"}});
  // The name is matched without regard to case. Dimming acts on the shared icon, so it also
  // reaches entry a, which was never put on this toolbar.
  bar->ButtonEnabled("go back", false);
  EXPECT_FLOAT_EQ(a.icon->Opacity(), 0.3f) << "every entry showing back is dimmed";
  EXPECT_FALSE(bar->buttons[0]->enabled);
  EXPECT_EQ(bar->GetButtonByName("GO BACK"), bar->buttons[0]);
  struct Case {
    size_t at;
    const char *name, *iconname;
    int64_t iconSide;
  };
  const Case cases[] = {{1, "Prop Trash", "trash", 24}, {2, "-", "-", 32},       {3, " ", " ", 32},
                        {4, "~", "~", 32},              {5, "Nothing", "nosuchicon", 32}};
  for (const Case& c : cases) {
    const auto& e = *bar->buttons[c.at];
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.iconname, c.iconname);
    ASSERT_TRUE(e.icon) << c.name;
    EXPECT_EQ(e.icon->Width, c.iconSide) << c.name;
  }
  EXPECT_NE(tBarItem("Prop Trash", "trash").icon, bar->buttons[1]->icon) << "read from its file each time";
  // A file that is there but holds no picture counts as missing.
  const auto folder = kc_test::FreshFolder("broken-icons");
  std::ofstream(folder / "broken.png") << "not a picture";
  Globals::App.ResourceFiles = fw::FolderItem(folder.string());
  EXPECT_EQ(tBarItem("Broken", "broken").icon->Width, 32);
  // Another picture for a button: the stored id stays.
  bar->SetButtonIcon("Go Back", "home");
  // The id is what gets saved, so a picture changed while running must not alter it.
  EXPECT_EQ(bar->buttons[0]->iconname, "back");
}

TEST_F(ToolbarTest, CellsRunFromTheLeftWithSeparatorsAsWideAsThePadding) {
  struct Case {
    int64_t height, iconSize, padding, second, separator, afterSeparator;
  };
  // Padding is (height - icon size) / 2 and a cell is the icon plus padding on both sides. At 42
  // and 32 the cells start at 0 and 42, the separator at 84, and the next button at 84 + 5 = 89
  // with its icon at 94. At 30 and 22 the padding is 4, so the same steps give 34, 60 and 68.
  for (const Case c : {Case {42, 32, 5, 47, 84, 94}, Case {30, 22, 4, 34, 60, 68}}) {
    bar->SetHeight(c.height);
    bar->iconSize = c.iconSize;
    entries({{"Go Back", "back"}, {"Go Forward", "forward"}, {"-", ""}, {"User List", "userlist"}});
    EXPECT_EQ(bar->Padding(), c.padding);
    EXPECT_EQ(bar->buttons[0]->offset + c.padding, c.padding);
    EXPECT_EQ(bar->buttons[1]->offset + c.padding, c.second);
    EXPECT_EQ(bar->buttons[2]->offset, c.separator);
    EXPECT_EQ(bar->buttons[3]->offset + c.padding, c.afterSeparator);
  }
  bar->SetHeight(42);
  bar->iconSize = 32;
  entries({{"Go Back", "back"}, {"Go Forward", "forward"}, {"-", ""}, {"User List", "userlist"}});
  auto face = bar->Buffer();
  ASSERT_TRUE(face);
  // The separator covers columns 84 to 88. Column 88 lies beside its lines and serves as the plain
  // background to compare with.
  const fw::Color light = PixelAt(face, 86, 30), dark = PixelAt(face, 85, 30), beside = PixelAt(face, 88, 30);
  EXPECT_GT(light.red, beside.red) << "the light line on column 86";
  EXPECT_LT(dark.red, beside.red) << "the dark line on column 85";
  // A y equal to the height still counts as inside, one more than the rows from 0 to 41.
  EXPECT_EQ(bar->ButtonMouse(47, 42), bar->buttons[1]) << "the bottom row still hits";
  EXPECT_EQ(bar->ButtonMouse(84, 10), nullptr) << "x 84 is the separator's";
  EXPECT_EQ(bar->ButtonMouse(89, 10), bar->buttons[3]);
}

TEST_F(ToolbarTest, APressedButtonIsSunkenADisabledOneFadesAndAHoveredOneIsLit) {
  auto dark = fw::Picture::New(32, 32, 32);
  dark->Graphics()->SetForeColor(fw::Color::RGB(40, 40, 120));
  dark->Graphics()->FillRect(0, 0, 32, 32);
  Globals::iconCache["solid"] = dark;
  entries({{"Solid", "solid"}, {"Other", "solid2"}});
  // The icon starts at column 5, so column 5 is its left edge and column 3 is bare padding.
  // Together they tell a moved icon from a changed background.
  const fw::Color normal = PixelAt(bar->Buffer(), 5, 20), background = PixelAt(bar->Buffer(), 3, 20);
  EXPECT_EQ(normal, fw::Color::RGB(40, 40, 120)) << "the icon at (padding, padding)";
  bar->Event_MouseDown(10, 10);
  const fw::Color sunken = PixelAt(bar->Buffer(), 5, 20);
  EXPECT_LT(sunken.red, background.red) << "pressed: the cell is filled darker and the icon moved one pixel right";
  EXPECT_LT(PixelAt(bar->Buffer(), 3, 20).red, background.red) << "the pressed fill spans the cell";
  // The icon covered columns 5 to 36 and now covers 6 to 37, so its colour appears in a column
  // that was padding before.
  EXPECT_EQ(PixelAt(bar->Buffer(), 37, 20), normal);
  bar->Event_MouseUp(10, 10);
  EXPECT_EQ(PixelAt(bar->Buffer(), 5, 20), normal);
  EXPECT_EQ(PixelAt(bar->Buffer(), 3, 20), background) << "released: no highlight";
  bar->ButtonEnabled("Solid", false);
  const fw::Color faded = PixelAt(bar->Buffer(), 5, 20);
  EXPECT_GT(faded.red, normal.red + 60) << "disabled: drawn at 0.3 opacity";
  bar->ButtonEnabled("Solid", true);
  bar->Event_MouseMove(10, 10);
  // Three ticks bring the highlight to its full strength, where the difference in brightness is
  // large enough to measure.
  for (int i = 0; i < 3; ++i) bar->HoverTimer_Action();
  const fw::Color lit = PixelAt(bar->Buffer(), 5, 20);
  EXPECT_GT(lit.red, normal.red + 10) << "hovered: brighter";
  // Rows 3 and 38 lie above and below the icon, which covers rows 5 to 36, so both samples show
  // the highlight alone.
  const fw::Color top = PixelAt(bar->Buffer(), 20, 3), bottom = PixelAt(bar->Buffer(), 3, 38);
  EXPECT_NE(PixelAt(bar->Buffer(), 3, 20), background) << "the hover highlight is drawn in the cell";
  EXPECT_GT(int(top.red) - int(bottom.red), 0) << "lit from the top, shaded towards the bottom";
}

TEST_F(ToolbarTest, FlexibleSpacesShareTheFreeWidthAndTakeNoneWhenThereIsNone) {
  bar->SetWidth(500);
  entries({{"A", "back"}, {"~", ""}, {"B", "back"}, {"-", ""}, {"C", "back"}, {"~", ""}, {"D", "back"}});
  // Four buttons of 42 and a separator of 5 take 173, which leaves 327 of the 500. Shared by two
  // flexible spaces that is 163 each, and the odd pixel is dropped.
  EXPECT_EQ(bar->CalculateFlexSpace(*bar->buttons[1]), 163);
  EXPECT_EQ(bar->buttons[2]->offset, 42 + 163);
  // The fixed entries alone need 173, so the free width would be negative and has to count as
  // zero. Otherwise B would move left over A.
  bar->SetWidth(100);
  bar->reDraw();
  EXPECT_EQ(bar->buttons[2]->offset, 42) << "no room: the flexible space takes nothing";
}

TEST_F(ToolbarTest, AnAbsurdWidthIsClampedOnceAndDontDrawHoldsEveryPaint) {
  bar->SetWidth(9000);
  entries({{"Go Back", "back"}});
  EXPECT_EQ(bar->Buffer()->Width(), 8192);
  // Comparing the buffer object itself shows that a redraw keeps it. A check against the requested
  // 9000 instead of the clamped 8192 would find a mismatch at each paint, rebuild the buffer and
  // log the line again.
  const auto clamped = bar->Buffer();
  bar->reDraw();
  EXPECT_EQ(bar->Buffer(), clamped) << "the same size builds nothing again";
  EXPECT_EQ(RingLinesWith("[TOOLBAR] absurd buffer size 9000x42 -> clamped to 8192"), 1);
  EXPECT_EQ(RingLinesWith("[TOOLBAR] buffer rebuilt"), 0);
  // While the window changes the toolbar's size, the resize builds the buffer but
  // nothing is painted until dontDraw is cleared.
  const int64_t painted = bar->redraws();
  bar->dontDraw = true;
  bar->SetWidth(700);
  bar->reDraw();
  EXPECT_EQ(bar->Buffer()->Width(), 700);
  EXPECT_EQ(bar->redraws(), painted);
  bar->dontDraw = false;
  bar->reDraw();
  EXPECT_EQ(bar->redraws(), painted + 1);
  EXPECT_EQ(RingLinesWith("[TOOLBAR] buffer rebuilt"), 0) << "a reported resize needs no rebuild check";
}

TEST_F(ToolbarTest, HoverRisesInThreeTicksAndFadesInTen) {
  entries({{"Go Back", "back"}, {"Go Forward", "forward"}});
  auto& b = *bar->buttons[0];
  bar->Event_MouseMove(10, 10);
  EXPECT_TRUE(bar->HoverTimerRunning());
  // The highlight gains 35 a tick and the brightness 0.04. The third tick would give 105 and 0.12,
  // so both are cut off at 100 and 0.1.
  const float rise[] = {35, 70, 100}, bright[] = {0.04f, 0.08f, 0.1f};
  for (int i = 0; i < 3; ++i) {
    bar->HoverTimer_Action();
    EXPECT_FLOAT_EQ(b.highLightOpacity, rise[i]);
    EXPECT_NEAR(b.icon->Brightness(), bright[i], 1e-6);
  }
  EXPECT_FALSE(bar->HoverTimerRunning()) << "full: nothing animates and the timer stops itself";
  bar->Event_MouseExit();
  EXPECT_TRUE(bar->HoverTimerRunning());
  int ticksToZero = 0;
  // The limit of 20 ends the loop even if the fade stalls. Ten ticks down from 100 mean steps of
  // about 10, much slower than the rise.
  while (b.highLightOpacity > 0 && ticksToZero < 20) {
    bar->HoverTimer_Action();
    ++ticksToZero;
    // The icon loses its extra brightness on the first fading tick, while the highlight behind it
    // still has nine to go.
    if (ticksToZero == 1) { EXPECT_EQ(b.icon->Brightness(), 0); }
  }
  EXPECT_EQ(ticksToZero, 10);
}

TEST_F(ToolbarTest, TheTipNamesTheButtonUnderThePointerAndIsSetOncePerButton) {
  auto window = std::make_shared<fw::Window>();
  window->AddControl(bar, "MainToolbar1");
  // Opened after it joined the window and before the first move, as the tip is expected to exist
  // from here on.
  bar->Event_Open();
  entries({{"Go Back", "back"}, {"Go Forward", "forward"}, {" ", ""}});
  ASSERT_TRUE(bar->Tip());
  std::vector<std::string> seen;
  // 5 and 20 lie in the first cell, 50 and 60 in the second, and 90 in the space that starts at
  // 84. Only changes of text are noted, so two moves within one button add one entry.
  for (int64_t x : {5, 20, 50, 60, 90}) {
    bar->Event_MouseMove(x, 10);
    if (seen.empty() || seen.back() != bar->Tip()->Text()) seen.push_back(bar->Tip()->Text());
  }
  EXPECT_EQ(seen, (std::vector<std::string> {"Go Back", "Go Forward", ""})) << "a space clears it";
  bar->Event_MouseMove(50, 10);
  bar->Event_MouseExit();
  EXPECT_EQ(bar->Tip()->Text(), "Go Forward") << "leaving keeps the text";
  window->Close();
}

TEST_F(ToolbarTest, AClickIsAPressAndReleaseOnTheSameEnabledButton) {
  entries({{"Go Back", "back"}, {"Log", "logicon"}, {"-", ""}});
  struct Case {
    int64_t down, up;
    bool disable;
    std::vector<std::string> want;
  };
  // With cells starting at 0, 42 and 84, x 10 is Go Back, 50 is Log and 86 is the separator.
  // Releasing on another button cancels the click, and a disabled button or a separator has none
  // to give.
  const Case cases[] = {{10, 10, false, {"action Go Back"}},
                        {10, 50, false, {}},
                        {50, 50, false, {"action Log"}},
                        {50, 50, true, {}},
                        {86, 86, false, {}}};
  for (const Case& c : cases) {
    events.clear();
    bar->ButtonEnabled("Log", !c.disable);
    // The press is accepted even where no button can act on it, so the release still arrives at
    // the toolbar.
    EXPECT_TRUE(bar->Event_MouseDown(c.down, 10));
    bar->Event_MouseUp(c.up, 10);
    EXPECT_EQ(events, c.want) << c.down << "->" << c.up;
  }
  bar->IsContextualPress = [] { return true; };
  events.clear();
  // Refusing the press leaves a right click to be handled as a menu request, and the release that
  // follows finds no pressed button.
  EXPECT_FALSE(bar->Event_MouseDown(10, 10));
  bar->Event_MouseUp(10, 10);
  EXPECT_TRUE(events.empty()) << "a contextual press presses nothing";
}

TEST_F(ToolbarTest, ADragReportsTheNewButtonBeforeLeavingTheOld) {
  entries({{"Prop Bag", "propbag"}, {"Prop Trash", "trash"}, {"-", ""}});
  fw::DragItem item;
  // The separator at 86 is no target: moving onto it reports that Prop Trash was left and enters
  // nothing. Coming back enters Prop Trash again, and leaving the toolbar reports the exit still
  // due.
  bar->Event_DragOver(10, 10, item, 0);
  bar->Event_DragOver(50, 10, item, 0);
  bar->Event_DragOver(86, 10, item, 0);
  bar->Event_DragOver(50, 10, item, 0);
  bar->Event_DragExit(item, 0);
  EXPECT_EQ(events, (std::vector<std::string> {"enter Prop Bag", "enter Prop Trash", "exit Prop Bag", "exit Prop Trash",
                                               "enter Prop Trash", "exit Prop Trash"}));
}

TEST_F(ToolbarTest, TheDefaultSetRoundTripsThroughTheStoredList) {
  Pref::ToolbarReset(*bar);
  ASSERT_EQ(bar->ItemCount(), 17u);
  EXPECT_EQ(bar->buttons[2]->iconname, "-") << "a filler keeps its name as its id";
  EXPECT_EQ(bar->buttons[11]->iconname, "~");
  // Saving takes its ids from this function, so it has to be in place before ToolbarSave.
  Pref::MainToolbarIds = [this] {
    Pref::TextList ids;
    for (const auto& b : bar->buttons) ids.push_back(b->iconname);
    return std::optional<Pref::TextList>(ids);
  };
  Pref::ToolbarSave();
  // A fresh toolbar, so what it holds afterwards can only come from the stored list.
  MainToolbar again;
  Pref::ToolbarLoad(again);
  ASSERT_EQ(again.ItemCount(), 17u);
  // Names are compared as well as ids, because the saved function hands over ids alone and loading
  // has to find the names again.
  for (size_t i = 0; i < 17; ++i) {
    EXPECT_EQ(again.buttons[i]->name, bar->buttons[i]->name) << i;
    EXPECT_EQ(again.buttons[i]->iconname, bar->buttons[i]->iconname) << i;
  }
}
}  // namespace
