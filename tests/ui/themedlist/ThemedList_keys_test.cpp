/*
 * Checks the keyboard side of ThemedList: HandleKey gets one-character strings, and the tests read
 * back the current row, the anchor, the selected rows and whether the key was taken. The held
 * modifiers and the clock come from the fake platform, so a test sets shift or control before the
 * key and moves time on by hand. A plain move takes the anchor along, while a Shift move leaves it
 * and selects the range between anchor and current row. The later tests cover the selection calls
 * that the keys share with other callers.
 */
#include "tests/ui/themedlist/ThemedListTestSupport.h"

namespace {
using kc_test::ListTest;

const std::string kHome(1, char(1)), kEnd(1, char(4)), kPageUp(1, char(11)), kPageDown(1, char(12)),
    kUp(1, char(30)), kDown(1, char(31)), kLeft(1, char(28)), kReturn(1, char(13)), kEnter(1, char(3));

// Counts selection changes and records the rows acted on. Both run on for the whole test, so a
// test that checks the count sets it back to 0 right before the step it measures.
struct KeysTest : ListTest {
  int64_t changes = 0;
  std::vector<int64_t> actions;
  void SetUp() override {
    ListTest::SetUp();
    list->SelectionChanged = [this](ThemedList&) { ++changes; };
    list->RowAction = [this](ThemedList&, int64_t row) { actions.push_back(row); };
  }
};

TEST_F(KeysTest, NavigationKeysMoveTheCurrentRow) {
  AddNumbered(30);  // ten rows shown: PageRows is 9
  // One row less than the view shows, so that a page step keeps one row of the old page in sight.
  ASSERT_EQ(list->PageRows(), 9);
  // Steps are held inside 0 to 29: page down from 25 would reach 34 and stops at 29, page up from
  // 5 would reach -4 and stops at 0. Without a current row a page counts from row 0, hence 9 and
  // not 8.
  const struct {
    const char* name;
    int64_t from;  // -1: no current row
    std::string key;
    int64_t to;
  } cases[] = {
      {"down without a current row", -1, kDown, 0}, {"up without a current row", -1, kUp, 0},
      {"page down without a current row", -1, kPageDown, 9}, {"page down", 25, kPageDown, 29},
      {"page up", 5, kPageUp, 0}, {"end", 3, kEnd, 29}, {"home", 20, kHome, 0}, {"down", 4, kDown, 5},
      {"down at the end", 29, kDown, 29}, {"up", 4, kUp, 3},
  };
  for (const auto& k : cases) {
    // Emptying the list drops the current row left by the case before, which the cases with from
    // -1 rely on.
    list->RemoveAllRows();
    AddNumbered(30);
    if (k.from >= 0) list->SelectOnly(k.from);
    EXPECT_TRUE(list->HandleKey(k.key)) << k.name;
    EXPECT_EQ(list->CursorRow(), k.to) << k.name;
    EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {k.to})) << k.name;
    // RowY counts from the top of the control, so a fully shown row starts at or below the header
    // and ends within the height.
    EXPECT_GE(list->RowY(k.to), list->HeaderH()) << k.name << ": scrolled into view";
    EXPECT_LE(list->RowY(k.to) + 24, list->Height()) << k.name;
  }
  list->RemoveAllRows();
  EXPECT_TRUE(list->HandleKey(kDown)) << "an empty view takes the key";
  EXPECT_FALSE(list->HandleKey(kLeft));
  EXPECT_FALSE(list->HandleKey(""));
}

TEST_F(KeysTest, ShiftExtendsFromTheAnchorOnlyWithMultiSelect) {
  AddNumbered(10);
  list->SetMultiSelect(true);
  list->HandleKey(kDown);
  list->HandleKey(kDown);
  list->HandleKey(kDown);
  list->HandleKey(kDown);  // current row 3, anchor 3
  platform->shift = true;
  // The anchor stays at 3 while the current row goes to 4, back to 3 and on to 9, so the range
  // shrinks as well as grows.
  list->HandleKey(kDown);
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {3, 4}));
  list->HandleKey(kUp);
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {3}));
  list->HandleKey(kEnd);
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {3, 4, 5, 6, 7, 8, 9}));
  platform->shift = false;
  list->HandleKey(kUp);
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {8})) << "a plain arrow drops the range";
  list->SetMultiSelect(false);
  platform->shift = true;
  list->HandleKey(kUp);
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {7})) << "without multiple selection Shift is plain";
}

