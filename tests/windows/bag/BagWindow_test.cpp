// The bag window's layout rules as numbers, and the real window over a bag on disk: the
// divider stores its height, the editor lock hides the editing buttons and refuses drops.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "props/PropM.h"
#include "platform/gui/Screen.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/gui/Application.h"
#include "platform/base/Localization.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PromptDialog.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ProgressBar.h"
#include <any>
#include "props/BagEdits.h"
#include "props/BagThumbCache.h"
#include "props/PropCatagory.h"
#include "props/PropInfo.h"
#include "ui/Theme.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/WindowLaidOut.h"
#include "tests/support/BagFiles.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/windows/bag/WindowOnBag.h"
#include "platform/gui/TextField.h"
#include <unistd.h>
#include "ui/ThemedBevelButton.h"
#include "ui/themedlist/ThemedList.h"
#include "graphics/MyPicture.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/Mouse.h"
#include "room/model/PropDragRecord.h"
#include "ui/DropdownOwner.h"
#include "ui/controls/ThemedDropdownOverlay.h"

namespace {

namespace bf = kc_test::bagfiles;

TEST(BagWindowLayout, RectanglesAtTheMinimumWidthAndAShortList) {
  const auto l = BagWindow::LayoutFor(265, 400, 60);
  EXPECT_EQ(l.L, 163);
  EXPECT_EQ(l.search.width, 87);
  EXPECT_EQ(l.btnSize.left, 95);
  EXPECT_EQ(l.cats.top, 400 - 64);
  EXPECT_EQ(l.B, 400 - 84);
  EXPECT_EQ(l.minHeight, 326);
  // P = B - 248 with B = H - 4 - 80 for lists up to 80: 55 hides, 56 shows at R + 17, 90 at R.
  for (auto [P, shown, left] : {std::tuple {55, false, 0}, std::tuple {56, true, 17}, std::tuple {90, true, 0}}) {
    const int64_t H = P + 248 + 84;
    const auto p = BagWindow::LayoutFor(300, H, 60);
    EXPECT_EQ(p.P, P);
    EXPECT_EQ(p.previewShown, shown) << P;
    if (shown) {
      EXPECT_EQ(p.preview.left, p.R + left) << P;
    }
  }
}

TEST(BagWindowLayout, ClampCatsH) {
  EXPECT_EQ(BagWindow::ClampCatsH(200, 280), 50);
  EXPECT_EQ(BagWindow::ClampCatsH(400, 700), 350);
  EXPECT_EQ(BagWindow::ClampCatsH(10, 700), 50);
  EXPECT_EQ(BagWindow::ClampCatsH(1000, 400), 154);
}

struct BagWindowOnBag : bagtest::WindowOnBag<BagWindow> {
  void SetUp() override {
    WindowOnBag::SetUp();
    std::vector<bf::Prop> props;
    for (int i = 0; i < 4; ++i) props.push_back({"p" + std::to_string(i), 40 + i, 0x90u + uint32_t(i), 50, 60, 70});
    Open(props, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3}}, {"2-Hats.favs", {}}});
  }
  // The bag written with these props and categories, and the window open on its Bag.
  void Open(const std::vector<bf::Prop>& props, const std::vector<bf::Category>& categories) {
    bf::WriteBag(bag(), props, categories);
    reopen();
    Pref::catListboxHeight = 0;
    PropM::CurrentCatagoryIndex = 1;
    w = std::make_shared<BagWindow>();
    w->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  }
  // A drag out of this window's Bag of the props at those positions.
  PropDragRecord OwnDrag(std::vector<std::pair<int32_t, uint32_t>> props, std::vector<int64_t> positions) {
    PropDragRecord record;
    record.sourceWindow = w.get();
    record.category = 1;
    record.props = std::move(props);
    record.positions = std::move(positions);
    return record;
  }
};

TEST_F(BagWindowOnBag, OpensOnTheBagAndTheDividerStoresItsHeight) {
  EXPECT_EQ(w->mCatsH, 86) << "no stored height: 86";
  EXPECT_EQ(w->cats()->RowCount(), 3);
  EXPECT_EQ(w->grid()->ItemCount(), 4);
  EXPECT_EQ(w->Title(), "Prop Bag");
  const int64_t dividerY = w->grid()->Top() + w->grid()->Height() + 2;
  ASSERT_TRUE(w->InDivider(10, dividerY));
  EXPECT_FALSE(w->InDivider(3, dividerY));
  const int64_t before = w->mCatsH;
  ASSERT_TRUE(w->DividerDown(10, dividerY));
  w->DividerDrag(dividerY - 20);
  w->DividerUp();
  EXPECT_EQ(w->mCatsH, std::min<int64_t>(before + 20, BagWindow::ClampCatsH(before + 20, w->Height())));
  EXPECT_EQ(Pref::catListboxHeight, w->mCatsH);
}

// The divider dragged with the mouse: far up the list stops at the window's height less 246,
// at most 350; far down at 50; each release stores the height.
TEST_F(BagWindowOnBag, TheDividerDraggedWithTheMouseStopsAtItsLimits) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Prop Bag")).has_value(); }, 3000));
  kc_test::XPointer pointer;
  // The selected row, the Bag's (second), drawn where the list now lies: the divider is there too.
  auto bagRowAt = [&](int64_t top) { return std::pair<int, int>(int(w->cats()->Left() + 10), int(top + 36)); };
  std::optional<uint32_t> selected;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    const auto [sx, sy] = bagRowAt(w->cats()->Top());
    const auto shot = x.Grab(*id);
    if (shot && sx < shot->width && sy < shot->height) selected = shot->At(sx, sy);
    return selected && *selected != shot->At(sx, int(w->cats()->Top()) + 12);
  }, 10000));
  auto drawnInPlace = [&] {
    const auto [sx, sy] = bagRowAt(w->cats()->Top());
    const auto shot = x.Grab(*id);
    return shot && sy < shot->height && shot->At(sx, sy) == *selected;
  };
  struct Case {
    int64_t height;
    bool up;
    int64_t list;
  } cases[] = {{400, true, 154}, {400, false, 50}, {700, true, 350}};
  for (const auto& c : cases) {
    w->Resize(300, c.height);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Height() == c.height && w->cats()->Top() == c.height - 4 - w->mCatsH && drawnInPlace(); }, 10000))
        << c.height;
    const int y = int(w->grid()->Top() + w->grid()->Height() + 3);
    ASSERT_TRUE(pointer.Drag(*id, 50, y, 50, c.up ? 5 : int(c.height) - 5, 1, 10));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->mCatsH == c.list && !w->mDivDrag; }, 10000))
        << c.height << (c.up ? " up: " : " down: ") << w->mCatsH;
    EXPECT_EQ(Pref::catListboxHeight, c.list) << "stored on release";
    EXPECT_EQ(w->cats()->Height(), c.list);
    ASSERT_TRUE(kc_test::RunLoopUntil(drawnInPlace, 10000)) << "the list is drawn at its new height";
  }
}

