/*
 * Checks how ThemedList answers the mouse: presses, releases, drags, moves and wheel steps are
 * sent straight to its event methods at pixel positions, with RowMid giving the middle of a row.
 * Modifiers, the context button and the time between presses are set on the fake platform. A press
 * first goes to CellClick, which may consume it; otherwise it changes the selection and may pair
 * with the press before it into a double click that raises RowAction. The last test checks that
 * owner code may empty the list or let go of it while a press is still running.
 */
#include "platform/gui/Window.h"
#include "tests/ui/themedlist/ThemedListTestSupport.h"

namespace {
using kc_test::ListTest;

struct MouseTest : ListTest {
  std::vector<int64_t> actions;
  int64_t changes = 0;
  void SetUp() override {
    ListTest::SetUp();
    // The column of width 0 takes what is left: in a list 300 pixels wide, column 1 covers x 100
    // to 299. Eight rows end at y 24 + 8 * 24 = 216, so y 240 is below the rows but still inside
    // the list.
    list->SetColumns({"a", "b"}, {100, 0});
    AddNumbered(8);
    list->RowCount();  // the view as SelectRange finds it
    list->RowAction = [this](ThemedList&, int64_t row) { actions.push_back(row); };
    list->SelectionChanged = [this](ThemedList&) { ++changes; };
  }
};

TEST_F(MouseTest, TwoPressesMakeADoubleClickOnlyWithinHalfASecondAndFourPixels) {
  // Both limits are tested from each side: 499.999 ms pairs and 500 does not, 4 pixels pair and 5
  // do not.
  const struct {
    const char* name;
    double gapMs;
    int64_t dx, dy, secondRow;
    bool isDouble;
  } cases[] = {
      {"quick and close", 499.999, 4, -4, 2, true}, {"at half a second", 500, 0, 0, 2, false},
      {"5 px across", 100, 5, 0, 2, false},          {"5 px down", 100, 0, 5, 2, false},
      {"another row", 100, 0, 0, 3, false},
  };
  for (const auto& k : cases) {
    actions.clear();
    // Lets the last press of the case before grow too old to pair with the first one here.
    platform->AdvanceMs(1000);
    // Six pixels above the middle of row 2, at y 78, so that moves of -4 and +5 stay inside the
    // row, which covers y 72 to 95. Distance alone then decides those cases.
    list->Event_MouseDown(50, RowMid(2) - 6);
    list->Event_MouseUp(50, RowMid(2) - 6);
    platform->AdvanceMs(k.gapMs);
    const int64_t y = k.secondRow == 2 ? RowMid(2) - 6 + k.dy : RowMid(k.secondRow);
    list->Event_MouseDown(50 + k.dx, y);
    list->Event_MouseUp(50 + k.dx, y);
    EXPECT_EQ(actions.size(), k.isDouble ? 1u : 0u) << k.name;
    EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {k.secondRow})) << k.name;
  }
  // A third quick press after a double click is a single click.
  actions.clear();
  // Presses one and two pair and raise the action. The third comes 100 ms later on the same spot,
  // but a press that completed a pair cannot begin another.
  for (int i = 0; i < 3; ++i) {
    platform->AdvanceMs(100);
    list->Event_MouseDown(50, RowMid(1));
    list->Event_MouseUp(50, RowMid(1));
  }
  EXPECT_EQ(actions, (std::vector<int64_t> {1}));
}

TEST_F(MouseTest, AConsumedCellClickKeepsTheSelectionAndCannotPair) {
  std::vector<std::vector<int64_t>> clicks;
  list->CellClick = [&](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t y) {
    clicks.push_back({row, col, x, y});
    return col == 1;
  };
  list->SelectOnly(0);
  platform->AdvanceMs(1000);
  list->Event_MouseDown(130, RowMid(3));
  list->Event_MouseUp(130, RowMid(3));
  platform->AdvanceMs(100);
  list->Event_MouseDown(130, RowMid(3));
  list->Event_MouseUp(130, RowMid(3));
  // The handler gets positions inside the cell: x 130 less the 100 pixels of column 0 is 30, and
  // the middle of a 24-pixel row is 12.
  EXPECT_EQ(clicks, (std::vector<std::vector<int64_t>> {{3, 1, 30, 12}, {3, 1, 30, 12}}));
  EXPECT_TRUE(actions.empty());
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {0}));
  // Column 0 is not consumed: it selects and pairs as usual.
  list->Event_MouseDown(10, RowMid(3));
  // The first press in column 0 is single although a consumed press came just before it on the
  // same row; the second pairs with it, so the action is raised once.
  list->Event_MouseDown(10, RowMid(3));
  EXPECT_EQ(actions, (std::vector<int64_t> {3}));
}