TEST_F(KeysTest, ControlATakesEveryShownRowOnlyWithMultiSelect) {
  AddNames({"ant", "bee", "cat", "ape"});
  // The filter leaves ant, cat and ape; bee, model row 1, drops out of the view.
  list->SetFilterText("a");
  platform->control = true;
  EXPECT_FALSE(list->HandleKey("a")) << "single selection";
  list->SetMultiSelect(true);
  changes = 0;
  EXPECT_TRUE(list->HandleKey("A"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list->SelectedCount(), 3);
  EXPECT_FALSE(list->ModelRowAt(1)->Selected) << "hidden by the filter";
  EXPECT_TRUE(list->HandleKey("a"));
  EXPECT_EQ(changes, 1) << "all were selected already";
  EXPECT_FALSE(list->HandleKey(kDown)) << "Control with another key";
  EXPECT_FALSE(list->HandleKey("b"));
}

TEST_F(KeysTest, ReturnActsOnTheCurrentRow) {
  AddNumbered(5);
  EXPECT_FALSE(list->HandleKey(kReturn)) << "no current row";
  list->SelectOnly(2);
  EXPECT_TRUE(list->HandleKey(kReturn));
  EXPECT_TRUE(list->HandleKey(kEnter));
  list->RowAction = nullptr;
  EXPECT_TRUE(list->HandleKey(kReturn)) << "also without a handler";
  // Two entries from four presses: the first found no current row, and the last had no handler to
  // call.
  EXPECT_EQ(actions, (std::vector<int64_t> {2, 2}));
}

TEST_F(KeysTest, TypeAheadFindsThePrefixTypedWithinASecond) {
  AddNames({"Alma", "bert", "Bob", "bodo", "Carl"});
  list->HandleKey("b");
  EXPECT_EQ(list->SelectedIndex(), 1);
  // The second is counted from the last key, not from the first: the d comes 1400 ms after the b
  // and still extends it to "bod".
  platform->AdvanceMs(900);
  list->HandleKey("O");
  EXPECT_EQ(list->SelectedIndex(), 2) << "bo in any case";
  platform->AdvanceMs(500);
  list->HandleKey("d");
  EXPECT_EQ(list->SelectedIndex(), 3);
  platform->AdvanceMs(1001);
  list->HandleKey("b");
  EXPECT_EQ(list->SelectedIndex(), 1) << "after a pause it starts again from b";
  // Typed at once after the b, so the prefix is "bx", which no name has.
  list->HandleKey("x");
  EXPECT_EQ(list->SelectedIndex(), 1) << "no match changes nothing";
  list->SetSearchColumn(-1);
  EXPECT_FALSE(list->HandleKey("c"));
}

TEST_F(KeysTest, SelectedIndexReadsAndWritesTheFirstSelectedRow) {
  AddNumbered(20);
  EXPECT_EQ(list->SelectedIndex(), -1);
  list->SetSelectedIndex(5);
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {5}));
  EXPECT_EQ(list->CursorRow(), 5);
  EXPECT_EQ(list->AnchorRow(), 5);
  list->SetSelectedIndex(15);
  // Row 15 ends at 16 * 24 = 384; less the 240 pixels of the view that makes an offset of 144.
  EXPECT_EQ(list->ScrollTop(), 16 * 24 - list->ViewH()) << "least scroll: the row's bottom at the bottom";
  // Clears the selection but not the current row, which is still 15 at the end of the test.
  list->SetSelectedIndex(-1);
  EXPECT_EQ(list->SelectedCount(), 0);
  changes = 0;
  list->DeselectAll();
  EXPECT_EQ(changes, 0) << "nothing selected: nothing raised";
  list->SelectOnly(99);
  EXPECT_EQ(list->CursorRow(), 15) << "out of range leaves the current row";
}

TEST_F(KeysTest, SelectedRowsFollowTheSortedOrder) {
  list->SetColumns({"n"}, {0});
  AddNames({"c", "a", "b"});
  list->SetMultiSelect(true);
  list->RowCount();         // SelectRange works on the view as it stands
  list->SelectRange(0, 1);  // c and a
  // The selection is kept on the rows themselves, so it moves with them: the view becomes a, b, c
  // with a and c selected.
  list->SortBy(0, true);
  const auto rows = list->SelectedRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Cell(0), "a");
  EXPECT_EQ(rows[1]->Cell(0), "c");
}

TEST_F(KeysTest, AHandlerThatEmptiesTheListDuringAKeyLeavesNoStaleCurrentRow) {
  AddNumbered(5);
  list->SelectOnly(1);
  // Runs in the middle of the key press, after the target row 2 was worked out. Storing that row
  // afterwards would leave a current row in an empty list.
  list->SelectionChanged = [](ThemedList& l) { l.RemoveAllRows(); };
  EXPECT_TRUE(list->HandleKey(kDown));
  EXPECT_EQ(list->CursorRow(), -1);
  EXPECT_EQ(list->RowCount(), 0);
}

}  // namespace
