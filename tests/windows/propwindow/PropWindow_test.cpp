// The classic bag window on a bag in a temporary folder (Trash, Bag of 40 props, Hats of 10,
// an empty Shoes), its files read back: hit test and arrow rule, selection, layout, category
// names and heights, what the menu and the actions do to the files, drops, combine frames.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <cstdlib>
#include <unistd.h>

#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/PromptDialog.h"
#include "platform/gui/Slider.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropInfo.h"
#include "room/model/PropDragRecord.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/WindowLaidOut.h"
#include "tests/support/BagFiles.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/WindowManagerRun.h"
#include "platform/gui/Keyboard.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "windows/propwindow/PropWindow.h"

namespace {

namespace bf = kc_test::bagfiles;

constexpr int32_t kFirstId = 100;

std::vector<int32_t> ids(std::initializer_list<int> positions, int32_t base = kFirstId) {
  std::vector<int32_t> out;
  for (int p : positions) out.push_back(base + p);
  return out;
}

std::vector<int32_t> range(int from, int to) {
  std::vector<int32_t> out;
  for (int p = from; p <= to; ++p) out.push_back(kFirstId + p);
  return out;
}

struct PropWindowOnBag : bagtest::BagFixture {
  std::shared_ptr<PropWindow> w;
  std::vector<bf::Prop> props;
  // A fake tick clock for the double-click detector: true within 30 ticks of the last
  // press, which it then forgets.
  int64_t now = 1000, stamp = 0;

  void SetUp() override {
    fw::Application::StartForTests();
    BagFixture::SetUp();
    BagThumbCache::Reset();
    for (int i = 0; i < 50; ++i)
      props.push_back({"p" + std::to_string(i), kFirstId + i, 0x1000u + uint32_t(i), uint8_t(5 * i), uint8_t(200 - 3 * i), 90});
    std::vector<size_t> bagProps, hats;
    for (size_t i = 0; i < 40; ++i) bagProps.push_back(i);
    for (size_t i = 40; i < 50; ++i) hats.push_back(i);
    bf::WriteBag(bag(), props,
                 {{"Trash.favs", {}}, {"KeldarChat.favs", bagProps}, {"2-Hats.favs", hats}, {"3-Shoes.favs", {}}});
    reopen();
    Pref::catListboxHeight = 0;
    Pref::propwindowscrollpos = 0;
    Pref::bigPropsEnabled = false;
    Pref::showPropIndicators = false;
    Pref::PropwinXY = Pref::Place(4, 0);
    PropM::CurrentCatagoryIndex = 1;
    open();
  }
  void open() {
    w = std::make_shared<PropWindow>();
    w->Resize(265, 350);
    w->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
    // Its opening widens it by whole cells where the list's headings do not fit (the list's
    // scroll bar and font decide, which earlier tests may change): the cases count on the
    // bag 265 wide (350 high unless a stored size says), laid out there.
    if (w->Width() != 265) w->Resize(265, w->Height());
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      return w->Width() == 265 && kc_test::LaidOutAtItsSize(*w) && w->Canvas1()->Width() == 132;
    }, 10000)) << w->Width() << " x " << w->Height();
    w->mShiftHeld = [this] { return shift; };
    w->mDoubleClicked = [this] {
      if (stamp && now - stamp < 30) {
        stamp = 0;
        return true;
      }
      stamp = now;
      return false;
    };
    w->SetControls(true);
  }
  void TearDown() override {
    fw::MessageDialog::TestHook = nullptr;
    fw::MenuItem::PopUpTestHook = nullptr;
    if (w) w->Close();
    w.reset();
    fw::DoEvents(20);
    PropDragRecord::Current().reset();
    BagThumbCache::Reset();
    BagFixture::TearDown();
  }
  // The bag written again with the first n props in the Bag and the other categories empty,
  // opened again and shown on the Bag.
  void rewrite(size_t n) {
    std::vector<size_t> inBag;
    for (size_t i = 0; i < n; ++i) inBag.push_back(i);
    bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", inBag}, {"2-Hats.favs", {}}, {"3-Shoes.favs", {}}});
    reopen();
    PropM::CurrentCatagoryIndex = 1;
    w->RefreshBag(true);
  }
  void show(int64_t category) {
    w->Listbox1()->SetSelectedRowIndex(w->Listbox1()->RowCount() - 1 - category);
  }
  // A point in the right half of the cell that shows the position (the scroll allowing).
  std::pair<int64_t, int64_t> cellOf(int64_t position) const {
    const int64_t s = w->CellSize(), columns = w->Canvas1()->Width() / s;
    const int64_t n = (w->Current()->propCount() - w->ScrollBar1()->Value()) - position;
    return {(n % columns) * s + s - 10, (n / columns) * s + 10};
  }
  bool shift = false;
};

// The window framed by a window manager (openbox, started before the window maps), as a
// person's desktop has it. A window manager that comes in the middle of a process finds the
// toolkit settled on a desktop without one: the check runs in a fresh copy of the program.
struct PropWindowManaged : PropWindowOnBag {
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    PropWindowOnBag::SetUp();
  }
  void TestBody() override {}
  void Check();
  kc_test::WindowManagerRun wm;
};

// The frame's title bar and border lie outside the window: the pointer over the grid is
// read in the grid's own points, as a drag and a drop are placed, not offset by the frame.
void PropWindowManaged::Check() {
  kc_test::DisplayPointerLock pointerLock;
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    for (auto win : x.WindowsOf(getpid()))
      if (x.IsMapped(win) && x.Title(win) == w->Title() && x.AllowedActions(win)) id = win;
    return id.has_value();
  }, 20000)) << "the window manager does not manage the bag window";
  auto c = w->Canvas1();
  const int px = int(c->Left() + 30), py = int(c->Top() + 40);
  ASSERT_TRUE(x.MoveTo(*id, px, py));
  int sx = 0, sy = 0;
  ASSERT_TRUE(x.ToScreen(*id, px, py, sx, sy));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fw::Mouse::X() == sx && fw::Mouse::Y() == sy; }, 20000));
  EXPECT_EQ(w->mPointer(), (std::pair<int64_t, int64_t> {30, 40}));
}

TEST(PropWindowFramed, ThePointerOverTheGridLeavesTheFrameOut) {
  kc_test::InFreshProcess([] {
    struct Run : PropWindowManaged {
      void Go() {
        SetUp();
        if (!::testing::Test::HasFatalFailure()) Check();
        TearDown();
      }
    } run;
    run.Go();
  });
}

