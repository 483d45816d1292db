/*
 * Drives a three-column list in a real window: column widths, sorting, tags, selection, drag
 * reordering, composed keys and cell editing. The fixture fills and shows the list before each
 * test, since widths and hit testing depend on its layout. Input goes in as synthetic mouse and
 * key events, and results are read back from the list's cells, its selection and the hooks that
 * the tests install.
 */
#include "platform/gui/ListBox.h"
#include "platform/gui/ListMeasure.h"

#include <algorithm>

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

struct ListTest : GuiTest {
  std::shared_ptr<fw::Window> w;
  std::shared_ptr<fw::ListBox> l;
  void SetUp() override {
    GuiTest::SetUp();
    w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
    l = std::make_shared<fw::ListBox>();
    l->SetBounds(0, 0, 300, 200);
    l->SetColumnCount(3);
    l->SetHasHeading(true);
    l->SetInitialValue("# \tName\tUsers");
    // One width in pixels, one star and one percentage, so that the widths test meets all three
    // forms.
    l->SetColumnWidths("18,*,20%");
    l->SetRowHeight(18);
    w->AddControl(l, "list");
    for (auto& r : std::vector<std::vector<std::string>> {{"1", "beta", "10 here"}, {"2", "alpha", "3"}, {"3", "gamma", "25"}})
      l->AddRow(r);
    kc_test::ShowAndSettle(*w);
  }
  void TearDown() override { w->Close(); }
  // Reads a column from top to bottom, so that a test can compare the order of the rows in one go.
  std::vector<std::string> column(int64_t col) {
    std::vector<std::string> out;
    for (int64_t r = 0; r < l->RowCount(); ++r) out.push_back(l->CellValueAt(r, col));
    return out;
  }
};

TEST_F(ListTest, ColumnWidthsFollowTheirSpecification) {
  const int64_t inner = l->ColumnWidth(0) + l->ColumnWidth(1) + l->ColumnWidth(2);
  // A set width too narrow for its heading gives way to what the heading needs.
  EXPECT_EQ(l->ColumnWidth(0), std::max<int64_t>(18, fw::ListTextNeededWidth(*l, "# ", true)));
  // The share is taken of the three columns' sum, not of the control's 300; whole pixels make it
  // differ by up to one.
  EXPECT_NEAR(double(l->ColumnWidth(2)), inner * 0.2, 1.0);
  EXPECT_EQ(l->Heading(1), "Name");
  EXPECT_EQ(l->RowFromXY(50, 5), -1);  // the header row
  // The header fills y 0 to 17 and row 0 fills 18 to 35, so y = 38 falls two pixels into row 1.
  EXPECT_EQ(l->RowFromXY(50, 18 + 18 + 2), 1);
  EXPECT_EQ(l->ColumnFromXY(5, 30), 0);
}

TEST_F(ListTest, HeadingSortsUseTheCompareHookWhereItAnswers) {
  l->OnCompareRows = [](fw::ListBox& list, int64_t a, int64_t b, int64_t col, int64_t& result) {
    // False means the hook has no answer for this column, and the list then compares the cells
    // itself, as the later sort by name relies on.
    if (col != 2) return false;
    // atol reads the leading digits and stops at the space, so "10 here" counts as 10. The order
    // is then 3, 10, 25, where plain text would put "10 here" first and "3" last.
    const long x = std::atol(list.CellValueAt(a, 2).c_str()), y = std::atol(list.CellValueAt(b, 2).c_str());
    result = x == y ? 0 : x > y ? 1 : -1;
    return true;
  };
  l->SetSortedColumn(2);
  l->Sort();
  EXPECT_EQ(column(2), (std::vector<std::string> {"3", "10 here", "25"}));
  l->SetSortedColumn(1);
  l->SetColumnSortDirection(fw::ListBox::SortDirection::Descending);
  l->Sort();
  EXPECT_EQ(column(1), (std::vector<std::string> {"gamma", "beta", "alpha"}));
}

TEST_F(ListTest, TagsSelectionAndRemoval) {
  l->SetRowTagAt(1, std::string("row tag"));
  l->SetCellTagAt(1, 2, 42);
  EXPECT_EQ(std::any_cast<std::string>(l->RowTagAt(1)), "row tag");
  EXPECT_EQ(std::any_cast<int>(l->CellTagAt(1, 2)), 42);
  // Reading beyond the three rows gives an empty tag or text, whereas removing a row there throws,
  // as the end of this test checks.
  EXPECT_FALSE(l->RowTagAt(7).has_value());
  EXPECT_EQ(l->CellValueAt(7, 0), "");
  int changes = 0;
  l->OnChange = [&](fw::ListBox&) { ++changes; };
  l->SetSelectionType(fw::ListBox::Selection::Multiple);
  l->SetSelected(0, true);
  l->SetSelected(2, true);
  EXPECT_EQ(l->SelectedRowCount(), 2);
  l->SetSelectionType(fw::ListBox::Selection::Single);
  // In single selection the newly chosen row replaces rows 0 and 2, which leaves a count of one.
  l->SetSelectedRowIndex(1);
  EXPECT_EQ(l->SelectedRowCount(), 1);
  EXPECT_EQ(l->ListIndex(), 1);
  l->RemoveRowAt(1);
  // The selected row itself was removed, and the selection does not pass to the row that takes its
  // place.
  EXPECT_EQ(l->ListIndex(), -1);
  EXPECT_EQ(changes, 4);
  EXPECT_THROW(l->RemoveRowAt(5), fw::OutOfBoundsException);
}