// The size button's menu, opened with the mouse and chosen from with the keys: exactly one
// row carries the check mark (Medium for a stored size that is none of the three), and a
// choice sets the grid's cells and the setting. Show Tag flips with each click and is
// stored the same way.
TEST_F(BagWindowOnBag, TheSizeMenuAndShowTagWorkFromTheMouseAndKeys) {
  Pref::propBagCellSize = 50;
  Pref::showPropIndicators = true;
  w->Close();
  w = std::make_shared<BagWindow>();
  w->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  EXPECT_EQ(w->grid()->CellSize(), 66);
  EXPECT_TRUE(w->grid()->ShowTags());
  EXPECT_TRUE(w->button("btnTags")->Value()) << "pressed as stored";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Prop Bag")).has_value(); }, 3000));
  ASSERT_TRUE(x.FocusSteadily(*id));
  const auto presented = Dropdown::Present;
  Dropdown::Present = PresentThemedDropdown;
  auto size = w->btnSize();
  struct Case {
    int row;
    std::vector<std::string> shown;
    int64_t cell;
  } cases[] = {{2, {"Small", "\u2713 Medium", "Large"}, 88}, {0, {"Small", "Medium", "\u2713 Large"}, 44},
               {1, {"\u2713 Small", "Medium", "Large"}, 66}};
  for (const auto& c : cases) {
    ASSERT_TRUE(x.Click(*id, int(size->Left() + 20), int(size->Top() + 11)));
    ASSERT_TRUE(kc_test::RunLoopUntil([] { return Globals::gActiveDropdown && Globals::gActiveDropdown->IsOpen(); }, 10000));
    auto menu = Globals::gActiveDropdown;
    EXPECT_EQ(menu->mItems, c.shown) << c.cell;
    EXPECT_EQ(menu->Top(), size->Top() + size->Height()) << "the list opens below the button";
    // Chosen with the keys, as the open list takes them.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return menu->listCanvas().HasFocus(); }, 10000));
    while (menu->mSelected != c.row) {
      const int64_t was = menu->mSelected;
      ASSERT_TRUE(x.PressKey(was < c.row ? "Down" : "Up"));
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return menu->mSelected != was; }, 10000));
    }
    ASSERT_TRUE(x.PressKey("Return"));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !menu->IsOpen() && w->grid()->CellSize() == c.cell; }, 10000)) << c.cell;
    EXPECT_EQ(Pref::propBagCellSize, c.cell);
  }
  Dropdown::Present = presented;

  auto tags = w->button("btnTags");
  for (const bool on : {false, true}) {
    ASSERT_TRUE(x.Click(*id, int(tags->Left() + 20), int(tags->Top() + 11)));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->grid()->ShowTags() == on; }, 10000)) << on;
    EXPECT_EQ(tags->Value(), on);
    EXPECT_EQ(Pref::showPropIndicators, on);
  }
  Pref::showPropIndicators = false;
  Pref::propBagCellSize = 66;
}

TEST_F(BagWindowOnBag, TabMovesTheFocusAmongTheGridTheSearchFieldAndTheListOnly) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Prop Bag")).has_value(); }, 3000));
  x.Focus(*id);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.HasFocus(*id); }, 10000));
  ASSERT_TRUE(x.Click(*id, 30, 15));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->search()->HasFocus(); }, 10000));
  for (const char* next : {"cats", "grid", "search", "cats"}) {
    ASSERT_TRUE(x.PressKey("Tab"));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->Focus() && w->Focus()->Name() == next; }, 10000))
        << next << ", not " << (w->Focus() ? w->Focus()->Name() : std::string("nothing"));
  }
}

TEST_F(BagWindowOnBag, TheEditorLockHidesTheEditingButtons) {
  w->SetEditorLock(true);
  for (const char* name : {"btnNew", "btnEdit", "btnCopy", "btnMove", "btnAddCat", "btnDelCat"})
    EXPECT_FALSE(w->button(name)->Visible()) << name;
  EXPECT_TRUE(w->button("btnWear")->Visible());
  EXPECT_FALSE(w->cats()->Enabled());
  w->SetEditorLock(false);
  EXPECT_TRUE(w->button("btnNew")->Visible());
}

TEST_F(BagWindowOnBag, ButtonsFollowTheSelectionAndTheCategory) {
  w->grid()->SelectCats({3, 2});
  EXPECT_TRUE(w->button("btnWear")->Enabled());
  EXPECT_FALSE(w->button("btnEdit")->Enabled());
  EXPECT_FALSE(w->button("btnDelCat")->Enabled()) << "the Bag is never deleted";
  w->PickCategory(0, false);
  EXPECT_EQ(w->button("btnDelCat")->Caption(), Strings::empty());
  EXPECT_EQ(w->Title(), "Prop Bag: Trash");
  w->PickCategory(2, false);
  EXPECT_EQ(w->Title(), "Prop Bag: Hats");
}

TEST_F(BagWindowOnBag, TextTypedIntoTheSearchFieldFiltersTheGrid) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  const bool found = kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Prop Bag")).has_value(); }, 3000);
  ASSERT_TRUE(found);
  x.Focus(*id);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.HasFocus(*id); }, 10000));
  x.Click(*id, 30, 15);  // as a person clicks into the field
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->search()->HasFocus(); }, 10000));
  ASSERT_TRUE(x.TypeText("p2"));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->grid()->ItemCount() == 1; }, 10000))
      << w->search()->Text() << " shows " << w->grid()->ItemCount();
  EXPECT_EQ(w->grid()->CatIndexAt(0), 2);
  EXPECT_EQ(w->grid()->EmptyText(), Strings::bagNoMatch()) << "the text for a filter that matches nothing";
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->grid()->ItemCount() == 4; }, 10000)) << "Escape clears the filter";
}