TEST_F(PropWindowOnBag, HitTestAndArrowRule) {
  // 265 × 350 with the list 86 high: three columns of 44, the newest (39) top-left.
  ASSERT_EQ(w->Canvas1()->Width(), 132);
  struct Case {
    int64_t x, y, index;
  } hits[] = {{0, 0, 39}, {50, 0, 38}, {-10, 5, 39}, {500, 5, 37}, {0, 44, 36}, {10, -20, 39}, {131, 219, 25}};
  for (const auto& c : hits) EXPECT_EQ(w->GetClickedPropIndex(c.x, c.y), c.index) << c.x << "," << c.y;
  // Scrolled to the end, the cell of prop 7 is row 2, column 1: 10 px in marks the gap before
  // it (8), 30 px after it (7).
  w->ScrollBar1()->SetValue(25);
  EXPECT_EQ(w->ArrowIndex(44 + 10, 88 + 5), 8);
  EXPECT_EQ(w->ArrowIndex(44 + 30, 88 + 5), 7);
  EXPECT_EQ(w->ArrowIndex(-1, 5), -1) << "outside the grid: no arrow";
  // Hats holds 10: the cells after its last prop give the end of the category.
  show(2);
  EXPECT_EQ(w->ArrowIndex(100, 200), 0);
  // With big props the cells are 88: 50 px falls in the first column.
  Pref::bigPropsEnabled = true;
  w->SetControls(true);
  EXPECT_EQ(w->GetClickedPropIndex(50, 5), 9);
  EXPECT_EQ(w->GetClickedPropIndex(50, 90), 8);
  Pref::bigPropsEnabled = false;
}

TEST_F(PropWindowOnBag, SelectionRulesAndTheDoubleClick) {
  struct Step {
    bool combine;
    std::vector<int64_t> before;
    bool shift;
    int64_t press;
    std::vector<int64_t> after;
  } steps[] = {
      {false, {12, 11, 10}, true, 8, {12, 11, 10, 9, 8}},
      {false, {12, 11, 10}, true, 15, {15, 14, 13, 12, 11, 10}},
      {false, {12, 11, 10}, true, 11, {12, 11, 10}},
      {false, {12, 11, 10}, false, 11, {12, 11, 10}},
      {false, {12, 11, 10}, false, 3, {3}},
      {false, {}, false, 99, {39}},  // clamped to the last prop
      {true, {4, 9}, false, 4, {9}},
      {true, {9}, false, 2, {9, 2}},
      {true, {9, 2}, true, 5, {9, 2, 3, 4, 5}},
  };
  for (const auto& s : steps) {
    w->combineMode = s.combine;
    w->SelectedProps = s.before;
    shift = s.shift;
    w->makeselection(s.press, false);
    EXPECT_EQ(w->SelectedProps, s.after) << "press " << s.press;
  }
  w->combineMode = false;
  shift = false;

  // A press on empty cells clears; the controls follow.
  w->SelectedProps = {5, 4};
  w->SetControls(true);
  EXPECT_TRUE(w->Button("BevelButton1")->Enabled());
  w->PropClick(-1);
  EXPECT_TRUE(w->SelectedProps.empty());
  EXPECT_FALSE(w->Button("BevelButton1")->Enabled());
  EXPECT_FALSE(w->Button("BevelButton4")->Enabled());

  // Two presses on one prop within 30 ticks are a double click; on two props they are not;
  // 30 ticks apart they are not.
  w->PropClick(20);
  now += 10;
  w->PropClick(21);
  EXPECT_EQ(w->lastClicked, 21) << "not a double click: another prop";
  now += 40;
  w->PropClick(21);
  EXPECT_EQ(w->lastClicked, 21);
  now += 10;
  const int64_t before = stamp;
  w->PropClick(21);
  EXPECT_EQ(stamp, 0) << "the second press of a pair is taken";
  EXPECT_NE(before, 0);
  EXPECT_TRUE(w->Button("BevelButton4")->Enabled()) << "one prop selected: Edit";
}

TEST_F(PropWindowOnBag, LayoutScrollRangeAndListHeight) {
  auto bar = w->ScrollBar1();
  EXPECT_EQ(w->Canvas1()->Height(), 220);
  EXPECT_EQ(bar->LineStep(), 3);
  EXPECT_EQ(bar->PageStep(), 9);
  EXPECT_EQ(bar->Left(), 140);
  EXPECT_EQ(bar->Height(), 222);
  EXPECT_EQ(w->Listbox1()->Width(), 152);
  EXPECT_EQ(w->mScrollMax, 25) << "40 props, 15 cells";
  show(2);
  EXPECT_EQ(w->mScrollMax, -5) << "10 props fit";
  EXPECT_EQ(bar->Value(), 0);
  // The wheel scrolls a row per step, within the range.
  show(1);
  w->Event_MouseWheel(0, 0, 0, 2);
  EXPECT_EQ(bar->Value(), 6);
  w->Event_MouseWheel(0, 0, 0, -5);
  EXPECT_EQ(bar->Value(), 0);

  // The list's height stops at 50 and 350; a stored height outside them is ignored.
  struct Case {
    int64_t delta, height, applied;
  } cases[] = {{-60, 50, -36}, {300, 350, 300}, {-20, 330, -20}};
  for (const auto& c : cases) {
    int64_t d = c.delta;
    w->adjustCatBox(d, 100, false);
    EXPECT_EQ(w->Listbox1()->Height(), c.height) << c.delta;
    EXPECT_EQ(d, c.applied);
    EXPECT_EQ(Pref::catListboxHeight, c.height);
    EXPECT_EQ(w->Listbox1()->Top(), w->Height() - c.height - 5);
  }
  int64_t d = 400 - w->Listbox1()->Height();
  w->adjustCatBox(d, 0, true);
  EXPECT_EQ(w->Listbox1()->Height(), 330);
}