TEST_F(MouseTest, PressesBelowTheRowsAndContextClicks) {
  std::vector<int64_t> context;
  list->ContextClick = [&](ThemedList&, int64_t row, int64_t, int64_t) { context.push_back(row); };
  list->SetMultiSelect(true);
  list->SelectRange(2, 4);
  platform->context = true;
  // Reported to ContextClick as row -1.
  list->Event_MouseDown(50, 24 * 10);  // below the last row
  EXPECT_EQ(list->SelectedCount(), 3) << "a context click keeps the selection";
  // Keeping the selection lets a context action apply to the whole of it; the current row and the
  // anchor still move to the pressed row.
  list->Event_MouseDown(50, RowMid(3));
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {2, 3, 4})) << "on a selected row too";
  EXPECT_EQ(list->CursorRow(), 3);
  EXPECT_EQ(list->AnchorRow(), 3);
  list->Event_MouseDown(50, RowMid(6));
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {6})) << "an unselected row alone";
  EXPECT_EQ(context, (std::vector<int64_t> {-1, 3, 6}));
  EXPECT_EQ(list->PressRow(), -1) << "no drag can follow";
  platform->context = false;
  list->Event_MouseDown(50, 24 * 10);
  EXPECT_EQ(list->SelectedCount(), 0) << "a plain press there clears it";
}

TEST_F(MouseTest, ModifiedClicksAndAPressInsideASelection) {
  list->SetMultiSelect(true);
  platform->shift = true;
  // With no anchor to extend from, Shift has no range to make. The click sets the anchor at 2,
  // which the next Shift click extends to 5.
  Click(50, RowMid(2));  // no anchor: a plain click
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {2}));
  Click(50, RowMid(5));
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {2, 3, 4, 5}));
  EXPECT_EQ(list->AnchorRow(), 2);
  platform->shift = false;
  platform->control = true;
  // Control takes row 3 out of the selection, and the anchor goes to it even though it is no
  // longer selected.
  Click(50, RowMid(3));
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {2, 4, 5}));
  EXPECT_EQ(list->AnchorRow(), 3);
  platform->control = false;
  // Longer than the half second within which two presses pair, so the next press counts as a
  // single one.
  platform->AdvanceMs(600);
  // A plain press on a selected row has to wait with narrowing the selection, because it may be
  // the start of dragging all the selected rows. The release without a drag then does it.
  list->Event_MouseDown(50, RowMid(4));
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {2, 4, 5})) << "held: all stay selected";
  list->Event_MouseUp(50, RowMid(4));
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {4})) << "released without a drag";
  list->SetMultiSelect(false);
  platform->control = true;
  Click(50, RowMid(6));
  EXPECT_EQ(SelectedViewIndexes(), (std::vector<int64_t> {6})) << "Control means nothing in single selection";
}

TEST_F(MouseTest, HoverReportsEveryMoveOverACellAndOneLeaveNotice) {
  std::vector<std::vector<int64_t>> over;
  list->MouseOverCell = [&](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t y) {
    over.push_back({row, col, x, y});
  };
  list->Event_MouseMove(10, RowMid(1));
  list->Event_MouseMove(11, RowMid(1));
  list->Event_MouseMove(150, RowMid(1) + 1);
  EXPECT_EQ(list->HoverRow(), 1);
  EXPECT_EQ(list->HoverColumn(), 1);
  list->Event_MouseMove(10, 5);  // the header
  // The pointer already left the cells at the header, so this move adds no second notice; the
  // second exit below is silent for the same reason.
  list->Event_MouseMove(10, 24 * 10);  // below the rows
  list->Event_MouseMove(10, RowMid(0));
  list->Event_MouseExit();
  list->Event_MouseExit();
  EXPECT_EQ(over, (std::vector<std::vector<int64_t>> {{1, 0, 10, 12}, {1, 0, 11, 12}, {1, 1, 50, 13},
                                                     {-1, -1, 0, 0}, {0, 0, 10, 12}, {-1, -1, 0, 0}}));
  EXPECT_EQ(list->HoverRow(), -1);
  EXPECT_EQ(list->HoverColumn(), -1);
}