TEST_F(BagWindowOnBag, CopyInPlaceMoveAndDeleteReachTheFiles) {
  // The Bag holds p0..p3 (ids 40..43): B and D are positions 1 and 3.
  w->grid()->SelectCats({1, 3});
  w->CopySelectedTo(1);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), (std::vector<int32_t> {40, 41, 42, 43, 41, 43}))
      << "copies in place follow the last selected";
  w->grid()->SelectCats({0, 2});
  w->MoveSelectedTo(2);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs"), (std::vector<int32_t> {40, 42}));
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), (std::vector<int32_t> {41, 43, 41, 43}));

  // To the Trash, then out of it for good after the question.
  int asked = 0;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    ++asked;
    return &d.ActionButton;
  };
  w->grid()->SelectCats({0});
  w->DeleteSelected();
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "Trash.favs"), (std::vector<int32_t> {41}));
  EXPECT_EQ(asked, 0) << "to the Trash without a question";
  w->PickCategory(0, false);
  w->grid()->SelectAll();
  w->DeleteSelected();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(bf::FavIds(bag() / "Trash.favs").empty());

  // Deleting the lowest user category: its props go to the Trash, the Bag becomes current.
  w->PickCategory(2, false);
  w->DeleteOrEmptyCategory();
  fw::MessageDialog::TestHook = nullptr;
  EXPECT_FALSE(bagtest::fs::exists(bag() / "2-Hats.favs"));
  EXPECT_EQ(PropM::CurrentCatagoryIndex, 1);
  EXPECT_EQ(bf::FavIds(bag() / "Trash.favs"), (std::vector<int32_t> {40, 42}));
  EXPECT_EQ(w->cats()->RowCount(), 2);
}

TEST_F(BagWindowOnBag, GridMenuRowsFollowTheSelectionAndTheLock) {
  struct Row {
    std::string caption;
    bool enabled;
  };
  std::vector<Row> rows;
  std::string choose;
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& root) -> std::shared_ptr<fw::MenuItem> {
    rows.clear();
    std::shared_ptr<fw::MenuItem> picked;
    for (int64_t i = 0; i < root.Count(); ++i) {
      auto it = root.ItemAt(i);
      rows.push_back({it->Caption(), it->Enabled()});
      if (const auto* t = std::any_cast<std::string>(&it->Tag()); t && *t == choose) picked = it;
    }
    return picked;
  };
  w->grid()->SelectCats({3, 2, 1});
  w->ShowGridMenu(2);
  auto captions = [&] {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.caption + (r.enabled ? "" : " (off)"));
    return out;
  };
  EXPECT_EQ(captions(), (std::vector<std::string> {"Wear", "Edit (off)", "-", "Move to", "Copy to", "Delete",
                                                   "Duplicate (off)", "-", "Naked", "-", "Rebuild thumbnail (off)"}))
      << "three selected";
  w->grid()->SelectCats({2});
  w->SetEditorLock(true);
  choose = "copyid:42";
  w->ShowGridMenu(2);
  EXPECT_EQ(fw::Clipboard::Text(), "42") << "the id row put the id on the clipboard";
  EXPECT_EQ(captions().front(), "Name: p2");
  EXPECT_EQ(captions()[5], "Edit (off)") << "the lock keeps editing out";
  EXPECT_EQ(captions().back(), "Rebuild thumbnail") << "the thumbnail may be rebuilt under the lock";
  fw::MenuItem::PopUpTestHook = nullptr;
}

TEST_F(BagWindowOnBag, ADropAfterAFinishedDragChangesNothing) {
  // A drag out of the grid ends (its scope clears the record) without a drop here; a text
  // dropped later from another window meets no prop drag and moves nothing.
  {
    PropDragRecord record;
    record.sourceWindow = w.get();
    record.category = 1;
    record.props = {{40, 0x90u}};
    record.positions = {0};
    PropDragScope scope(record);
  }
  fw::DragItem text(*w->grid(), 0, 0, 10, 10);
  text.SetText("hello");
  w->grid()->Event_DragOver(10, 10, text, fw::DragItem::ActionMove);
  w->grid()->Event_DropObject(text, fw::DragItem::ActionMove);
  w->cats()->Event_DropObject(text, fw::DragItem::ActionMove);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), (std::vector<int32_t> {40, 41, 42, 43}));
  EXPECT_TRUE(bf::FavIds(bag() / "2-Hats.favs").empty());

  // While a drag of the window's own props is on, a drop in the grid reorders.
  PropDragRecord record;
  record.sourceWindow = w.get();
  record.category = 1;
  record.props = {{40, 0x90u}};
  record.positions = {0};
  PropDragScope scope(record);
  w->DropIntoGrid(2, 10);  // before the first cell: the newest place
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), (std::vector<int32_t> {41, 42, 43, 40}));
  // Under the editor lock a drop is refused.
  w->SetEditorLock(true);
  w->DropIntoGrid(2, 10);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), (std::vector<int32_t> {41, 42, 43, 40}));
}

// The Add button names the new category after the interface's "New", in its language.
TEST_F(BagWindowOnBag, AddNamesTheNewCategoryInTheInterfaceLanguage) {
  fw::Localization::ClearTranslations();
  fw::Localization::AddTranslation("de", "Strings.neww", "Neu");
  fw::Localization::SetInterfaceLanguage("de");
  ASSERT_TRUE(PropM::AddCategory("Neu1"));
  w->FillCats();
  int asked = 0;
  fw::PromptTestHook = [&](const fw::PromptRequest&) {
    ++asked;
    return std::optional<std::optional<std::string>>(std::optional<std::string>());  // Cancel keeps the name
  };
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Prop Bag")).has_value(); }, 3000));
  auto add = w->ControlAs<ThemedBevelButton>("btnAddCat");
  ASSERT_TRUE(add);
  // Where the button stands once the size the bag asked for as it opened is laid out.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::LaidOutAtItsSize(*w); }, 10000));
  ASSERT_TRUE(x.Click(*id, int(add->Left() + add->Width() / 2), int(add->Top() + add->Height() / 2)));
  const bool added = kc_test::RunLoopUntil([&] { return PropM::PropCatagories.size() == 5 && asked > 0; }, 10000);
  fw::PromptTestHook = nullptr;
  fw::Localization::ClearTranslations();
  fw::Localization::SetInterfaceLanguage({});
  ASSERT_TRUE(added);
  EXPECT_EQ(PropM::PropCatagories[4]->name, "Neu2") << "Neu1 is taken";
  EXPECT_TRUE(bagtest::fs::exists(bag() / "4-Neu2.favs"));
}