TEST_F(PropWindowOnBag, CategoryRowsNamesAndButtons) {
  auto list = w->Listbox1();
  ASSERT_EQ(list->RowCount(), 4);
  EXPECT_EQ(list->CellValueAt(0, 0), "Shoes");
  EXPECT_EQ(list->CellValueAt(1, 1), "10");
  EXPECT_EQ(list->CellValueAt(2, 1), "40");
  EXPECT_EQ(list->CellValueAt(3, 1), "0");
  EXPECT_EQ(w->Title(), "Prop Bag");
  EXPECT_FALSE(w->Button("BevelButton7")->Enabled()) << "the Bag cannot be deleted";
  show(0);
  EXPECT_EQ(w->Button("BevelButton7")->Caption(), Strings::empty());
  EXPECT_EQ(w->Title(), "Prop Bag: " + Strings::trash());
  show(2);
  EXPECT_EQ(w->Button("BevelButton7")->Caption(), Strings::delete_());
  EXPECT_EQ(w->Title(), "Prop Bag: Hats");

  // Unique names skip every row but the one asked for.
  list->SetCellValueAt(0, 0, "New1");
  list->SetCellValueAt(1, 0, "new2");
  EXPECT_EQ(w->CatagoryAddUniqueName(-1), "New3");
  EXPECT_EQ(w->CatagoryAddUniqueName(0), "New1");

  // Add makes New3 at index 4 with its file and opens its name for typing.
  w->BevelButton6_Action();
  EXPECT_TRUE(bagtest::fs::exists(bag() / "4-New3.favs"));
  EXPECT_EQ(list->CellValueAt(0, 0), "New3");

  // The Move to menu: a category per row from the highest, the separator, the Trash; the
  // shown one chosen. The table maps rows to categories, separator included.
  auto move = w->Button("BevelButton2");
  show(2);
  w->opencatagorymenu(*move);
  EXPECT_EQ(w->mMenuCats, (std::vector<int64_t> {4, 3, 2, 1, -1, 0}));
  EXPECT_EQ(move->MenuValue(), 2);
  show(0);
  w->opencatagorymenu(*move);
  EXPECT_EQ(move->MenuValue(), 5);
}

TEST_F(PropWindowOnBag, RenameDeleteAndEmptyByTheRow) {
  auto list = w->Listbox1();
  fw::PromptTestHook = [](const fw::PromptRequest&) { return std::optional<std::optional<std::string>>(std::string("  Boots ")); };
  w->EditCategoryName(0);
  fw::PromptTestHook = nullptr;
  EXPECT_TRUE(bagtest::fs::exists(bag() / "3-Boots.favs"));
  EXPECT_EQ(list->CellValueAt(0, 0), "Boots");

  // A translation with one text for Delete and Empty: the row decides, the Bag never goes.
  int asked = 0;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    ++asked;
    return &d.ActionButton;
  };
  w->Button("BevelButton7")->SetCaption(Strings::empty());
  show(1);
  w->deleteORemptyCatagory();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(bagtest::fs::exists(bag() / "KeldarChat.favs"));
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs").size(), 40u);
  show(2);
  w->deleteORemptyCatagory();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(bagtest::fs::exists(bag() / "2-Hats.favs"));
  EXPECT_TRUE(bagtest::fs::exists(bag() / "2-Boots.favs")) << "renumbered into the gap";
  EXPECT_EQ(PropM::CurrentCatagoryIndex, 1) << "the same row now shows the Bag";
  EXPECT_TRUE(bagtest::fs::exists(bag() / "Trash.favs"));
}

// A new name that matches another category's once letter case is folded (a final sigma, a
// long s) is taken: the row gets a unique name instead, with a beep.
TEST_F(PropWindowOnBag, ARenameToAnotherCategorysNameInOtherLettersIsRefused) {
  auto list = w->Listbox1();
  struct Case {
    const char* shoes;
    const char* hats;
  };
  for (const Case& c : {Case {"Bo\xC5\xBFs", "BOSS"}, Case {"\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3"}}) {
    SCOPED_TRACE(c.hats);
    for (const auto& [row, name] : {std::pair<int64_t, const char*> {0, c.shoes}, {1, c.hats}}) {
      fw::PromptTestHook = [name](const fw::PromptRequest&) { return std::optional<std::optional<std::string>>(std::string(name)); };
      w->EditCategoryName(row);
      fw::PromptTestHook = nullptr;
    }
    EXPECT_EQ(list->CellValueAt(0, 0), c.shoes);
    EXPECT_EQ(list->CellValueAt(1, 0), "New1");
    EXPECT_TRUE(bagtest::fs::exists(bag() / (std::string("3-") + c.shoes + ".favs")));
    EXPECT_TRUE(bagtest::fs::exists(bag() / "2-New1.favs"));
  }
}

// The category's delete button, clicked on the shown window, asks with the caution icon
// before anything is erased.
TEST_F(PropWindowOnBag, TheDeleteButtonAsksWithTheCautionIcon) {
  show(2);
  std::optional<fw::MessageDialog::Icon> icon;
  std::string message, explanation;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    icon = d.IconKind;
    message = d.Message;
    explanation = d.Explanation;
    return &d.CancelButton;
  };
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 10000));
  auto del = w->Button("BevelButton7");
  ASSERT_TRUE(x.Click(*id, int(del->Left() + del->Width() / 2), int(del->Top() + del->Height() / 2)));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return icon.has_value(); }, 10000)) << "the click asked nothing";
  EXPECT_EQ(*icon, fw::MessageDialog::Caution);
  EXPECT_EQ(message, "Delete Catagory");
  EXPECT_EQ(explanation, "Are you sure you want to delete the selected catagory?  All of its props will be erased permanently.");
  EXPECT_TRUE(bagtest::fs::exists(bag() / "2-Hats.favs")) << "cancelled: nothing erased";
}

TEST_F(PropWindowOnBag, DeleteTakesThePropsOutOfTheShownCategoryOnlyAndAsksNothing) {
  int asked = 0;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    ++asked;
    return &d.ActionButton;
  };
  fw::MessageBoxTestHook = [&](const std::string&) {
    ++asked;
    return true;
  };
  const auto propsBytes = bagtest::Bytes(bag() / "KeldarChat.props").size();
  w->SelectedProps = {5, 4};
  w->contextDeleteSelectedDirect();
  flush();
  auto left = range(0, 39);
  left.erase(left.begin() + 4, left.begin() + 6);
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), left);
  EXPECT_TRUE(bf::FavIds(bag() / "Trash.favs").empty()) << "nothing goes to the Trash";
  EXPECT_EQ(bagtest::Bytes(bag() / "KeldarChat.props").size(), propsBytes) << "the records stay until a purge";
  EXPECT_TRUE(w->SelectedProps.empty());

  // Inside the Trash the entries leave it at once, as from any other category.
  ASSERT_TRUE(PropM::PropCatagories[0]->SaveProp(kFirstId + 7, props[7].crc, true));
  show(0);
  w->SelectedProps = {0};
  w->contextDeleteSelectedDirect();
  flush();
  EXPECT_TRUE(bf::FavIds(bag() / "Trash.favs").empty());
  EXPECT_EQ(asked, 0) << "no question and no message";
  fw::MessageDialog::TestHook = nullptr;
  fw::MessageBoxTestHook = nullptr;
}

