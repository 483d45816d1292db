/*
 * Tests a list box that selects rows by typed prefix, reports the row under the pointer and draws
 * its own header. The fixture fills five rows and records the hover callbacks as strings in
 * events, so a test can compare their exact order. Typing depends on the fake clock, which decides
 * whether a key extends the buffer or starts a new one, and on the held keys, which can stop the
 * search. The drawing tests paint the list into a picture and look at its pixels.
 */
#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "tests/ui/controls/ControlsTestSupport.h"
#include "ui/controls/SuperListBox.h"

namespace {
using kc_test::PixelAt;
using kc_test::Slot;

struct SuperListBoxTest : kc_test::ControlsTest {
  std::shared_ptr<fw::Window> win;
  std::shared_ptr<SuperListBox> list;
  std::vector<std::string> events;
  std::array<uint8_t, 13> savedKeys {};
  void SetUp() override {
    ControlsTest::SetUp();
    // Loaded before any search, because the key "e" has to match the accented capital at the start
    // of the last row.
    StringUtils::LoadAccentFilters();
    // Keys is global and two of its entries are changed below, so the whole array is kept for
    // TearDown to restore.
    savedKeys = Globals::Keys;
    Globals::Keys[Globals::kDown] = 125;
    Globals::Keys[Globals::kUp] = 126;
    win = NewWindow(300, 300);
    list = std::make_shared<SuperListBox>();
    list->SetBounds(0, 0, 300, 300);
    win->AddControl(list, "users");
    for (const char* name : {"alpha", "Bob", "boris", "oscar", "\xC3\x89mile"}) list->AddRow(name);
    list->MouseEnterRow = [this](SuperListBox&, int64_t r) { events.push_back("enter " + std::to_string(r)); };
    list->MouseExitRow = [this](SuperListBox&, int64_t r) { events.push_back("exit " + std::to_string(r)); };
    list->MouseMove = [this](SuperListBox&, int64_t, int64_t) { events.push_back("move"); };
    list->MouseExit = [this](SuperListBox&) { events.push_back("leave"); };
  }
  void TearDown() override {
    Globals::Keys = savedKeys;
    ControlsTest::TearDown();
  }
  int64_t Selected() const { return list->SelectedRowIndex(); }
};

TEST_F(SuperListBoxTest, TypeAheadSelectsTheFirstRowThatBeginsWithTheKeys) {
  const struct {
    int64_t afterMs;
    const char* key;
    int64_t selected;
  } steps[] = {
      {0, "b", 1},                      // Bob
      {1000, "O", 1},                   // 60 ticks later still "bo", any case
      {1017, "o", 3},                   // 61 ticks: "o" alone finds oscar
      {2000, "e", 4},                   // the accent-filtered Émile
      {100, "\b", 4},                   // Backspace matches nothing: the buffer empties
      {100, "a", 0},                    // and the next key starts afresh
      {100, "z", 0},
  };
  for (const auto& s : steps) {
    clock.Advance(s.afterMs);
    EXPECT_FALSE(list->Event_KeyDown(s.key)) << "the key always goes on to the list";
    EXPECT_EQ(Selected(), s.selected) << s.key;
  }
  list->SetSelectionType(fw::ListBox::Selection::Multiple);
  list->SelectRow(1);
  list->SelectRow(2);
  // Row 0 is still selected from the steps above, so three rows are selected when the key is typed
  // and all of them must be dropped.
  EXPECT_TRUE(list->RowSelected(0) && list->RowSelected(2));
  EXPECT_FALSE(list->RowSelected(3));
  // Moves well past the 60-tick limit, so "o" is searched on its own.
  clock.Advance(2000);
  list->Event_KeyDown("o");
  EXPECT_EQ(list->SelectedRowCount(), 1) << "exactly the matched row stays selected";
  EXPECT_TRUE(list->RowSelected(3));
}

TEST_F(SuperListBoxTest, HeldArrowsAndTheWindowsKeyDownStopTypeAhead) {
  list->SetSelectedRowIndex(0);
  // 125 is the code the fixture stored under kDown, and KeyDownNow looks it up in held.
  held = {125};
  EXPECT_FALSE(list->Event_KeyDown("b"));
  EXPECT_EQ(Selected(), 0) << "Down held: no search";
  held.clear();
  // The window's handler claims Return by returning true. Event_KeyDown passes that on and leaves
  // the key out of the search.
  list->KeyDown = [](SuperListBox&, const std::string& k) { return k == std::string(1, char(13)); };
  EXPECT_TRUE(list->Event_KeyDown(std::string(1, char(13))));
  // No time has passed since the earlier "b" and the Return. Had either stayed in the buffer, the
  // search would be for a longer text that no row begins with, and row 0 would stay selected.
  EXPECT_FALSE(list->Event_KeyDown("b"));
  EXPECT_EQ(Selected(), 1);

  auto empty = std::make_shared<SuperListBox>();
  win->AddControl(empty, "empty");
  EXPECT_FALSE(empty->Event_KeyDown("x"));
  // With no rows there is nothing to search or clear, and neither call may fail.
  empty->EraseSelections();
  EXPECT_EQ(empty->SelectedRowIndex(), -1);
}

TEST_F(SuperListBoxTest, HoverRaisesRowEventsBeforeTheMove) {
  const int64_t rh = list->RowHeight();
  list->Event_MouseMove(5, 3 * rh + 2);
  list->Event_MouseMove(5, 4 * rh + 2);
  list->Event_MouseMove(9, 4 * rh + 5);
  // The five rows end at 5 * RowHeight. Going below them raises the exit of row 4 and sets
  // lastOverRow to -1, so the next move enters a row without a second exit.
  list->Event_MouseMove(5, 10 * rh);  // below the last row
  EXPECT_EQ(list->lastOverRow, -1);
  list->Event_MouseMove(5, 2 * rh + 2);
  list->Event_MouseExit();
  EXPECT_EQ(events, (std::vector<std::string> {"enter 3", "move", "exit 3", "enter 4", "move", "move", "exit 4", "move",
                                               "enter 2", "move", "exit 2", "leave"}));
  events.clear();
  list->Event_MouseMove(5, 4 * rh + 2);
  // Row 4 is still the last one hovered when the rows go. An exit event would hand its handler an
  // index that is no longer valid.
  list->RemoveAllRows();
  list->Event_MouseMove(5, 1);
  EXPECT_EQ(events, (std::vector<std::string> {"enter 4", "move", "move"})) << "no exit for a row that is gone";
}

TEST_F(SuperListBoxTest, TheHeaderIsDrawnInThemeColoursOnly) {
  ASSERT_NE(Slot("bg_panel"), fw::Color::RGB(237, 237, 237));
  list->SetColumnCount(2);
  list->SetHasHeading(true);
  list->SetHeading(0, "Name");
  list->SetHeading(1, "A caption far too wide for its column, shortened on one line");
  fw::DoEvents(50);
  auto pic = list->PaintToPicture();
  // No header height is set here, so the header is as tall as a row and rh - 1 is its bottom line.
  const int64_t rh = list->RowHeight(), half = list->ColumnWidth(0);
  EXPECT_EQ(PixelAt(pic, 2, 2), Slot("bg_panel"));
  EXPECT_EQ(PixelAt(pic, half + 2, 2), Slot("bg_panel")) << "every column alike";
  EXPECT_EQ(PixelAt(pic, 2, rh - 1), Slot("border")) << "the rule along the bottom row";
  EXPECT_EQ(PixelAt(pic, half - 1, 3), Slot("bg_panel")) << "no separator of the list's own";
  bool text = false;
  // Stops at the first pixel that differs from the background. The margins keep the scan off the
  // column's edges and the rule, so a hit has to be text.
  for (int64_t x = 6; x < half - 12 && !text; ++x)
    for (int64_t y = 2; y < rh - 2 && !text; ++y) text = PixelAt(pic, x, y) != Slot("bg_panel");
  EXPECT_TRUE(text) << "the caption is drawn";
  for (int64_t y = 2; y < rh - 2; ++y)
    EXPECT_EQ(PixelAt(pic, pic->Width() - 4, y), Slot("bg_panel")) << "the wide caption stops 12 px short, y " << y;
}

TEST_F(SuperListBoxTest, AHeaderOfItsOwnHeightAndACentredColumn) {
  list->SetColumnCount(2);
  list->SetColumnWidths("150,*");
  list->SetHasHeading(true);
  list->SetHeaderHeight(20);
  list->SetRowHeight(60);
  list->RemoveAllRows();
  list->AddRow(std::vector<std::string> {"l", "c"});
  list->SetColumnCentred(1, true);
  fw::DoEvents(50);
  auto pic = list->PaintToPicture();
  // The header is 20 high, not the 60 of a row: y 25 is in row 0, while y 15 is still the header
  // and gives no row.
  EXPECT_EQ(list->RowFromXY(10, 25), 0) << "the first row starts below the 20-pixel header";
  EXPECT_EQ(list->RowFromXY(10, 15), -1);
  // The ink of each text in row 0: the left column's at its start, the centred one's near
  // its cell's middle.
  const auto inkColumns = [&](int64_t from, int64_t to) {
    std::vector<int64_t> xs;
    for (int64_t x = from; x < to; ++x)
      for (int64_t y = 22; y < 78; ++y)
        if (PixelAt(pic, x, y) != PixelAt(pic, from, 21)) {
          xs.push_back(x);
          break;
        }
    return xs;
  };
  // The second column is cut to the picture's width, so the middle compared below is that of the
  // part that can be seen.
  const int64_t end = std::min<int64_t>(150 + list->ColumnWidth(1), pic->Width());
  const auto left = inkColumns(0, 148), centred = inkColumns(152, end);
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(centred.empty());
  EXPECT_LT(left.front(), 12);
  // The mean of the first and last inked column is the middle of the text. The 8 pixels of leeway
  // allow for glyph shape and cell padding.
  EXPECT_NEAR(double(centred.front() + centred.back()) / 2, double(150 + end) / 2, 8);
}

}  // namespace