TEST_F(BagWindowOnBag, RenamingACategory) {
  // A second user category, so that a name can be taken.
  ASSERT_TRUE(PropM::AddCategory("Shoes"));
  w->FillCats();
  std::string answer;
  fw::PromptTestHook = [&](const fw::PromptRequest&) { return std::optional<std::optional<std::string>>(answer); };
  struct Case {
    std::string typed, name;
  } cases[] = {
      {"  Caps  ", "Caps"},   // spaces trimmed
      {"Shoes", "New1"},      // taken by another: a free default name instead
      {"Trash", "New1"},      // the Trash's name is taken too (New1 is this one's own now)
      {"shoes", "New1"},      // taken in other letters all the same
      {"NEW1", "New1"},       // its own name in other letters: unchanged
      {"", "New1"},           // empty: unchanged
      // No file can take these names: a beep, and the old name and file stay.
      {"a/b", "New1"},
      {std::string(300, 'x'), "New1"},
  };
  for (const auto& c : cases) {
    answer = c.typed;
    w->RenameCategory(2);
    EXPECT_EQ(PropM::PropCatagories[2]->name, c.name) << c.typed;
    EXPECT_TRUE(bagtest::fs::exists(bag() / ("2-" + c.name + ".favs"))) << c.typed;
  }
  // The list shows the name the file carries.
  EXPECT_EQ(w->cats()->RowAt(w->cats()->RowCount() - 3)->Cell(0), "New1");
  fw::PromptTestHook = nullptr;
  w->RenameCategory(1);  // fixed: a notice, no prompt (and a beep without a room)
  EXPECT_EQ(PropM::PropCatagories[1]->name, Strings::bag());
}

TEST(BagWindowMoveCategory, RowAndGapArithmetic) {
  std::string reason;
  // Trash, Bag, A, B, C: A (2) to gap 0 puts A on top, then C, B.
  EXPECT_EQ(BagWindow::MoveCategoryOrder(4, 2, 0, reason), (std::vector<int64_t> {0, 1, 3, 4, 2}));
  for (auto [from, to] : {std::pair {0, 0}, {1, 0}, {5, 0}, {2, 4}, {2, 5}, {2, -1}}) {
    EXPECT_FALSE(BagWindow::MoveCategoryOrder(4, from, to, reason)) << from << " to " << to;
    EXPECT_EQ(reason, "move refused: not a user category, or below the Bag");
  }
  for (int to : {2, 3}) {  // the gaps just above and below A's own row
    EXPECT_FALSE(BagWindow::MoveCategoryOrder(4, 2, to, reason));
    EXPECT_EQ(reason, "move: already there");
  }
}

TEST_F(BagWindowOnBag, MovingACategoryRenamesTheFilesAndLogs) {
  w->Close();
  bagtest::fs::remove(bag() / "2-Hats.favs");
  bf::WriteBag(bag(), {{"x", 40, 0x90u, 1, 2, 3}},
               {{"Trash.favs", {}}, {"KeldarChat.favs", {0}}, {"2-A.favs", {}}, {"3-B.favs", {}}, {"4-C.favs", {}}});
  reopen();
  w = std::make_shared<BagWindow>();
  w->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  w->MoveCategory(2, 0);
  for (const char* f : {"4-A.favs", "3-C.favs", "2-B.favs"}) EXPECT_TRUE(bagtest::fs::exists(bag() / f)) << f;
  EXPECT_EQ(PropM::CurrentCatagoryIndex, 4);
  EXPECT_EQ(logged("[BAG] move category 2 to gap 0 of 5 rows"), 1);
  EXPECT_EQ(logged("[BAG] moved to row 0; now 4:A=4-A.favs, 3:C=3-C.favs, 2:B=2-B.favs"), 1);
  EXPECT_EQ(w->cats()->RowAt(0)->Cell(0), "A");
  w->SetEditorLock(true);
  w->MoveCategory(2, 0);
  EXPECT_EQ(logged("[BAG] move refused: editor open"), 1);
}

TEST_F(BagWindowOnBag, CategoryMenuRowsByRow) {
  std::vector<bool> enabled;
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& root) -> std::shared_ptr<fw::MenuItem> {
    enabled.clear();
    for (int64_t i = 0; i < root.Count(); ++i)
      if (root.ItemAt(i)->Caption() != "-") enabled.push_back(root.ItemAt(i)->Enabled());
    return nullptr;
  };
  // Rows: Hats (the only user category), Bag, Trash. Rename, Delete, Up, Down, Top, Bottom.
  w->ShowCategoryMenu(0);
  EXPECT_EQ(enabled, (std::vector<bool> {true, true, false, false, false, false})) << "Hats: nowhere to move";
  w->ShowCategoryMenu(1);
  EXPECT_EQ(enabled, (std::vector<bool> {false, false, false, false, false, false})) << "the Bag";
  w->ShowCategoryMenu(2);
  EXPECT_EQ(enabled, (std::vector<bool> {false, true, false, false, false, false})) << "the Trash: Empty only";
  fw::MenuItem::PopUpTestHook = nullptr;
}

TEST_F(BagWindowOnBag, DragTrackedInScreenCoordinates) {
  const int64_t gx = w->Left() + w->grid()->Left() + 10, gy = w->Top() + w->grid()->Top() + 10;
  EXPECT_FALSE(w->MacDragOver(w->Left() + w->Width(), gy)) << "the right edge is outside";
  EXPECT_FALSE(w->MacDragDrop(w->Left() - 1, gy));
  // With the window's own drag on: over the grid a mark, over Hats the drop title.
  PropDragRecord record;
  record.sourceWindow = w.get();
  record.category = 1;
  record.props = {{40, 0x90u}};
  record.positions = {0};
  PropDragScope scope(record);
  EXPECT_TRUE(w->MacDragOver(gx, gy));
  EXPECT_GE(w->grid()->mDropPos, 0);
  const int64_t hx = w->Left() + w->cats()->Left() + 20, hy = w->Top() + w->cats()->Top() + 12;
  EXPECT_TRUE(w->MacDragOver(hx, hy));
  EXPECT_EQ(w->grid()->mDropPos, -1);
  EXPECT_EQ(w->Title(), "Prop Bag: \u2192 Hats");
  EXPECT_TRUE(w->MacDragDrop(hx, hy));
  EXPECT_EQ(w->Title(), "Prop Bag");
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs"), (std::vector<int32_t> {40}));
}