TEST_F(PropWindowOnBag, CopyAndMove) {
  // In place: 3 and 2 selected (3 first) give 2, 3, copy of 2, copy of 3; the selection stays.
  w->SelectedProps = {3, 2};
  w->contextCopySelectedTo(1);
  flush();
  auto want = range(0, 3);
  for (int32_t id : ids({2, 3})) want.push_back(id);
  for (int32_t id : range(4, 39)) want.push_back(id);
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), want);
  EXPECT_EQ(w->SelectedProps, (std::vector<int64_t> {3, 2}));

  // To the shown category: they go to its end in their order.
  w->SelectedProps = {1, 0};
  w->contextMoveSelectedTo(1);
  flush();
  want.erase(want.begin(), want.begin() + 2);
  for (int32_t id : ids({0, 1})) want.push_back(id);
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), want);

  // To another category: both files change; copying again lists them twice.
  w->SelectedProps = {41, 40};
  w->contextCopySelectedTo(3);
  w->contextCopySelectedTo(3);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "3-Shoes.favs"), ids({0, 1, 0, 1}));
  w->SelectedProps = {41, 40};
  w->contextMoveSelectedTo(2);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs").size(), 12u);
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs").size(), 40u);

  // Moving a prop to a category that lists it already lists it there twice, and it leaves.
  const auto& shown = PropM::PropCatagories[1]->catID;
  const auto at = int64_t(std::find(shown.begin(), shown.end(), kFirstId + 5) - shown.begin());
  ASSERT_LT(at, int64_t(shown.size()));
  w->SelectedProps = {at};
  w->contextCopySelectedTo(3);
  w->contextMoveSelectedTo(3);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "3-Shoes.favs"), ids({0, 1, 0, 1, 5, 5}));
  const auto bagFavs = bf::FavIds(bag() / "KeldarChat.favs");
  EXPECT_EQ(std::count(bagFavs.begin(), bagFavs.end(), kFirstId + 5), 0);

  // A selection not listed highest first (props located as worn) is walked from its last
  // element to its first as well, so the props reach the target in the reverse order.
  const std::vector<int32_t> firstThree(shown.begin(), shown.begin() + 3);
  auto hats = bf::FavIds(bag() / "2-Hats.favs");
  w->SelectedProps = {0, 2, 1};
  w->contextMoveSelectedTo(2);
  flush();
  for (int32_t id : {firstThree[1], firstThree[2], firstThree[0]}) hats.push_back(id);
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs"), hats);
}

TEST_F(PropWindowOnBag, AFailedTargetKeepsTheSource) {
  // Shoes' file is gone from under it: it takes nothing, so nothing leaves the Bag.
  PropM::PropCatagories[3]->CloseStream();
  w->SelectedProps = {10, 9};
  w->contextMoveSelectedTo(3);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), range(0, 39));
  EXPECT_TRUE(bf::FavIds(bag() / "3-Shoes.favs").empty());
}

TEST_F(PropWindowOnBag, DropsMoveWithinTheCategory) {
  struct Case {
    int64_t at;
    std::vector<int32_t> bag;
  };
  auto moved = [](int64_t at) {
    auto v = range(0, 39);
    v.erase(v.begin() + 8, v.begin() + 11);
    const auto where = at > 10 ? at - 3 : at;
    const auto block = ids({8, 9, 10});
    v.insert(v.begin() + where, block.begin(), block.end());
    return v;
  };
  for (const Case& c : {Case {2, moved(2)}, Case {15, moved(15)}}) {
    rewrite(40);
    w->ScrollBar1()->SetValue(23);  // shows 16 down to 2
    w->SelectedProps = {10, 9, 8};
    PropDragRecord record;
    record.sourceWindow = w.get();
    record.category = 1;
    record.props = {{kFirstId + 10, 0x100Au}, {kFirstId + 9, 0x1009u}, {kFirstId + 8, 0x1008u}};
    record.positions = {10, 9, 8};
    PropDragScope scope(record);
    const auto at = cellOf(c.at);
    w->mPointer = [at] { return at; };
    w->Canvas1_DropObject(fw::DragItem::ActionMove);
    flush();
    EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), c.bag) << "to " << c.at;
    EXPECT_FALSE(PropDragRecord::Current()) << "the drop takes the record";
  }
}

TEST_F(PropWindowOnBag, DropsFromElsewhereAndOnACategoryRow) {
  // A prop out of the room that Hats lists already refuses the drop.
  show(2);
  PropDragRecord room;
  room.source = PropDragRecord::Source::WornOrCopy;
  room.props = {{kFirstId + 45, 0x1000u + 45}};
  {
    PropDragScope scope(room);
    w->mPointer = [] { return std::pair<int64_t, int64_t> {130, 200}; };
    w->Canvas1_DropObject(fw::DragItem::ActionMove);
  }
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs"), range(40, 49));
  // A new one goes to the end of the grid (position 0 when dropped past the last prop).
  room.props = {{kFirstId + 3, 0x1003u}};
  {
    PropDragScope scope(room);
    w->Canvas1_DropObject(fw::DragItem::ActionMove);
  }
  flush();
  auto hats = range(40, 49);
  hats.insert(hats.begin(), kFirstId + 3);
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs"), hats);

  // The Bag's selection dropped on the Shoes row moves it; a copy leaves the source.
  show(1);
  w->SelectedProps = {39, 38};
  PropDragRecord own;
  own.sourceWindow = w.get();
  own.category = 1;
  own.props = {{kFirstId + 39, 0x1027u}, {kFirstId + 38, 0x1026u}};
  own.positions = {39, 38};
  {
    PropDragScope scope(own);
    w->Listbox1_DropObject(0, fw::DragItem::ActionMove);
  }
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "3-Shoes.favs"), ids({38, 39}));
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), range(0, 37));
  // With Control held the drop copies: the Bag keeps its props.
  w->SelectedProps = {37};
  own.props = {{kFirstId + 37, 0x1025u}};
  own.positions = {37};
  w->mControlHeld = [] { return true; };
  {
    PropDragScope scope(own);
    w->Listbox1_DropObject(1, fw::DragItem::ActionCopy);
  }
  w->mControlHeld = [] { return false; };
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs").back(), kFirstId + 37);
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), range(0, 37));
  // A drag that ended before the drop (its scope gone) moves nothing.
  w->Listbox1_DropObject(3, fw::DragItem::ActionMove);
  w->Canvas1_DropObject(fw::DragItem::ActionMove);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "Trash.favs").size(), 0u);
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), range(0, 37));
}

