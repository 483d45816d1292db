/*
 * Checks the rows of ThemedList and the view made from them: the model keeps rows in the order
 * they were added, and the view holds those that pass the filter, in sorted order. Most changes
 * just mark the view as outdated and the next read, such as RowCount, builds it again, whereas
 * SortBy sorts at once. Current row, anchor and selection belong to rows and are found again after
 * a rebuild. Several tests give CompareRows handlers that answer at random, throw or empty the
 * list, because such code runs in the middle of a rebuild.
 */
#include <random>
#include <stdexcept>

#include "tests/ui/themedlist/ThemedListTestSupport.h"

namespace {
using kc_test::ListTest;

TEST_F(ListTest, ANewListStartsEmptyWithItsDefaults) {
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->TotalRows(), 0);
  // -1 stands for no sort column here, and for the filter column below it means that the cells of
  // all columns are searched.
  EXPECT_EQ(list->SortColumn(), -1);
  EXPECT_TRUE(list->SortAscending());
  EXPECT_TRUE(list->HeaderVisible());
  EXPECT_EQ(list->RowHeight(), 24);
  EXPECT_EQ(list->FontName(), "System");
  EXPECT_EQ(list->FontSize(), 0);
  EXPECT_EQ(list->FilterColumn(), -1);
  EXPECT_EQ(list->SearchColumn(), 0);
  EXPECT_EQ(list->HoverRow(), -1);
  EXPECT_EQ(list->HoverColumn(), -1);
  EXPECT_EQ(list->SelectedIndex(), -1);
  EXPECT_FALSE(list->TimerRunning());

  // Heights below 12 are raised to 12. Setting 12 afterwards is therefore no change.
  list->SetRowHeight(5);
  EXPECT_EQ(list->RowHeight(), 12);
  const int64_t before = list->repaints;
  list->SetRowHeight(12);
  EXPECT_EQ(list->repaints, before) << "the same height again asks for no repaint";
}

TEST_F(ListTest, TextSettersThatOnlyChangeLetterCaseChangeNothing) {
  AddNumbered(30);
  list->SetFilterText("Row");
  // Scrolled after the filter is set, since a new filter text puts the offset back to 0. 30 rows
  // are 720 pixels high, so 100 is within reach.
  list->ScrollTo(100);
  ASSERT_EQ(list->ScrollTop(), 100);
  const int64_t repaints = list->repaints;
  // Matching ignores case, so this text would show the same rows; it counts as no change, and even
  // the stored spelling stays.
  list->SetFilterText("rOW");
  EXPECT_EQ(list->FilterText(), "Row");
  EXPECT_EQ(list->ScrollTop(), 100) << "the offset stays";
  list->SetEmptyText("Nothing here");
  list->SetEmptyText("NOTHING HERE");
  EXPECT_EQ(list->EmptyText(), "Nothing here");
  EXPECT_EQ(list->repaints, repaints + 1) << "only the first empty text repaints";
  // Another text scrolls back to the top even when every row still passes.
  list->SetFilterText("ro");
  EXPECT_EQ(list->ScrollTop(), 0);
  EXPECT_EQ(list->RowCount(), 30);
}

TEST_F(ListTest, RowsByViewAndModelIndex) {
  auto empty = list->AddRow();
  EXPECT_TRUE(empty->Cells.empty());
  EXPECT_EQ(empty->Cell(0), "");
  auto second = list->AddRow(std::vector<std::string> {"b", "x"});
  list->AddRow("c");
  // A cell outside the row reads as an empty text, so rows may be shorter than the number of
  // columns.
  EXPECT_EQ(second->Cell(-1), "");
  EXPECT_EQ(second->Cell(2), "");
  EXPECT_EQ(list->RowCount(), 3);
  EXPECT_EQ(list->TotalRows(), 3);
  // View and model index agree here because nothing is sorted or filtered.
  EXPECT_EQ(list->RowAt(1), second);
  EXPECT_EQ(list->ModelRowAt(1), second);
  EXPECT_EQ(second->Order, 1);
  EXPECT_EQ(list->IndexOfRow(second.get()), 1);
  // One before the first index and one past the last.
  for (int64_t bad : {int64_t(-1), int64_t(3)}) {
    EXPECT_EQ(list->RowAt(bad), nullptr) << bad;
    EXPECT_EQ(list->ModelRowAt(bad), nullptr) << bad;
  }
  ThemedListRow stranger;
  EXPECT_EQ(list->IndexOfRow(&stranger), -1);
  EXPECT_EQ(list->IndexOfRow(nullptr), -1);
}