// More categories than the list shows: a drag of the bag's own held near the list's top
// edge scrolls it a row, as one near the grid's edge scrolls the grid, so that every row can
// be reached; one over the list's middle leaves it where it is.
struct BagWindowOnManyCategories : BagWindowOnBag {
  void SetUp() override {
    WindowOnBag::SetUp();
    std::vector<bf::Category> files {{"Trash.favs", {}}, {"KeldarChat.favs", {0}}};
    for (int i = 2; i < 16; ++i) files.push_back({std::to_string(i) + "-C" + std::to_string(i) + ".favs", {}});
    Open({{"p0", 40, 0x90u, 50, 60, 70}}, files);
  }
};

TEST_F(BagWindowOnManyCategories, ADragNearTheListsEdgeScrollsIt) {
  auto list = w->cats();
  ASSERT_EQ(list->RowCount(), 16);
  ASSERT_GT(list->MaxTop(), 0) << "the list shows every row";
  PropDragScope scope(OwnDrag({{40, 0x90u}}, {0}));
  // The list opens scrolled to the Bag's row, its last but one.
  const int64_t shown = list->ScrollTop();
  ASSERT_GT(shown, 0);
  const int64_t lx = w->Left() + list->Left() + 20, ly = w->Top() + list->Top();
  EXPECT_TRUE(w->MacDragOver(lx, ly + list->Height() / 2));
  EXPECT_EQ(list->ScrollTop(), shown) << "over the middle";
  EXPECT_TRUE(w->MacDragOver(lx, ly + 2));
  EXPECT_LT(list->ScrollTop(), shown) << "near the top edge";
  w->MacDragEnd();
}

TEST_F(BagWindowOnBag, TheNewMenuAndTheCategoryMenusRows) {
  auto rows = [&](const char* name) {
    auto b = w->button(name);
    b->OnBuildMenu(*b);
    return b->ItemsSnapshot();
  };
  EXPECT_EQ(rows("btnNew"), (std::vector<std::string> {"Paste image", "", "Import file", "Import folder", "",
                                                        "Prop", "Animated prop (paint from scratch)"}));
  EXPECT_EQ(rows("btnCopy"), (std::vector<std::string> {"Hats", "Bag", "", "Trash"}));
  EXPECT_EQ(w->mMenuCats, (std::vector<int64_t> {2, 1, -1, 0}));
  EXPECT_EQ(rows("btnMove"), (std::vector<std::string> {"Hats", "", "Trash"})) << "not the category shown";
  w->PickCategory(0, false);
  EXPECT_EQ(rows("btnMove"), (std::vector<std::string> {"Hats", "Bag"})) << "from the Trash: no Trash row";
}

TEST_F(BagWindowOnBag, UploadProgressSequence) {
  auto bar = w->progress();
  EXPECT_FALSE(bar->Visible());
  w->UploadStart();
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Value(), 10);
  w->UploadValue(20, false);
  EXPECT_EQ(bar->Value(), 20);
  w->UploadValue(-5, true);
  EXPECT_EQ(bar->Value(), 0) << "clamped, and a lower value moves the bar back";
  w->UploadValue(150, true);
  EXPECT_EQ(bar->Value(), 100);
  w->UploadValue(40, true);
  EXPECT_EQ(bar->Value(), 100) << "a full bar stays full";
  w->UploadDoneSoon();
  w->UploadStart();  // within 800 ms: the pending hide is cancelled
  EXPECT_EQ(bar->Value(), 10);
  EXPECT_EQ(w->progTimer.RunMode(), fw::Timer::Mode::Off) << "the earlier call's hide is still pending";
  EXPECT_TRUE(bar->Visible());
  w->UploadDoneSoon();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !bar->Visible(); }, 10000));
}

TEST_F(BagWindowOnBag, CombinePicksBecomeFramesInPickOrder) {
  // p1 gets offsets -10, 5: its frame puts it at 79, 94; the others at 89, 89.
  std::vector<bf::Prop> props;
  for (int i = 0; i < 3; ++i) props.push_back({"c" + std::to_string(i), 60 + i, 0xA0u + uint32_t(i), uint8_t(80 * i), 200, 40});
  props[1].dx = -10;
  props[1].dy = 5;
  bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2}}});
  w->Close();
  reopen();
  w = std::make_shared<BagWindow>();
  w->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));

  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  w->EnterCombine();
  EXPECT_TRUE(w->combineMode);
  EXPECT_FALSE(w->button("btnWear")->Enabled());
  // The grid's view is filled on a loop turn after the window shows (late on a slow machine).
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->grid()->LastPos() == 2; }, 20000));
  // Picks C, A, B: view positions 0, 2, 1 of the view 2 1 0.
  w->grid()->TogglePick(0);
  w->grid()->TogglePick(2);
  w->grid()->TogglePick(1);
  EXPECT_EQ(w->grid()->PickedIndexes(), (std::vector<int64_t> {2, 0, 1}));
  const auto frames = w->CombineFrames(w->grid()->PickedIndexes());
  ASSERT_EQ(frames.size(), 3u);
  auto px = [](const MyPicture& f, int x, int y) { return f.mNativePic->Pixels()[y * 220 + x]; };
  EXPECT_EQ(px(*frames[0], 89 + 20, 89 + 20) & 0xFFFFFF, 0xA0C828u) << "C first, at 89 + 0";
  EXPECT_EQ(px(*frames[0], 88, 88) >> 24, 0u) << "transparent around the prop";
  EXPECT_EQ(px(*frames[2], 79, 94) >> 24, 0xFFu) << "B at 89 - 10, 89 + 5";
  EXPECT_EQ(px(*frames[2], 78, 94) >> 24, 0u);

  // Escape starts over; a range of thousands of picks makes no more than 180 frames.
  EXPECT_TRUE(w->Event_KeyDown(std::string(1, char(27))));
  EXPECT_TRUE(w->grid()->PickedIndexes().empty());
  EXPECT_EQ(w->CombineFrames(std::vector<int64_t>(181, 0)).size(), 180u);
  w->ExitCombine();
  fw::MessageBoxTestHook = nullptr;
  EXPECT_TRUE(w->button("btnNew")->Enabled());
}