TEST_F(PropWindowOnBag, TheGridMenu) {
  // Prop 39 is named "Rock & Roll" with spaces around it.
  props[39].name = " Rock & Roll ";
  rewrite(40);
  w->SelectedProps = {20, 19};
  auto menu = w->GridMenu(5, 5);
  ASSERT_TRUE(menu);
  EXPECT_EQ(w->SelectedProps, (std::vector<int64_t> {39})) << "a press outside the selection selects the prop alone";
  ASSERT_GE(menu->Count(), 4);
  EXPECT_EQ(menu->ItemAt(0)->Caption(), Strings::name() + ": Rock && Roll");
  EXPECT_EQ(std::any_cast<std::string>(menu->ItemAt(0)->Tag()), "copyname:Rock & Roll");
  EXPECT_FALSE(menu->ItemAt(1)->Enabled()) << "the id only shows";
  std::shared_ptr<fw::MenuItem> move;
  for (int64_t i = 0; i < menu->Count(); ++i)
    if (menu->ItemAt(i)->Caption() == Strings::moveto()) move = menu->ItemAt(i);
  ASSERT_TRUE(move);
  // Shoes, Hats, Bag (shown: disabled), separator, Trash.
  ASSERT_EQ(move->Count(), 5);
  EXPECT_TRUE(move->ItemAt(1)->Enabled());
  EXPECT_FALSE(move->ItemAt(2)->Enabled());
  EXPECT_TRUE(move->ItemAt(4)->Enabled());

  kc_test::DisplayClipboardLock lock;
  w->DoGridMenu(std::any_cast<std::string>(menu->ItemAt(0)->Tag()));
  EXPECT_EQ(fw::Clipboard::Text(), "Rock & Roll");

  // Empty cells give no menu; combine mode offers only Cancel, which ends it.
  show(2);
  EXPECT_FALSE(w->GridMenu(100, 200));
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  w->enterCombineMode();
  auto cancel = w->GridMenu(5, 5);
  ASSERT_EQ(cancel->Count(), 1);
  w->DoGridMenu(std::any_cast<std::string>(cancel->ItemAt(0)->Tag()));
  EXPECT_FALSE(w->combineMode);
}

TEST_F(PropWindowOnBag, DuplicateSizesAndTheRebuiltThumb) {
  // The sizes themselves are the store's rule; here one copy goes in after its prop.
  w->contextDuplicateSingleProp(39);
  flush();
  const auto favs = bf::FavIds(bag() / "KeldarChat.favs");
  ASSERT_EQ(favs.size(), 41u);
  EXPECT_NE(favs.back(), kFirstId + 39);
  EXPECT_EQ(favs[39], kFirstId + 39);
  EXPECT_EQ(bagtest::Bytes(bag() / "KeldarChat.props").size(), (50u + 1u) * (44u + 7744u));
}

TEST_F(PropWindowOnBag, CombineFramesInPickOrder) {
  // Prop 2's picture does not decode: three picks make two frames, the prop at 110, 110.
  props[2].flags = 0x800;  // a WebP prop far too short to hold its payload
  props[2].data = std::string(10, '\x01');
  rewrite(3);
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  w->enterCombineMode();
  EXPECT_FALSE(w->Button("BevelButton1")->Enabled());
  w->PropClick(1);
  w->PropClick(2);
  w->PropClick(0);
  EXPECT_EQ(w->SelectedProps, (std::vector<int64_t> {1, 2, 0}));
  const auto frames = w->CombineFrames();
  ASSERT_EQ(frames.size(), 2u);
  auto px = [](const MyPicture& f, int x, int y) { return f.mNativePic->Pixels()[y * 220 + x]; };
  EXPECT_EQ(px(*frames[0], 110 + 5, 110 + 5) & 0xFFFFFF, uint32_t(5 << 16 | 197 << 8 | 90)) << "prop 1 first";
  EXPECT_EQ(px(*frames[0], 109, 109) >> 24, 0u);
  // Escape clears the picks and keeps the mode; the button with one pick leaves it.
  EXPECT_TRUE(w->Event_KeyDown(std::string(1, char(27))));
  EXPECT_TRUE(w->SelectedProps.empty());
  EXPECT_TRUE(w->combineMode);
  w->PropClick(1);
  w->btnCombine_Action();
  EXPECT_FALSE(w->combineMode);
  // A Shift range can pick thousands: no more frames than the editor holds.
  w->SelectedProps.assign(181, 0);
  EXPECT_EQ(w->CombineFrames().size(), 180u);
  w->SelectedProps.clear();
}

TEST_F(PropWindowOnBag, EditOpensTheEntryShownByItsChecksum) {
  // Two WebP records share an id: the second one shown opens, not the oldest.
  struct Editors : PropWindowServices {
    std::vector<std::pair<int64_t, int64_t>> opened;
    void OpenAnimatedEditor(int64_t bagIndex, int64_t id) override { opened.push_back({bagIndex, id}); }
  };
  auto editors = std::make_shared<Editors>();
  PropWindowServices::Install(editors);
  props[0].flags = props[1].flags = 0x800;
  props[1].id = props[0].id;
  rewrite(2);
  w->SelectedProps = {1};
  w->EditSelected();
  w->SelectedProps = {0, 1};
  w->EditSelected();  // two selected: a beep only
  PropWindowServices::Install(nullptr);
  EXPECT_EQ(editors->opened, (std::vector<std::pair<int64_t, int64_t>> {{1, kFirstId}}));
}