TEST_F(ListTest, FilterMatchesSubstringsWithoutCaseInAllCellsOrOneColumn) {
  auto inCell = list->AddRow("one", "xabx", "z");
  auto spread = list->AddRow("a", "b", "zz");
  auto shortRow = list->AddRow("ab");
  auto none = list->AddRow();
  const struct {
    int64_t column;
    const char* filter;
    std::vector<ThemedListRow*> shown;
  } cases[] = {
      {-1, "AB", {inCell.get(), shortRow.get()}},  // both letters in one cell, not spread over two
      {-1, "", {inCell.get(), spread.get(), shortRow.get(), none.get()}},
      {1, "AB", {inCell.get()}},
      {3, "a", {}},  // no row has a fourth cell
      {0, "Z", {}},
  };
  for (const auto& k : cases) {
    list->SetFilterColumn(k.column);
    list->SetFilterText(k.filter);
    // Plain pointers, so that the rows themselves are compared and not their texts; the shared
    // pointers above keep them alive.
    std::vector<ThemedListRow*> shown;
    for (int64_t i = 0; i < list->RowCount(); ++i) shown.push_back(list->RowAt(i).get());
    EXPECT_EQ(shown, k.shown) << k.column << " " << k.filter;
    EXPECT_EQ(list->TotalRows(), 4);
  }
}

TEST_F(ListTest, AHiddenSelectedRowLosesItsSelectionAndCursorAndAnchorAreFoundAgain) {
  AddNames({"apple", "pear", "plum", "cherry", "peach"});
  list->SetColumns({"Fruit"}, {0});
  list->SelectOnly(2);  // plum: current and anchor
  list->SetFilterText("p");
  EXPECT_EQ(ViewCells(), (std::vector<std::string> {"apple", "pear", "plum", "peach"}));
  EXPECT_EQ(list->CursorRow(), 2);
  // Descending order moves plum from view row 2 to 0, and the current row and the anchor go with
  // it.
  list->SortBy(0, false);
  EXPECT_EQ(ViewCells(), (std::vector<std::string> {"plum", "pear", "peach", "apple"}));
  EXPECT_EQ(list->CursorRow(), 0);
  EXPECT_EQ(list->AnchorRow(), 0);
  list->SetFilterText("ea");
  // This read has to come before the checks below: it rebuilds the view, and that is what drops
  // plum's selection together with the current row and the anchor.
  EXPECT_EQ(list->RowCount(), 2) << "the rebuild comes with the first read";
  EXPECT_EQ(list->CursorRow(), -1) << "plum is hidden";
  EXPECT_EQ(list->AnchorRow(), -1);
  EXPECT_EQ(list->SelectedCount(), 0);
  list->SetFilterText("");
  EXPECT_FALSE(list->ModelRowAt(2)->Selected) << "back in view, unselected";
  // A reload that changes nothing keeps the view and the current row.
  list->SelectOnly(1);
  const auto before = ViewCells();
  list->Reload();
  EXPECT_EQ(ViewCells(), before);
  EXPECT_EQ(list->CursorRow(), 1);
}