TEST_F(MouseTest, HoverRepaintsOnlyTheOldAndTheNewRow) {
  list->Event_MouseMove(10, RowMid(1));
  list->rects.clear();
  const int64_t repaints = list->repaints;
  list->Event_MouseMove(10, RowMid(2));
  // Row 1 starts at 24 + 24 = 48 and row 2 at 72. Both are repainted, the old one to lose the
  // hover fill and the new one to get it.
  EXPECT_EQ(list->rects, (std::vector<kc_test::ProbeList::Rect> {{0, 48, 300, 24}, {0, 72, 300, 24}}));
  EXPECT_EQ(list->repaints, repaints);
  list->Event_MouseMove(150, RowMid(2));
  EXPECT_EQ(list->rects.size(), 2u) << "a change of column alone repaints nothing";
}

TEST_F(MouseTest, TheWheelScrollsThreeRowsAStep) {
  AddNumbered(30);
  EXPECT_FALSE(list->Event_MouseWheel(10, 50, 3, 0)) << "only across";
  EXPECT_EQ(list->ScrollTop(), 0);
  // Three rows of 24 pixels are 72. The five steps back would lead to 72 - 360 = -288, which is
  // held at 0.
  EXPECT_TRUE(list->Event_MouseWheel(10, 50, 0, 1));
  EXPECT_EQ(list->ScrollTop(), 72);
  EXPECT_TRUE(list->Event_MouseWheel(10, 50, 0, -5));
  EXPECT_EQ(list->ScrollTop(), 0) << "held by ScrollTo";
  list->Event_MouseMove(10, RowMid(0));
  // The pointer does not move, but 72 pixels of scrolling bring row 3 to where row 0 was.
  list->Event_MouseWheel(10, RowMid(0), 0, 1);
  EXPECT_EQ(list->HoverRow(), 3) << "the hover follows the rows under the pointer";
}

TEST_F(MouseTest, AnOwnerMayEmptyTheListOrCloseTheWindowInsideAPress) {
  // SelectionChanged empties the list in the middle of the press.
  list->SelectionChanged = [](ThemedList& l) { l.RemoveAllRows(); };
  list->Event_MouseDown(50, RowMid(2));
  EXPECT_EQ(list->PressRow(), -1);
  EXPECT_EQ(list->CursorRow(), -1);
  // With no pressed row left, the drag and the release have nothing to act on and must not reach
  // for the removed rows.
  list->Event_MouseDrag(50, RowMid(5));
  list->Event_MouseUp(50, RowMid(5));

  // The window is the list's only owner; the cell click closes it and lets it go.
  auto w = std::make_shared<fw::Window>();
  auto owned = std::make_shared<ThemedList>(platform);
  owned->SetBounds(0, 0, 200, 200);
  owned->SetColumns({"a"}, {0});
  owned->AddRow("x");
  w->AddControl(owned, "owned");
  w->Show();
  std::weak_ptr<ThemedList> weak = owned;
  // Captures the window by reference and not the list: a shared pointer to the list inside its own
  // handler would keep it alive for good. It returns false, so the press goes on after the window
  // has let the list go.
  owned->CellClick = [&w](ThemedList&, int64_t, int64_t, int64_t, int64_t) {
    w->Close();
    w.reset();
    return false;
  };
  ThemedList* raw = owned.get();
  // The test gives up its own pointer before the press, so the window is the last owner and
  // closing it could end the list inside its own method.
  owned.reset();
  EXPECT_TRUE(raw->Event_MouseDown(20, 30));
  fw::DoEvents(20);
  EXPECT_TRUE(weak.expired()) << "gone once the press is over";
}

}  // namespace