TEST(BagWindowDrag, TheOutlineFollowsThePictureTheZoomAndTheCellSetting) {
  struct Case {
    int64_t w, h;
    double zoom;
    bool big;
    BagWindow::Rect want;
  };
  // The pointer at (100, 50) in every case.
  for (const Case& c : {Case {30, 20, 1.5, false, {78, 35, 45, 30}}, Case {0, 0, 1.5, false, {78, 28, 44, 44}},
                        Case {0, 0, 1.0, true, {56, 6, 88, 88}}, Case {1, 1, 0.3, false, {100, 50, 1, 1}},
                        Case {44, 0, 1.0, false, {78, 28, 44, 44}}}) {
    const auto r = BagWindow::DragRect(100, 50, c.w, c.h, c.zoom, c.big);
    EXPECT_EQ((std::vector<int64_t> {r.left, r.top, r.width, r.height}),
              (std::vector<int64_t> {c.want.left, c.want.top, c.want.width, c.want.height}))
        << c.w << " x " << c.h << " at " << c.zoom;
  }
}

TEST(BagWindowLocate, TheCategoryHoldingMostWinsTheEarlierOnATie) {
  const auto saved = PropM::PropCatagories;
  const int64_t savedIndex = PropM::CurrentCatagoryIndex;
  // 0 the Trash, 1 the Bag, 2 to 7 user categories.
  const std::vector<std::vector<int32_t>> held = {{9}, {1, 2}, {}, {}, {}, {1, 2}, {3}, {}};
  PropM::PropCatagories.clear();
  for (const auto& ids : held) {
    auto c = std::make_shared<PropM::PropCatagory>();
    c->catID = ids;
    c->catCRC.assign(ids.size(), 0);
    PropM::PropCatagories.push_back(c);
  }
  auto props = [](std::vector<int64_t> ids) {
    std::vector<std::shared_ptr<PropInfo>> out;
    for (int64_t id : ids) out.push_back(id ? std::make_shared<PropInfo>(id) : nullptr);
    return out;
  };
  struct Case {
    int64_t shown;
    std::vector<int64_t> ids;
    int64_t best;
  };
  for (const Case& c : {Case {7, {1, 2}, 1}, Case {5, {1, 2}, 5}, Case {1, {9}, 0}, Case {7, {}, -1},
                        Case {7, {4}, -1}, Case {7, {0, 3, 1}, 1}, Case {1, {3, 3}, 6}}) {
    PropM::CurrentCatagoryIndex = c.shown;
    EXPECT_EQ(BagWindow::BestCategoryFor(props(c.ids)), c.best) << "shown " << c.shown << ", " << c.ids.size() << " props";
  }
  PropM::PropCatagories = saved;
  PropM::CurrentCatagoryIndex = savedIndex;
}

TEST_F(BagWindowOnBag, LocatingPropsShowsTheirCategoryOrSaysTheyAreNotThere) {
  // p1 and p2 leave the Bag for Hats, p1 listed there twice.
  auto& bagCat = *PropM::PropCatagories[1];
  auto& hats = *PropM::PropCatagories[2];
  hats.InsertProp(0, 41, 0x91u, true);
  hats.InsertProp(1, 42, 0x92u, true);
  hats.InsertProp(2, 41, 0x91u, true);
  bagCat.RemoveProp(2);
  bagCat.RemoveProp(1);
  w->FillCats();
  ASSERT_EQ(hats.catID, (std::vector<int32_t> {41, 42, 41}));
  w->search()->SetText("p");
  std::vector<std::string> boxes;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    boxes.push_back(text);
    return true;
  };
  w->LocateProps({std::make_shared<PropInfo>(12345)});
  EXPECT_EQ(boxes, (std::vector<std::string> {Strings::currentlywornpropsnotfound()}));
  EXPECT_EQ(PropM::CurrentCatagoryIndex, 1);
  EXPECT_EQ(w->search()->Text(), "p") << "nothing else changes";

  w->LocateProps({std::make_shared<PropInfo>(41), std::make_shared<PropInfo>(42)});
  fw::MessageBoxTestHook = nullptr;
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(PropM::CurrentCatagoryIndex, 2);
  EXPECT_EQ(w->grid()->CategoryIndex(), 2);
  EXPECT_EQ(w->search()->Text(), "");
  auto picked = w->grid()->SelectedIndexes();
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<int64_t> {0, 1})) << "the first entry of a prop listed twice";
}

TEST_F(BagWindowOnBag, CountPillsAndTheDropRowAreDrawnInTheirColours) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Prop Bag")).has_value(); }, 3000));
  auto list = w->cats();
  // Rows from the top: Hats, Bag (selected), Trash.
  auto rowMiddle = [&](int64_t row) { return int(list->Top() + list->RowY(row) + list->RowHeight() / 2); };
  const fw::Color panel = Theme::GetColor("bg_panel");
  auto rgb = [](fw::Color c) { return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue); };
  auto close = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 3) return false;
    return true;
  };
  auto count = [&](const kc_test::XObserver::Image& img, int y, uint32_t colour) {
    int n = 0;
    for (int64_t x0 = list->Left(); x0 < list->Left() + list->Width(); ++x0) n += close(img.At(int(x0), y), colour);
    return n;
  };
  const uint32_t pill = rgb(PropGrid::Blend(panel, Theme::GetColor("text_secondary"), 0.16));
  const uint32_t selectedPill = rgb(Theme::GetColor("bg_window"));
  std::optional<kc_test::XObserver::Image> img;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (img = x.Grab(*id)) && count(*img, rowMiddle(2), pill) >= 8; }, 10000))
      << "no count pill on the Trash row";
  EXPECT_LT(count(*img, rowMiddle(2), pill), list->Width() / 3) << "a pill, not the row's background";
  EXPECT_GE(count(*img, rowMiddle(1), selectedPill), 8) << "the selected row's pill";
  EXPECT_LT(count(*img, rowMiddle(1), selectedPill), list->Width() / 3);

  // The row a drag is over is filled with the accent blended into the panel at 0.35.
  const uint32_t drop = rgb(PropGrid::Blend(panel, Theme::GetColor("accent"), 0.35));
  w->mDropCatRow = 0;
  list->Refresh(false);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return (img = x.Grab(*id)) && count(*img, rowMiddle(0), drop) >= 60; }, 10000))
      << "the drop row is not filled";
  w->mDropCatRow = -1;
}