TEST_F(PropWindowOnBag, LocatingPropsShowsTheirCategory) {
  auto info = [](int32_t id) { return std::make_shared<PropInfo>(id); };
  // In the shown category: selected and scrolled to the highest.
  w->LocateProps({info(kFirstId + 5), info(kFirstId + 7)});
  EXPECT_EQ(w->SelectedProps, (std::vector<int64_t> {5, 7}));
  EXPECT_EQ(w->ScrollBar1()->Value(), 25) << "39 − 7, within the range";
  // In another: that category shown, nothing selected.
  w->LocateProps({info(kFirstId + 44)});
  EXPECT_EQ(PropM::CurrentCatagoryIndex, 2);
  EXPECT_TRUE(w->SelectedProps.empty());
  // Nowhere: said so, nothing changes.
  int said = 0;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    said += text == Strings::currentlywornpropsnotfound();
    return true;
  };
  w->LocateProps({info(999)});
  EXPECT_EQ(said, 1);
  EXPECT_EQ(PropM::CurrentCatagoryIndex, 2);
}

// Cells whose record start the category's lists lack: each paint logs a line per such cell
// and shows the rest; the repair is offered once, half a second later, and not again by that
// window, whatever the answer; a window made afresh offers it again.
TEST_F(PropWindowOnBag, CellsTheBagCannotPlaceAreLoggedAndTheRepairIsOfferedOnceAWindow) {
  auto* c = PropM::PropCatagories[1].get();
  const std::vector<int64_t> starts = c->catStart;
  c->catStart.resize(38);  // positions 38 and 39, the first two cells, have none
  int offers = 0;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    ++offers;
    EXPECT_EQ(d.Message, "Prop bag damage detected");
    EXPECT_EQ(d.Explanation,
              "KeldarChat found one or more corrupted entries in your prop bag (likely from an interrupted save, "
              "sync issue, or antivirus). Would you like to purge and repair the bag now? It will take a moment and "
              "KeldarChat may pause briefly while it rebuilds.");
    EXPECT_EQ(d.ActionButton.Caption, "OK");
    EXPECT_EQ(d.CancelButton.Caption, "Cancel");
    return &d.CancelButton;
  };
  // A paint, awaited through the window's paint-time probe, which the paint clears.
  auto paint = [&] {
    w->mPerfPaintSinceUs = fw::Microseconds();
    w->DrawBag(nullptr);
    return kc_test::RunLoopUntil([&] { return w->mPerfPaintSinceUs == 0; }, 10000);
  };
  // Later calls come after earlier ones: one due after any offer a paint asked for.
  auto afterAnOffer = [] {
    bool due = false;
    fw::CallLater(600, [&due] { due = true; });
    return kc_test::RunLoopUntil([&] { return due; }, 10000);
  };
  ASSERT_TRUE(paint());
  for (const char* line : {"[DrawBag] OutOfBoundsException i=39 catStartLast=37 msg=",
                           "[DrawBag] OutOfBoundsException i=38 catStartLast=37 msg="})
    EXPECT_GE(logged(line), 1) << line;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return offers == 1; }, 10000)) << "no repair offered";
  ASSERT_TRUE(paint());
  ASSERT_TRUE(paint());
  ASSERT_TRUE(afterAnOffer());
  EXPECT_EQ(offers, 1) << "offered again by the same window";
  w->Close();
  w.reset();
  open();
  ASSERT_TRUE(paint());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return offers == 2; }, 10000)) << "a new window offers again";
  c->catStart = starts;
}

TEST_F(PropWindowOnBag, ClosingStoresPlaceListHeightAndScroll) {
  int64_t d = 40;
  w->adjustCatBox(d, 0, false);
  w->ScrollBar1()->SetValue(6);
  w->Move(120, 90);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Left() == 120 && w->Top() == 90; }, 10000));
  const int64_t height = w->Height(), width = w->Width();
  w->Close();
  EXPECT_EQ(Pref::PropwinXY, (Pref::Place {90, 120, height, width}));
  EXPECT_EQ(Pref::catListboxHeight, 126);
  EXPECT_EQ(Pref::propwindowscrollpos, 7);
  EXPECT_FALSE(Pref::MenuChecked("OptionsPropWindow"));
  w.reset();
  open();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->Left() == 120 && w->Top() == 90; }, 10000)) << "placed again";
  EXPECT_EQ(w->Listbox1()->Height(), 126);
  EXPECT_EQ(w->ScrollBar1()->Value(), 6);
}

}  // namespace

// The same window driven by the real pointer on the display. A drag runs a loop of its own,
// so the pointer's steps come from a timer: each step acts, or waits until its condition
// holds, and the next comes on a later tick.
struct PropWindowByPointer : PropWindowOnBag {
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  kc_test::DisplayPointerLock lock;
  std::optional<kc_test::XObserver::WindowId> id;
  std::vector<std::function<bool()>> steps;
  size_t step = 0;
  fw::Timer runner;

  void SetUp() override {
    PropWindowOnBag::SetUp();
    ASSERT_TRUE(x.Ok() && pointer.Ok());
    // The real pointer and clock; the double click by time alone would wear nothing here.
    w->mShiftHeld = [] { return fw::Keyboard::AsyncShiftKey(); };
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Prop Bag")).has_value(); }, 10000));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      auto img = x.Grab(*id);
      return img && img->width == w->Width() && !img->Uniform(4, 3, 132, 44);
    }, 10000));
    runner.SetPeriod(20);
    runner.Action = [this](fw::Timer&) {
      if (step < steps.size() && steps[step]()) ++step;
    };
  }
  void TearDown() override {
    runner.SetRunMode(fw::Timer::Mode::Off);
    pointer.Release(1);
    PropWindowOnBag::TearDown();
  }
  // The steps, run to their end (or to the time-out).
  bool run(int64_t timeoutMs = 20000) {
    step = 0;
    runner.SetRunMode(fw::Timer::Mode::Multiple);
    const bool done = kc_test::RunLoopUntil([&] { return step >= steps.size(); }, timeoutMs);
    runner.SetRunMode(fw::Timer::Mode::Off);
    return done;
  }
  // A point of the window: the canvas's origin is at (4, 3).
  std::pair<int, int> inWindow(std::pair<int64_t, int64_t> p) const {
    return {int(w->Canvas1()->Left() + p.first), int(w->Canvas1()->Top() + p.second)};
  }
  std::function<bool()> moveTo(std::pair<int, int> p) {
    return [this, p] { return pointer.MoveTo(*id, p.first, p.second) || true; };
  }
  std::function<bool()> until(std::function<bool()> cond) { return cond; }
};

