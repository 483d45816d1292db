#include <string>
#include <vector>

#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemedPopupMenu.h"

namespace {
using kc_test::PixelAt;
using kc_test::Slot;

struct ThemedPopupMenuTest : kc_test::ThemeGuiTest {
  std::shared_ptr<ThemedPopupMenu> menu;  // made once the toolkit runs
  int changes = 0;
  std::vector<std::string> seenInChange;
  void SetUp() override {
    kc_test::ThemeGuiTest::SetUp();
    menu = std::make_shared<ThemedPopupMenu>();
    menu->SetBounds(0, 0, 120, 22);
    menu->OnChange = [this](ThemedPopupMenu& m) {
      ++changes;
      seenInChange.push_back(m.Text());
    };
  }
};

TEST_F(ThemedPopupMenuTest, RowsKeepTheSelectionsNumberAndNeverRaiseChange) {
  EXPECT_EQ(menu->ListIndex(), -1);
  EXPECT_EQ(menu->Text(), "");
  menu->AddRows(std::vector<std::string>{});
  EXPECT_EQ(menu->ListIndex(), -1);
  menu->AddRow("a");
  EXPECT_EQ(menu->ListIndex(), 0);
  EXPECT_EQ(menu->Text(), "a");
  menu->AddRows(std::vector<std::string>{"b", "c"});
  menu->AddRowAt(-5, "first");
  menu->AddRowAt(99, "last");
  EXPECT_EQ(menu->ItemsSnapshot(), (std::vector<std::string>{"first", "a", "b", "c", "last"}));
  menu->SetListIndex(2);
  menu->AddRowAt(0, "new");
  EXPECT_EQ(menu->ListIndex(), 2);
  menu->RemoveRowAt(0);
  EXPECT_EQ(menu->ListIndex(), 2);
  menu->RemoveRowAt(-1);
  menu->RemoveRowAt(5);
  EXPECT_EQ(menu->RowCount(), 5);

  menu->SetRowTagAt(1, fw::Variant(int64_t(42)));
  menu->SetList(1, "renamed");
  EXPECT_EQ(menu->RowTagAt(1).IntegerValue(), 42) << "a new text keeps the tag";
  EXPECT_TRUE(menu->RowTagAt(0).IsNil());
  EXPECT_TRUE(menu->RowTagAt(5).IsNil());
  EXPECT_EQ(menu->List(5), "");
  EXPECT_EQ(menu->RowValueAt(-1), "");
  menu->SetList(5, "x");
  menu->SetRowTagAt(5, fw::Variant(int64_t(1)));
  EXPECT_EQ(menu->RowCount(), 5);

  const struct {
    int64_t assign, expected;
  } clamps[] = {{99, 4}, {-7, -1}, {1, 1}};
  for (const auto& k : clamps) {
    menu->SetListIndex(k.assign);
    EXPECT_EQ(menu->SelectedRowIndex(), k.expected) << k.assign;
  }
  menu->SetListIndex(4);
  menu->RemoveRowAt(4);
  EXPECT_EQ(menu->ListIndex(), 3) << "removing the selected last row selects the new last";
  auto snapshot = menu->ItemsSnapshot();
  menu->DeleteAllRows();
  EXPECT_EQ(snapshot.size(), 4u) << "a snapshot is a copy";
  EXPECT_EQ(menu->ListIndex(), -1);
  menu->AddRow("only");
  menu->RemoveRowAt(0);
  EXPECT_EQ(menu->ListIndex(), -1);
  EXPECT_EQ(changes, 0);
}

TEST_F(ThemedPopupMenuTest, ChooseIndexClampsAndRaisesOneChangeAfterStoring) {
  menu->AddRows(std::vector<std::string>{"x", "y", "z"});
  menu->ChooseIndex(0);
  EXPECT_EQ(changes, 0) << "the current row";
  menu->ChooseIndex(5);
  EXPECT_EQ(menu->ListIndex(), 2);
  menu->ChooseIndex(-1);
  EXPECT_EQ(menu->ListIndex(), -1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(seenInChange, (std::vector<std::string>{"z", ""}));
}

TEST_F(ThemedPopupMenuTest, AReleaseInsideOpensTheListAtTheBottomLeftCorner) {
  std::vector<std::string> opened;
  Dropdown::Present = [&](const std::shared_ptr<fw::Control>& owner, int64_t, int64_t, int64_t minWidth) {
    auto* o = dynamic_cast<DropdownOwner*>(owner.get());
    opened.push_back(std::to_string(o->ItemsSnapshot().size()) + " rows, row " + std::to_string(o->HighlightedRow()) +
                     ", " + std::to_string(minWidth) + " wide");
    o->ChooseIndex(1);
  };
  auto owned = std::make_shared<ThemedPopupMenu>();
  owned->SetBounds(0, 0, 120, 22);
  owned->Event_MouseDown(5, 5);
  owned->Event_MouseUp(5, 5);
  EXPECT_TRUE(opened.empty()) << "no rows: no list";
  owned->AddRows(std::vector<std::string>{"x", "y"});
  int ownChanges = 0;
  owned->OnChange = [&](ThemedPopupMenu&) { ++ownChanges; };
  EXPECT_TRUE(owned->Event_MouseDown(5, 5));
  EXPECT_TRUE(opened.empty()) << "the press opens nothing";
  owned->Event_MouseUp(120, 22);
  owned->Event_MouseUp(121, 5);
  EXPECT_EQ(opened, (std::vector<std::string>{"2 rows, row 0, 120 wide"}));
  EXPECT_EQ(ownChanges, 1);
  owned->SetEnabled(false);
  EXPECT_FALSE(owned->Event_MouseDown(5, 5));
  owned->Event_MouseUp(5, 5);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ThemedPopupMenuTest, EachStateDrawsItsSlotsAndALongCaptionIsShortened) {
  Theme::SetTheme("Monokai");
  menu->AddRow(std::string(60, 'W'));
  const struct {
    const char* state;
    bool enabled, hover;
    const char *outline, *arrow;
  } cases[] = {{"plain", true, false, "border", "text_primary"},
               {"hover", true, true, "accent", "text_primary"},
               {"disabled, pointer over it", false, true, "border", "text_secondary"}};
  for (const auto& k : cases) {
    menu->Event_MouseExit();
    if (k.hover) menu->Event_MouseEnter();
    menu->SetEnabled(k.enabled);
    auto pic = fw::Picture::New(120, 22);
    pic->Graphics()->SetAntiAlias(false);
    menu->Event_Paint(*pic->Graphics(), {});
    EXPECT_EQ(PixelAt(pic, 60, 0), Slot(k.outline)) << k.state;
    EXPECT_EQ(PixelAt(pic, 102, 11), Slot("border")) << k.state << ": the separator at width - 18";
    EXPECT_EQ(PixelAt(pic, 111, 13), Slot(k.arrow)) << k.state << ": the chevron's point";
    EXPECT_EQ(PixelAt(pic, 97, 20), Slot("bg_input")) << k.state;
    bool inkRightOfText = false;
    for (int64_t x = 96; x < 102; ++x)
      for (int64_t y = 1; y < 21; ++y) inkRightOfText |= PixelAt(pic, x, y) != Slot("bg_input");
    EXPECT_FALSE(inkRightOfText) << k.state << ": the caption stops at width - 26";
  }
  EXPECT_TRUE(menu->Hover()) << "the flag follows the pointer, enabled or not";
}

}  // namespace