TEST_F(BagWindowOnBag, NoDragStartsUnderAnEditorOrInCombineMode) {
  // A drag that starts records the pressed prop's size; none of these may.
  Globals::mWinBagDragWidth = -7;
  PropM::propEditorOpen = true;
  int64_t beeps = fw::BeepCount();
  w->BeginDrag(0);
  EXPECT_EQ(fw::BeepCount(), beeps + 1) << "an open editor beeps";
  PropM::propEditorOpen = false;
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  w->EnterCombine();
  beeps = fw::BeepCount();
  w->BeginDrag(0);
  EXPECT_EQ(fw::BeepCount(), beeps) << "combine mode refuses silently";
  w->ExitCombine();
  fw::MessageBoxTestHook = nullptr;
  w->BeginDrag(int64_t(PropM::PropCatagories[1]->catID.size()));
  EXPECT_EQ(Globals::mWinBagDragWidth, -7);
}

TEST_F(BagWindowOnBag, DropsOnACategoryRow) {
  // The Bag holds A B C D (ids 40 to 43); rows from the top: Hats, Bag, Trash.
  const std::pair<int32_t, uint32_t> A {40, 0x90u}, B {41, 0x91u}, C {42, 0x92u}, D {43, 0x93u};
  struct Case {
    const char* what;
    PropDragRecord::Source source;
    std::vector<std::pair<int32_t, uint32_t>> props;
    std::vector<int64_t> positions;
    std::vector<int32_t> hatsBefore;
    int64_t row, action;
    bool locked;
    std::vector<int32_t> hats, bagAfter;
  };
  using S = PropDragRecord::Source;
  const std::vector<Case> cases = {
      {"a move saves the last dragged first", S::Bag, {A, D, B}, {0, 3, 1}, {}, 0, 2, false, {41, 43, 40}, {42}},
      {"a copy leaves the source", S::Bag, {A, D, B}, {0, 3, 1}, {}, 0, 1, false, {41, 43, 40}, {40, 41, 42, 43}},
      {"one already there refuses all", S::Bag, {A, D, B}, {0, 3, 1}, {43}, 0, 2, false, {43}, {40, 41, 42, 43}},
      {"onto its own row", S::Bag, {B}, {1}, {}, 1, 2, false, {}, {40, 41, 42, 43}},
      {"below the last row", S::Bag, {B}, {1}, {}, 7, 2, false, {}, {40, 41, 42, 43}},
      {"under the editor lock", S::Bag, {B}, {1}, {}, 0, 2, true, {}, {40, 41, 42, 43}},
      {"from the room", S::WornOrCopy, {C}, {}, {}, 0, 2, false, {42}, {40, 41, 42, 43}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bf::Prop> props;
    for (int i = 0; i < 4; ++i) props.push_back({"p" + std::to_string(i), 40 + i, 0x90u + uint32_t(i), 50, 60, 70});
    std::vector<size_t> hats;
    for (int32_t id : c.hatsBefore) hats.push_back(size_t(id - 40));
    w->Close();
    bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3}}, {"2-Hats.favs", hats}});
    reopen();
    PropM::CurrentCatagoryIndex = 1;
    w = std::make_shared<BagWindow>();
    w->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
    if (c.locked) w->SetEditorLock(true);
    PropDragRecord record;
    record.source = c.source;
    record.sourceWindow = c.source == S::Bag ? w.get() : nullptr;
    record.category = c.source == S::Bag ? 1 : -1;
    record.props = c.props;
    record.positions = c.positions;
    PropDragScope scope(record);
    const int64_t beeps = fw::BeepCount();
    w->DropOnCategory(c.row, c.action);
    EXPECT_FALSE(PropDragRecord::Current()) << "the drop is used up";
    EXPECT_EQ(fw::BeepCount(), beeps + (c.locked ? 1 : 0));
    flush();
    EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs"), c.hats);
    EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), c.bagAfter);
  }
}

TEST_F(BagWindowOnBag, DropsIntoTheGrid) {
  // The Bag lists A B C D (ids 40 to 43); E and F (44, 45) are in the bag's index only. Every
  // drop lands before the first cell, the category's end.
  const std::pair<int32_t, uint32_t> A {40, 0x90u}, E {44, 0x94u}, F {45, 0x95u};
  using S = PropDragRecord::Source;
  struct Case {
    const char* what;
    S source;
    std::vector<std::pair<int32_t, uint32_t>> props;
    int64_t action;
    bool combine;
    std::vector<int32_t> bagAfter;
    int64_t beeps;
  };
  const std::vector<Case> cases = {
      {"from the room, each at the drop place", S::WornOrCopy, {E, F}, 2, false, {40, 41, 42, 43, 45, 44}, 0},
      {"one already listed refuses all", S::WornOrCopy, {E, A}, 2, false, {40, 41, 42, 43}, 0},
      {"an own copy enters a second entry", S::Bag, {A}, 1, false, {40, 41, 42, 43, 40}, 0},
      {"an own move reorders", S::Bag, {A}, 2, false, {41, 42, 43, 40}, 0},
      {"combine mode refuses", S::WornOrCopy, {E}, 2, true, {40, 41, 42, 43}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bf::Prop> props;
    for (int i = 0; i < 6; ++i) props.push_back({"p" + std::to_string(i), 40 + i, 0x90u + uint32_t(i), 50, 60, 70});
    w->Close();
    bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3}}, {"2-Hats.favs", {}}});
    reopen();
    PropM::CurrentCatagoryIndex = 1;
    w = std::make_shared<BagWindow>();
    w->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
    fw::MessageBoxTestHook = [](const std::string&) { return true; };
    if (c.combine) w->EnterCombine();
    PropDragRecord record;
    record.source = c.source;
    record.sourceWindow = c.source == S::Bag ? w.get() : nullptr;
    record.category = c.source == S::Bag ? 1 : -1;
    record.props = c.props;
    if (c.source == S::Bag) record.positions = {0};
    PropDragScope scope(record);
    const int64_t beeps = fw::BeepCount();
    w->DropIntoGrid(2, 10, c.action);
    EXPECT_FALSE(PropDragRecord::Current()) << "the drop is used up";
    EXPECT_EQ(fw::BeepCount(), beeps + c.beeps);
    if (c.combine) w->ExitCombine();
    fw::MessageBoxTestHook = nullptr;
    flush();
    EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), c.bagAfter);
  }
}