TEST_F(PropWindowByPointer, AShiftRangeDraggedOntoACategoryRowMovesIt) {
  const auto a = inWindow(cellOf(39)), b = inWindow(cellOf(37)), mid = inWindow(cellOf(38));
  // The Shoes row is the list's first, under its header.
  auto list = w->Listbox1();
  const std::pair<int, int> shoes {int(list->Left() + 20), int(list->Top() + 13 + 13 / 2 + 2)};
  steps = {
      moveTo(a), [&] { pointer.Click(*id, a.first, a.second); return true; },
      until([&] { return w->SelectedProps == std::vector<int64_t> {39}; }),
      [&] { pointer.HoldKey(0xffe1, true); pointer.Click(*id, b.first, b.second); return true; },
      until([&] { return w->SelectedProps.size() == 3; }),
      [&] { pointer.HoldKey(0xffe1, false); return true; },
      moveTo(mid), [&] { pointer.Press(1); return true; },
      until([&] { return w->Pdragi == 38; }),
      moveTo({mid.first + 2, mid.second + 1}),
      until([&] { return PropDragRecord::Current().has_value(); }),
      moveTo({shoes.first + 10, shoes.second - 30}), moveTo({shoes.first + 5, shoes.second}), moveTo(shoes),
      until([&] { return w->Listbox1()->RowFromXY(20, 13 + 5) == 0 && std::any_cast<bool>(list->CellTagAt(0, 0)); }),
      [&] { pointer.Release(1); return true; },
      until([&] { return !PropDragRecord::Current(); }),
  };
  ASSERT_TRUE(run()) << "stopped at step " << step;
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "3-Shoes.favs"), ids({37, 38, 39}));
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), range(0, 36));
}

// The grid's menu, raised by a right-click on a selected prop, Copy to > Hats chosen by the
// keys: a selection listed lowest first reaches Hats from its last element to its first.
TEST_F(PropWindowByPointer, CopyToWalksTheSelectionFromItsLastElement) {
  w->SelectedProps = {37, 39};
  w->DrawBag(nullptr);
  const auto at = inWindow(cellOf(39));
  // The menu of two props: Wear, Edit (off), Move to, Copy to (Shoes, Hats, Bag, the Trash), ...
  steps = {
      moveTo(at), [&] { pointer.Click(*id, at.first, at.second, 3); return true; },
      until([&] { return !x.MappedMenus().empty(); }),
      [&] {
        for (unsigned long key : {0xff54ul, 0xff54ul, 0xff54ul, 0xff53ul}) pointer.TypeKey(key);  // Down x3, Right
        return true;
      },
      until([&] { return x.MappedMenus().size() == 2; }),
      [&] {
        for (unsigned long key : {0xff54ul, 0xff0dul}) pointer.TypeKey(key);  // Down: Hats; Return
        return true;
      },
      until([&] { return x.MappedMenus().empty(); }),
  };
  ASSERT_TRUE(run()) << "stopped at step " << step;
  flush();
  auto want = range(40, 49);
  for (int32_t id : ids({39, 37})) want.push_back(id);
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs"), want);
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), range(0, 39)) << "a copy leaves the Bag as it was";
}

TEST_F(PropWindowByPointer, AHeldTopBandScrollsAfterThirtyTicksAndACancelledDragChangesNothing) {
  w->ScrollBar1()->SetValue(9);
  w->SelectedProps = {30};
  w->SetControls(true);
  const auto p = inWindow(cellOf(30));
  int64_t entered = 0, scrolled = 0;
  steps = {
      moveTo(p), [&] { pointer.Press(1); return true; },
      until([&] { return w->Pdragi == 30; }),
      moveTo({p.first + 2, p.second + 1}),
      until([&] { return PropDragRecord::Current().has_value(); }),
      moveTo({60, 40}), moveTo({60, 20}),
      [&] { entered = fw::Ticks(); return pointer.MoveTo(*id, 60, 3 + 5) || true; },
      until([&] {
        if (w->ScrollBar1()->Value() < 9 && !scrolled) scrolled = fw::Ticks();
        return scrolled != 0;
      }),
      // Out of the window, onto the bare screen, and let go: the drag is cancelled.
      [&] { return pointer.MoveTo(*id, w->Width() + 300, 40) || true; },
      until([&] { return !w->BandScrolling(); }),
      [&] { pointer.Release(1); return true; },
      until([&] { return !PropDragRecord::Current(); }),
  };
  ASSERT_TRUE(run()) << "stopped at step " << step;
  EXPECT_GE(scrolled - entered, 30) << "no scroll before half a second in the band";
  // A text from another window meets no prop drag.
  fw::DragItem text(*w->Canvas1(), 0, 0, 10, 10);
  text.SetText("hello");
  w->Canvas1()->Event_DragOver(10, 30, text, fw::DragItem::ActionMove);
  w->Canvas1()->Event_DropObject(text, fw::DragItem::ActionMove);
  w->Listbox1()->Event_DropObject(text, fw::DragItem::ActionMove);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), range(0, 39));
  EXPECT_TRUE(bf::FavIds(bag() / "3-Shoes.favs").empty());
}