TEST_F(ListTest, ClickingSelectsAndDraggingReordersRows) {
  l->SetAllowDragReorder(true);
  std::vector<int64_t> clicked;
  l->OnCellClick = [&](fw::ListBox&, int64_t row, int64_t col, int64_t, int64_t) {
    // Packs row and column into one number: row 0, column 1 gives 1. With false returned, the list
    // still selects and drags the row, which the checks below need.
    clicked.push_back(row * 10 + col);
    return false;
  };
  // Press on row 0 ("beta"), drag below the last row, let go.
  kc_test::SendMouse(*l, GDK_BUTTON_PRESS, 100, 18 + 9);
  EXPECT_EQ(l->ListIndex(), 0);
  // y = 76 lies four pixels below the end of the last row (18 + 3 * 18 = 72), so the drop goes to
  // the end of the list.
  kc_test::SendMouse(*l, GDK_MOTION_NOTIFY, 100, 18 + 18 * 3 + 4);
  kc_test::SendMouse(*l, GDK_BUTTON_RELEASE, 100, 18 + 18 * 3 + 4);
  // One click, from the press; the release after the drag adds none.
  EXPECT_EQ(clicked, (std::vector<int64_t> {1}));
  EXPECT_EQ(column(1), (std::vector<std::string> {"alpha", "gamma", "beta"}));
  EXPECT_EQ(l->ListIndex(), 2);  // the moved row stays selected
}

// What a list hands its type-ahead is the composed letter of a dead key and a letter.
TEST_F(ListTest, ADeadKeyAndALetterComeAsTheComposedLetter) {
  std::vector<std::string> keys;
  l->OnKeyDown = [&](fw::ListBox&, const std::string& k) {
    keys.push_back(k);
    return true;
  };
  l->SetFocus();
  for (guint key : {GDK_KEY_dead_acute, GDK_KEY_a, GDK_KEY_b}) {
    kc_test::SendKey(*w, key, true);
    kc_test::SendKey(*w, key, false);
  }
  // Three keys go in and two texts come out: the dead key reports nothing by itself, and b arrives
  // plain because the accent was used up by the letter before it.
  EXPECT_EQ(keys, (std::vector<std::string> {"\u00E1", "b"}));
}

// A dead key then an arrow composes nothing: the arrow moves the selection as it would alone.
TEST_F(ListTest, ADeadKeyThenAnArrowMovesTheSelection) {
  l->SetFocus();
  l->SetListIndex(1);
  const struct {
    guint dead, arrow;
    int64_t selected;
  } cases[] = {{GDK_KEY_dead_acute, GDK_KEY_Down, 2}, {GDK_KEY_dead_circumflex, GDK_KEY_Up, 1}};
  // The second case starts where the first ends: Down moves from row 1 to row 2, then Up moves
  // back to 1.
  for (const auto& t : cases) {
    for (guint key : {t.dead, t.arrow}) {
      kc_test::SendKey(*w, key, true);
      kc_test::SendKey(*w, key, false);
    }
    EXPECT_EQ(l->ListIndex(), t.selected);
  }
}

TEST_F(ListTest, AnEditedCellRaisesCellAction) {
  std::vector<int64_t> actions;
  l->OnCellAction = [&](fw::ListBox&, int64_t row, int64_t col) { actions.push_back(row * 10 + col); };
  l->EditCellAt(2, 1);
  // Editing puts an entry into the window and focuses it, so the window's focus leads to the
  // editor.
  auto* entry = gtk_window_get_focus(GTK_WINDOW(w->Handle()));
  ASSERT_TRUE(GTK_IS_ENTRY(entry));
  gtk_entry_set_text(GTK_ENTRY(entry), "delta");
  // Return commits the text; until then it is in the entry alone. The value and the action are
  // checked right after, without running the loop.
  kc_test::SendKey(*w, GDK_KEY_Return, true);
  EXPECT_EQ(l->CellValueAt(2, 1), "delta");
  // Row 2, column 1 packs to 21, and the single element shows that the action was raised once.
  EXPECT_EQ(actions, (std::vector<int64_t> {21}));
}

}  // namespace