TEST_F(ListTest, SortsNumbersAsNumbersAndTextWithoutCaseAndKeepsModelOrderOnTies) {
  list->SetColumns({"Key", "Name"}, {0, 0});
  // Keys compare as numbers when both are numeric and otherwise as text. "2.5.1" is no number, so
  // "10" comes before it by its first character, although 2.5 would be less than 10. As pure text
  // "10" would also come before "9".
  const struct {
    std::vector<std::string> keys;
    bool ascending;
    std::vector<std::string> sorted;
  } cases[] = {
      {{"10", "9", "-2.5", "+3"}, true, {"-2.5", "+3", "9", "10"}},
      {{"10", "abc"}, true, {"10", "abc"}},
      {{"abc", "10"}, false, {"abc", "10"}},
      {{"Banana", "apple", "cherry"}, true, {"apple", "Banana", "cherry"}},
      {{"2.5.1", "10"}, true, {"10", "2.5.1"}},
      {{"sorvelina b", "Sorvelina A", "Sorvelin"}, true, {"Sorvelin", "Sorvelina A", "sorvelina b"}},  // not a number: compared as text
  };
  for (const auto& k : cases) {
    list->RemoveAllRows();
    for (const auto& key : k.keys) list->AddRow(key);
    list->SortBy(0, k.ascending);
    EXPECT_EQ(ViewCells(), k.sorted) << k.keys.front();
  }
  // Equal keys keep ascending model order in both directions.
  list->RemoveAllRows();
  // The key is the first letter alone, so the b rows tie with each other, as do the a rows; the
  // second cell shows which row is which.
  for (const char* name : {"b1", "a1", "b2", "a2", "b3"}) list->AddRow(std::string(1, name[0]), name);
  list->SortBy(0, true);
  EXPECT_EQ(ViewCells(1), (std::vector<std::string> {"a1", "a2", "b1", "b2", "b3"}));
  // The direction turns the comparison of keys but not the tie-break: b1 still comes before b2.
  // Reversing the finished ascending view would give b3, b2, b1.
  list->SortBy(0, false);
  EXPECT_EQ(ViewCells(1), (std::vector<std::string> {"b1", "b2", "b3", "a1", "a2"}));
  // A row added while sorted shows at its sorted place, after its equals; its Order is its
  // model index.
  auto late = list->AddRow("a", "a0");
  // The view is b1, b2, b3, a1, a2 and then a0. The row comes last in the view and in the model,
  // so both numbers are 5.
  EXPECT_EQ(list->IndexOfRow(late.get()), 5);
  EXPECT_EQ(late->Order, 5);
}

TEST_F(ListTest, ACompareRowsHandlerDecidesWhenItAnswersTrue) {
  list->SetColumns({"Key"}, {0});
  AddNames({"c", "a", "b"});
  int64_t calls = 0;
  // The handler returns whether it decided, and gives the order itself through the last parameter,
  // below, at or above 0.
  list->CompareRows = [&](ThemedList&, ThemedListRow&, ThemedListRow&, int64_t col, int64_t&) {
    ++calls;
    EXPECT_EQ(col, 0);
    return true;  // decided, result left at 0: all equal
  };
  list->SortBy(0, true);
  // Read right after SortBy with no other call between, so the sort has already run by then.
  EXPECT_GT(calls, 0);
  EXPECT_EQ(ViewCells(), (std::vector<std::string> {"c", "a", "b"})) << "equal rows fall back to Order";
  list->CompareRows = [](ThemedList&, ThemedListRow& a, ThemedListRow& b, int64_t, int64_t& r) {
    r = b.Cell(0).compare(a.Cell(0));  // reversed
    return true;
  };
  // Reload asks for a new sort with the handler just set; the view is read afterwards through
  // ViewCells.
  list->Reload();
  EXPECT_EQ(ViewCells(), (std::vector<std::string> {"c", "b", "a"}));
  list->CompareRows = [](ThemedList&, ThemedListRow&, ThemedListRow&, int64_t, int64_t&) { return false; };
  list->Reload();
  EXPECT_EQ(ViewCells(), (std::vector<std::string> {"a", "b", "c"})) << "false leaves it to the list";
}