// Presses where no control lies: the strip 2 to 4 pixels above the category list drags its
// height; anywhere else but the grid and the column from New to Wear empties the selection.
// Each case selects prop 9 of Hats first and ends with a Shift press on prop 7, which gives
// 9, 8, 7 when the selection was kept and 7 alone when it was emptied.
TEST_F(PropWindowByPointer, TheDividerDragsTheListAndABareClickEmptiesTheSelection) {
  show(2);
  auto list = w->Listbox1();
  auto below = [&](const char* name) {
    auto b = w->Button(name);
    return std::pair<int, int> {int(b->Left() + 20), int(b->Top() + b->Height() + 2)};
  };
  struct Case {
    const char* what;
    std::function<std::pair<int, int>()> at;
    int up;  // pixels the pointer moves up while held
    bool kept;
    int64_t grows;
  } cases[] = {
      {"3 above the list", [&] { return std::pair<int, int> {100, int(list->Top() - 3)}; }, 20, true, 20},
      {"1 above the list", [&] { return std::pair<int, int> {100, int(list->Top() - 1)}; }, 20, false, 0},
      {"5 above the list", [&] { return std::pair<int, int> {100, int(list->Top() - 5)}; }, 20, false, 0},
      {"between Wear and Naked", [&] { return below("BevelButton1"); }, 0, false, 0},
      {"between Edit and Copy to", [&] { return below("BevelButton4"); }, 0, true, 0},
  };
  const auto empty = inWindow(cellOf(-3)), nine = inWindow(cellOf(9)), seven = inWindow(cellOf(7));
  for (const auto& c : cases) {
    const int64_t height = list->Height();
    std::pair<int, int> p;
    steps = {
        [&] { pointer.Click(*id, empty.first, empty.second); return true; },
        until([&] { return w->SelectedProps.empty(); }),
        [&] { pointer.Click(*id, nine.first, nine.second); return true; },
        until([&] { return w->SelectedProps == std::vector<int64_t> {9}; }),
        [&] { p = c.at(); return pointer.MoveTo(*id, p.first, p.second) || true; },
        [&] { pointer.Press(1); return true; },
        [&] { return pointer.MoveTo(*id, p.first, p.second - c.up / 2) || true; },
        [&] { return pointer.MoveTo(*id, p.first, p.second - c.up) || true; },
        [&] { pointer.Release(1); return true; },
        [&] { pointer.HoldKey(0xffe1, true); pointer.Click(*id, seven.first, seven.second); return true; },
        until([&] { return !w->SelectedProps.empty() && w->SelectedProps.back() == 7; }),
        [&] { pointer.HoldKey(0xffe1, false); return true; },
    };
    ASSERT_TRUE(run()) << c.what << ": stopped at step " << step;
    const std::vector<int64_t> want = c.kept ? std::vector<int64_t> {9, 8, 7} : std::vector<int64_t> {7};
    EXPECT_EQ(w->SelectedProps, want) << c.what;
    EXPECT_EQ(list->Height(), height + c.grows) << c.what;
    EXPECT_EQ(list->Top(), w->Height() - list->Height() - 5) << c.what;
  }
  EXPECT_EQ(Pref::catListboxHeight, 106) << "the height the drag left";
}

// Show Tag pressed draws the kind letters of a prop in a dark badge in its cell's bottom-right
// corner, white on 333333, and keeps the choice; pressed again, the corner shows the prop.
TEST_F(PropWindowByPointer, ShowTagDrawsTheKindBadgeAndKeepsTheChoice) {
  props[39].flags = 0x100 | 0x0004 | 0x0020;  // ghost, bounce: "GB"
  rewrite(40);
  ASSERT_FALSE(w->ShowPropIndicators);
  auto near = [](uint32_t px, int r, int g, int b) {
    auto d = [](int a, int c) { return std::abs(a - c) <= 8; };
    return d(int(px >> 16 & 0xFF), r) && d(int(px >> 8 & 0xFF), g) && d(int(px & 0xFF), b);
  };
  // The newest prop's cell is the grid's first, at (4, 3) in the window; the point is in
  // its badge, right of and above the letters.
  const int s = int(w->CellSize()), corner = 4 + s - 2, bottom = 3 + s - 12;
  auto badgeShown = [&](const kc_test::XObserver::Image& img) {
    bool white = false;
    for (int y = 3 + s - 14; y < 3 + s; ++y)
      for (int x0 = 4 + s - 16; x0 < 4 + s; ++x0) white = white || near(img.At(x0, y), 255, 255, 255);
    return near(img.At(corner, bottom), 0x33, 0x33, 0x33) && white;
  };
  // Prop 38, the next cell, has no kind bits: its corner shows the prop. (A cancelled drag's
  // picture gliding back over the grid may hide it for a moment.)
  auto nextPlain = [&](const kc_test::XObserver::Image& img) {
    return near(img.At(4 + 2 * s - 5, 3 + s - 5), props[38].r, props[38].g, props[38].b);
  };
  auto tag = w->Button("chkIndicators");
  const int tx = int(tag->Left() + tag->Width() / 2), ty = int(tag->Top() + tag->Height() / 2);
  std::optional<kc_test::XObserver::Image> img;
  steps = {
      [&] { pointer.Click(*id, tx, ty); return true; },
      until([&] { return (img = x.Grab(*id)) && badgeShown(*img) && nextPlain(*img); }),
  };
  ASSERT_TRUE(run()) << "no badge on the tagged prop, or one on the other";
  EXPECT_TRUE(Pref::showPropIndicators);
  if (std::getenv("KC_KEEP_SHOTS")) img->WritePPM("/tmp/s55-classic-tags.ppm");
  steps = {
      [&] { pointer.Click(*id, tx, ty); return true; },
      until([&] {
        return (img = x.Grab(*id)) && near(img->At(corner, bottom), props[39].r, props[39].g, props[39].b);
      }),
  };
  ASSERT_TRUE(run()) << "the badge stayed";
  EXPECT_FALSE(Pref::showPropIndicators);
}

TEST_F(PropWindowByPointer, PixelsShowTheSelectionAndTheArrow) {
  const fw::Color accent = Theme::GetColor("accent");
  const uint32_t want = uint32_t(accent.red) << 16 | uint32_t(accent.green) << 8 | accent.blue;
  auto near = [&](uint32_t px) {
    auto d = [](int a, int b) { return std::abs(a - b) <= 8; };
    return d(int(px >> 16 & 0xFF), int(want >> 16 & 0xFF)) && d(int(px >> 8 & 0xFF), int(want >> 8 & 0xFF)) &&
           d(int(px & 0xFF), int(want & 0xFF));
  };
  // Prop 38 (the second cell) selected: its frame; the gap between prop 37 (the third cell)
  // and 36 (the next row's first) marked: the line on the third cell's right edge.
  w->SelectedProps = {38};
  w->DragIndex = 37;
  w->ForceArrowRepaint();
  std::optional<kc_test::XObserver::Image> img;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    img = x.Grab(*id);
    return img && near(img->At(4 + 44, 3 + 20)) && near(img->At(4 + 3 * 44 - 1, 3 + 20));
  }, 10000)) << "frame " << std::hex << (img ? img->At(4 + 44, 3 + 20) : 0) << " line " << (img ? img->At(4 + 131, 3 + 20) : 0);
  if (std::getenv("KC_KEEP_SHOTS")) img->WritePPM("/tmp/w68-classic-selection.ppm");
  EXPECT_FALSE(near(img->At(4, 3 + 20))) << "prop 39 is not selected";
  w->DragIndex = -1;
}
