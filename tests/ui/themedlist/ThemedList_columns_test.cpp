/*
 * Checks how column specs become pixel widths, which column an x position belongs to, and how
 * header presses drive the sort. A positive spec is a fixed width, 0 is flexible, and a negative
 * one is a percentage of the content width, which shrinks when the scroll bar appears. SetColumns
 * may be called again on the same list, and the sort survives as long as its column exists.
 */
#include "tests/ui/themedlist/ThemedListTestSupport.h"

namespace {
using kc_test::ListTest;

TEST_F(ListTest, ColumnWidthRulesLayOutOverTheContentWidth) {
  const struct {
    int64_t width;
    std::vector<int64_t> specs;
    std::vector<int64_t> widths, lefts;
  } cases[] = {
      {300, {30, 0, -25, 0}, {30, 97, 75, 98}, {0, 30, 127, 202}},
      {300, {30, -50}, {30, 270}, {0, 30}},    // no flexible column: the last one is widened
      {300, {-150}, {300}, {0}},               // capped at 100 per cent
      {300, {200, 150, 0}, {200, 150, 0}, {0, 200, 350}},  // too wide: nothing shrinks
      {301, {-33, -33}, {99, 202}, {0, 99}},   // per cent multiplied first, remainders dropped
  };
  // First case: 25 per cent of 300 is 75, and 300 - 30 - 75 = 195 is shared as 97 and 98, the odd
  // pixel going to the last flexible column. Last case: 301 * 33 / 100 = 99, and the final column
  // is widened to 301 - 99 = 202.
  for (const auto& k : cases) {
    list->SetWidth(k.width);
    list->SetColumns(std::vector<std::string>(k.specs.size(), "c"), k.specs);
    std::vector<int64_t> widths, lefts;
    for (int64_t c = 0; c < list->ColumnCount(); ++c) widths.push_back(list->ColumnWidth(c));
    for (int64_t x : k.lefts) lefts.push_back(x);
    EXPECT_EQ(widths, k.widths) << k.specs.front();
    for (size_t c = 0; c < k.lefts.size(); ++c)
      if (widths[c] > 0) { EXPECT_EQ(list->ColumnAtX(k.lefts[c]), int64_t(c)) << k.specs.front(); }
  }
  // Missing widths are flexible, extra widths ignored.
  list->SetWidth(300);
  // The two columns without a width share the remaining 200 pixels.
  list->SetColumns({"a", "b", "c"}, {100});
  EXPECT_EQ(list->ColumnWidth(1), 100);
  EXPECT_EQ(list->ColumnWidth(2), 100);
  EXPECT_EQ(list->ColumnWidth(3), 0);
  EXPECT_EQ(list->ColumnWidth(-1), 0);
  list->SetColumns({"a"}, {10, 20, 30});
  EXPECT_EQ(list->ColumnCount(), 1);
  EXPECT_EQ(list->ColumnWidth(0), 300);
  list->SetColumns({}, {});
  EXPECT_EQ(list->ColumnCount(), 0);
  EXPECT_EQ(list->ColumnWidth(0), 0);
  EXPECT_EQ(list->ColumnAtX(0), -1);
}

TEST_F(ListTest, TheScrollBarNarrowsTheLayoutBy14Pixels) {
  list->SetColumns({"a", "b"}, {-50, 0});
  AddNumbered(10);  // header and ten rows fit exactly
  EXPECT_FALSE(list->NeedsBar());
  EXPECT_EQ(list->ContentW(), 300);
  EXPECT_EQ(list->ColumnWidth(0), 150);
  list->AddRow("one more");
  EXPECT_TRUE(list->NeedsBar());
  EXPECT_EQ(list->ContentW(), 286);
  EXPECT_EQ(list->ColumnWidth(0), 143);
  EXPECT_EQ(list->ColumnWidth(1), 143);
}

TEST_F(ListTest, ColumnAtXTakesLeftEdgesAndSkipsEmptyColumns) {
  list->SetColumns({"a", "gone", "b"}, {100, 0, 200});  // the flexible column gets 0
  list->LayoutColumns();
  // At x 100 the empty column and the one after it have the same left edge, and the one with a
  // width wins. x 300 is already past the last column.
  const struct {
    int64_t x, col;
  } cases[] = {{-1, -1}, {0, 0}, {99, 0}, {100, 2}, {299, 2}, {300, -1}};
  for (const auto& k : cases) EXPECT_EQ(list->ColumnAtX(k.x), k.col) << k.x;
}

TEST_F(ListTest, HeaderPressesCycleAscendingDescendingUnsorted) {
  list->SetColumns({"Name", "Fixed"}, {150, 0});
  list->SetColumnSortable(1, false);
  list->SetColumnSortable(5, false);  // out of range: nothing
  list->AddRow("b", "1");
  list->AddRow("c", "2");
  list->AddRow("a", "3");
  const struct {
    int64_t x;
    int64_t col;
    bool asc;
    std::vector<std::string> view;
  } presses[] = {
      {10, 0, true, {"a", "b", "c"}},
      {10, 0, false, {"c", "b", "a"}},
      {10, -1, true, {"b", "c", "a"}},
      {10, 0, true, {"a", "b", "c"}},
      {200, 0, true, {"a", "b", "c"}},  // not sortable: unchanged
  };
  for (const auto& p : presses) {
    // Waits out the double-click time, so that the presses count as separate clicks.
    platform->AdvanceMs(600);
    list->Event_MouseDown(p.x, 5);
    list->Event_MouseUp(p.x, 5);
    EXPECT_EQ(list->SortColumn(), p.col);
    EXPECT_EQ(list->SortAscending(), p.asc);
    EXPECT_EQ(ViewCells(), p.view);
  }
  // An owner that handles the press keeps the sort as it is.
  std::vector<int64_t> pressed;
  // Returning true tells the list the press is dealt with. Without it this press would turn the
  // ascending sort on column 0 into a descending one.
  list->HeaderPressed = [&](ThemedList&, int64_t col) {
    pressed.push_back(col);
    return true;
  };
  list->Event_MouseDown(10, 5);
  EXPECT_EQ(pressed, (std::vector<int64_t> {0}));
  EXPECT_EQ(list->SortColumn(), 0);
  EXPECT_TRUE(list->SortAscending());
}

TEST_F(ListTest, FewerColumnsThanTheSortColumnResetTheSort) {
  list->SetColumns({"a", "b", "c"}, {});
  list->SortBy(2, false);
  EXPECT_EQ(list->SortColumn(), 2);
  list->SetColumns({"a", "b", "c"}, {});
  EXPECT_EQ(list->SortColumn(), 2) << "the column still exists";
  list->SetColumns({"a", "b"}, {});
  EXPECT_EQ(list->SortColumn(), -1);
  list->SortBy(7, true);
  EXPECT_EQ(list->SortColumn(), -1) << "beyond the last column is unsorted";
}

TEST_F(ListTest, SortingScrollsTheCurrentRowIntoView) {
  list->SetColumns({"n"}, {0});
  for (int i = 0; i < 40; ++i) list->AddRow(std::to_string(i));
  list->SelectOnly(0);
  // Ten of the 40 rows fit, so index 39 is out of view until the sort scrolls to it. CursorRow is
  // a view index, which is why it goes from 0 to 39 although the current row is the same.
  list->SortBy(0, false);  // row "0" goes to the bottom
  EXPECT_EQ(list->CursorRow(), 39);
  EXPECT_EQ(list->ScrollTop(), list->MaxTop());
}

}  // namespace