// The drag arrow in screen coordinates, and the releases a tracked drag can end in: over a
// button the drag is dropped; over a row with the command key held the props are copied.
TEST_F(BagWindowOnBag, TheDragArrowFromTheScreenAndTheReleasesOfATrackedDrag) {
  auto g = w->grid();
  const int64_t left = w->Left() + g->Left(), top = w->Top() + g->Top();
  EXPECT_TRUE(w->GridContains(left, top)) << "the left and top edges are inside";
  EXPECT_FALSE(w->GridContains(left + g->Width(), top));
  EXPECT_FALSE(w->GridContains(left, top + g->Height()));
  w->UpdateDragArrowFromScreen(left + 2, top + 10);
  EXPECT_GE(g->mDropPos, 0) << "the arrow over the grid";
  EXPECT_EQ(w->CurrentDragIndex(), g->DropIndexAt(2, 10));
  w->ClearDragArrow();
  EXPECT_EQ(g->mDropPos, -1);
  w->UpdateDragArrowFromScreen(left - 5, top + 10);
  EXPECT_EQ(g->mDropPos, -1) << "off the grid no arrow";

  const auto start = [&] { return OwnDrag({{40, 0x90u}}, {0}); };
  {
    PropDragScope scope(start());
    auto wear = w->button("btnWear");
    EXPECT_TRUE(w->MacDragDrop(w->Left() + wear->Left() + 5, w->Top() + wear->Top() + 5));
    EXPECT_FALSE(PropDragRecord::Current()) << "released over a button: the drag is over";
  }
  kc_test::XPointer keys;
  {
    PropDragScope scope(start());
    const int64_t hx = w->Left() + w->cats()->Left() + 20, hy = w->Top() + w->cats()->Top() + 12;
    keys.HoldKey(0xffe3, true);
    ASSERT_TRUE(kc_test::RunLoopUntil([] { return fw::Keyboard::AsyncControlKey(); }, 5000));
    EXPECT_TRUE(w->MacDragDrop(hx, hy));
    keys.HoldKey(0xffe3, false);
    ASSERT_TRUE(kc_test::RunLoopUntil([] { return !fw::Keyboard::AsyncControlKey(); }, 5000));
  }
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "2-Hats.favs"), (std::vector<int32_t> {40}));
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), (std::vector<int32_t> {40, 41, 42, 43})) << "copied, not moved";
}

// A drop on the grid that no drag-over came before lands where the pointer is, not where
// the grid was last pressed.
TEST_F(BagWindowOnBag, AGridDropWithoutADragOverLandsAtThePointer) {
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  auto id = x.MappedWindowTitled(getpid(), "Prop Bag");
  ASSERT_TRUE(id);
  auto g = w->grid();
  // A point whose drop place is the category's start (after the last cell), unlike the
  // grid's corner, whose drop place is its end.
  ASSERT_EQ(g->DropIndexAt(0, 0), 4);
  int64_t px = -1, py = -1;
  for (int64_t y = 2; y < g->Height() && px < 0; y += 4)
    for (int64_t xx = 2; xx < g->Width() && px < 0; xx += 4)
      if (g->DropIndexAt(xx, y) == 0) px = xx, py = y;
  ASSERT_GE(px, 0);
  pointer.MoveTo(*id, int(g->Left() + px), int(g->Top() + py));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    return fw::Mouse::X() - w->Left() - g->Left() == px && fw::Mouse::Y() - w->Top() - g->Top() == py;
  }, 5000));
  PropDragScope scope(OwnDrag({{43, 0x93u}}, {3}));
  fw::DragItem drag(*g, 0, 0, 1, 1);
  ASSERT_TRUE(g->OnDropObject);
  g->OnDropObject(*g, drag, fw::DragItem::ActionMove);
  flush();
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), (std::vector<int32_t> {43, 40, 41, 42})) << "D moved to the start";
  const auto marked = [](const std::string& place) {
    return std::find(Globals::mStallRing.begin(), Globals::mStallRing.end(), place) != Globals::mStallRing.end();
  };
  EXPECT_TRUE(marked("bag grid drop in") && marked("bag grid drop out")) << "the drop is stall-marked";
  // A category row dragged to another place is stall-marked too.
  auto l = w->cats();
  ASSERT_TRUE(l->DragReorder);
  l->DragReorder(*l, {l->RowAt(0)}, 2);
  EXPECT_TRUE(marked("bag category reorder in") && marked("bag category reorder out"));
}

// Props dragged over the category list near its bottom edge scroll it.
TEST_F(BagWindowOnBag, ADragNearTheCategoryListsEdgeScrollsIt) {
  std::vector<bf::Prop> props;
  for (int i = 0; i < 4; ++i) props.push_back({"p" + std::to_string(i), 40 + i, 0x90u + uint32_t(i), 50, 60, 70});
  std::vector<bf::Category> cats = {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3}}};
  for (int i = 2; i < 14; ++i) cats.push_back({std::to_string(i) + "-C" + std::to_string(i) + ".favs", {}});
  w->Close();
  bf::WriteBag(bag(), props, cats);
  reopen();
  PropM::CurrentCatagoryIndex = 1;
  w = std::make_shared<BagWindow>();
  w->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  auto l = w->cats();
  ASSERT_GE(l->RowCount(), 14);
  l->SetScrollTop(0);
  ASSERT_EQ(l->ScrollTop(), 0);
  PropDragScope scope(OwnDrag({{40, 0x90u}}, {0}));
  fw::DragItem drag(*l, 0, 0, 1, 1);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    l->OnDragOver(*l, 20, l->Height() - 2, drag, fw::DragItem::ActionMove);
    return l->ScrollTop() > 0;
  }, 5000)) << "the list stays at its top";
}

// A theme change gives the combine hint the new accent colour.
TEST_F(BagWindowOnBag, AThemeChangeRecoloursTheCombineHint) {
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  w->EnterCombine();
  fw::MessageBoxTestHook = nullptr;
  w->hint()->SetTextColor(fw::Color::RGB(1, 2, 3));
  w->ThemeChanged();
  EXPECT_EQ(w->hint()->TextColor().ToInteger(), Theme::GetColor("accent").ToInteger());
  w->ExitCombine();
}

}  // namespace