TEST_F(ListTest, AnInconsistentOrThrowingComparisonLeavesAPermutationOrTheOldView) {
  list->SetColumns({"Key"}, {0});
  AddNumbered(257);
  // A fixed seed makes the same answers come in each run.
  std::mt19937 random(7);
  list->CompareRows = [&](ThemedList&, ThemedListRow&, ThemedListRow&, int64_t, int64_t& r) {
    // The remainder 0, 1 or 2 less 1 gives -1, 0 or 1 with no regard to the rows. std::sort has
    // undefined behaviour with such a comparison, so the list's sort must bear answers that
    // contradict each other.
    r = int64_t(random() % 3) - 1;
    return true;
  };
  list->SortBy(0, true);
  std::vector<std::string> cells = ViewCells();
  ASSERT_EQ(cells.size(), 257u);
  std::sort(cells.begin(), cells.end());
  // 257 cells with no two alike mean that no row was lost or doubled, whatever their order.
  EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "each row once";

  const auto before = ViewCells();
  list->SelectOnly(3);
  const auto current = list->RowAt(3);
  int64_t calls = 0;
  list->CompareRows = [&](ThemedList&, ThemedListRow&, ThemedListRow&, int64_t, int64_t&) -> bool {
    // Sorting 257 rows takes at least 256 comparisons, so the 100th falls in the middle of the
    // work.
    if (++calls == 100) throw std::runtime_error("halfway");
    return false;
  };
  // Just marks the view as outdated; the handler runs, and throws, with the RowCount that follows.
  list->Reload();
  EXPECT_THROW(list->RowCount(), std::runtime_error) << "reaches the operation that rebuilt the view";
  list->CompareRows = nullptr;
  // The old view is the random order from above. The list's own comparison would now sort by
  // number, so this also shows that the failed rebuild is not tried again by the next read.
  EXPECT_EQ(ViewCells(), before) << "the old view stays";
  EXPECT_EQ(list->RowAt(list->CursorRow()), current);
}

TEST_F(ListTest, AComparisonThatEmptiesTheListEndsTheSortSafely) {
  list->SetColumns({"Key"}, {0});
  AddNumbered(50);
  // Builds the view before the sort, so that there is an old one for the handler to see.
  ASSERT_EQ(list->RowCount(), 50);
  int64_t seen = -1;
  list->CompareRows = [&](ThemedList& l, ThemedListRow&, ThemedListRow&, int64_t, int64_t&) {
    // Keeps the first answer alone, because the rows are gone after the next statement. Asking for
    // the count here must not start another rebuild inside the running one.
    if (seen < 0) seen = l.RowCount();
    // The sort is still working on these rows, so it must not depend on the list holding them.
    l.RemoveAllRows();
    return false;
  };
  list->SortBy(0, true);
  EXPECT_EQ(seen, 50) << "a read from inside the sort sees the old view";
  list->CompareRows = nullptr;
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->TotalRows(), 0);
  list->AddRow("z");
  list->AddRow("y");
  EXPECT_EQ(ViewCells(), (std::vector<std::string> {"y", "z"})) << "the sort stays for rows added next";
}

TEST_F(ListTest, RemovingAllRowsKeepsSortAndFilterForTheNextRows) {
  list->SetColumns({"Key"}, {0});
  AddNames({"b", "a", "ab"});
  list->SortBy(0, true);
  list->SetFilterText("a");
  list->SelectOnly(0);
  list->RemoveAllRows();
  EXPECT_EQ(list->CursorRow(), -1);
  EXPECT_EQ(list->AnchorRow(), -1);
  AddNames({"xa", "c", "ba"});
  // The c is filtered out, and ba and xa come in ascending order although they were added the
  // other way round.
  EXPECT_EQ(ViewCells(), (std::vector<std::string> {"ba", "xa"}));
}

TEST_F(ListTest, NumericKeysAreSignedDecimalsWithAnOptionalFraction) {
  // At least one digit is needed, before or after the point. Exponents, blanks, hexadecimal and a
  // second point make the text no number, so it sorts as text.
  const struct {
    const char* text;
    bool numeric;
    double value;
  } cases[] = {
      {"9", true, 9}, {"-3", true, -3}, {"+2.5", true, 2.5}, {".5", true, 0.5}, {"7.", true, 7},
      {"", false, 0}, {"-", false, 0}, {".", false, 0},   {"1e5", false, 0}, {" 1", false, 0},
      {"0x10", false, 0}, {"1.2.3", false, 0}, {"abc", false, 0},
  };
  for (const auto& k : cases) {
    // Differs from the values in the table, so a call that answers true without writing the result
    // is noticed.
    double v = -99;
    EXPECT_EQ(ThemedList::NumericKey(k.text, v), k.numeric) << k.text;
    if (k.numeric) { EXPECT_DOUBLE_EQ(v, k.value) << k.text; }
  }
}

}  // namespace
