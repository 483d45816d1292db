/*
 * Checks reordering by drag, from the press to the changed row order. A press followed by enough
 * movement starts a drag or reports a refusal, and the release raises DragReorder with the rows
 * and a target index. The fixture's handler records the call and passes both to MoveRowsTo, so the
 * order seen after a drop comes from that call. Scrolling near the edges runs on the fake clock,
 * which the tests must advance themselves.
 */
#include "tests/ui/themedlist/ThemedListTestSupport.h"

namespace {
using kc_test::ListTest;

struct DragTest : ListTest {
  std::vector<std::pair<std::vector<std::string>, int64_t>> reorders;
  // One entry for a refused drag: true when the list was sorted, false when it was filtered.
  std::vector<bool> refusals;
  void SetUp() override {
    ListTest::SetUp();
    list->SetColumns({"name"}, {0});
    AddNames({"A", "B", "C", "D", "E"});
    list->RowCount();
    list->SetAllowDragReorder(true);
    list->SetMultiSelect(true);
    list->DragReorder = [this](ThemedList& l, const ThemedList::Rows& rows, int64_t index) {
      std::vector<std::string> names;
      for (const auto& r : rows) names.push_back(r->Cell(0));
      reorders.push_back({names, index});
      l.MoveRowsTo(rows, index);
    };
    list->DragRefused = [this](ThemedList&, bool sorted) { refusals.push_back(sorted); };
  }
  // Finds rows by their one-letter names, in the order of the letters. A repeated letter gives the
  // same row twice, which the "BB" case uses.
  ThemedList::Rows Named(const std::string& names) {
    ThemedList::Rows out;
    for (char c : names)
      for (int64_t i = 0; i < list->TotalRows(); ++i)
        if (list->ModelRowAt(i)->Cell(0) == std::string(1, c)) out.push_back(list->ModelRowAt(i));
    return out;
  }
  std::string Order() {
    std::string s;
    for (const auto& c : ViewCells()) s += c;
    return s;
  }
  // Press on view row `from`, drag to the boundary before view row `to`, release.
  void DragTo(int64_t from, int64_t to) {
    platform->AdvanceMs(600);
    list->Event_MouseDown(50, RowMid(from));
    // 6 pixels are enough to start the drag. The next move then sets the drop point: 24 for the
    // header and 24 a row, so y 120 for the boundary before row 4.
    list->Event_MouseDrag(50, RowMid(from) + 6);
    list->Event_MouseDrag(50, 24 + 24 * to);
    list->Event_MouseUp(50, 24 + 24 * to);
  }
};

TEST_F(DragTest, MoveRowsToPutsTheRowsBeforeTheTargetPosition) {
  // The index counts positions before the move: B to 4 means in front of E, which was row 4, and
  // gives ACDBE. Rows keep their list order whatever order they are passed in, so "DB" and "BD"
  // end alike, and an index past the end means the bottom.
  const struct {
    const char* rows;
    int64_t index;
    const char* result;
  } cases[] = {
      {"B", 4, "ACDBE"}, {"B", 5, "ACDEB"}, {"B", 9, "ACDEB"}, {"D", 1, "ADBCE"}, {"BD", 3, "ACBDE"},
      {"DB", 3, "ACBDE"}, {"BD", 2, "ABDCE"}, {"BB", 0, "BACDE"}, {"B", -3, "BACDE"},  // negative: the top
  };
  for (const auto& k : cases) {
    list->RemoveAllRows();
    AddNames({"A", "B", "C", "D", "E"});
    list->MoveRowsTo(Named(k.rows), k.index);
    EXPECT_EQ(Order(), k.result) << k.rows << " to " << k.index;
    for (int64_t i = 0; i < 5; ++i) EXPECT_EQ(list->RowAt(i)->Order, i);
  }
  // Current row and anchor stay with their rows; moved rows stay selected.
  list->SelectOnly(4);  // E
  list->MoveRowsTo(Named("E"), 0);
  EXPECT_EQ(list->CursorRow(), 0);
  EXPECT_EQ(list->AnchorRow(), 0);
  EXPECT_TRUE(list->RowAt(0)->Selected);
  // Sorted or filtered lists, and empty or foreign rows, are left alone.
  list->SetFilterText("a");
  // With the filter ignored this would send A to the bottom. The calls after it are refused in the
  // same silent way, so the order checked at the end shows that none of them took effect.
  list->MoveRowsTo(Named("A"), 5);
  list->SetFilterText("");
  list->SortBy(0, false);
  list->MoveRowsTo(Named("A"), 0);
  list->SortBy(-1, true);
  list->MoveRowsTo({}, 0);
  list->MoveRowsTo({std::make_shared<ThemedListRow>(), nullptr}, 0);
  EXPECT_EQ(Order(), "EBACD") << "the last case's order, then E to the top";
}

TEST_F(DragTest, ADropRaisesDragReorderUnlessTheOrderStays) {
  // B and C fill positions 1 and 2, so the boundaries 1, 2 and 3 touch or split the block and
  // leave the order as it was. Before row 4 it passes D, giving ADBCE.
  const struct {
    int64_t to;
    bool raised;
    const char* result;
  } cases[] = {{0, true, "BCADE"}, {1, false, "ABCDE"}, {2, false, "ABCDE"}, {3, false, "ABCDE"},
               {4, true, "ADBCE"}};
  for (const auto& k : cases) {
    reorders.clear();
    list->RemoveAllRows();
    AddNames({"A", "B", "C", "D", "E"});
    list->RowCount();
    list->SelectRange(1, 2);  // the block B C
    DragTo(1, k.to);
    EXPECT_EQ(reorders.size(), k.raised ? 1u : 0u) << k.to;
    EXPECT_EQ(Order(), k.result) << k.to;
    EXPECT_FALSE(list->Dragging());
    EXPECT_EQ(list->DropBefore(), -1);
  }
  // A broken selection B D dropped at 2: A B D C E.
  list->RemoveAllRows();
  AddNames({"A", "B", "C", "D", "E"});
  list->RowCount();
  list->SelectOnly(1);
  platform->control = true;
  Click(50, RowMid(3));
  platform->control = false;
  reorders.clear();
  DragTo(3, 2);  // a plain press on D, one of the two selected: both move
  ASSERT_EQ(reorders.size(), 1u);
  EXPECT_EQ(reorders[0].first, (std::vector<std::string> {"B", "D"}));
  EXPECT_EQ(Order(), "ABDCE");
}

TEST_F(DragTest, ADragStartsAtFivePixelsOrIsRefusedOncePerPress) {
  list->Event_MouseDown(50, RowMid(1));
  // The distance is taken for each axis apart: 4 and 4 do not start a drag, though the straight
  // line between the points is more than 5.
  list->Event_MouseDrag(54, RowMid(1) + 4);
  EXPECT_FALSE(list->Dragging()) << "4 px on both axes";
  list->Event_MouseDrag(50, RowMid(1) - 5);
  EXPECT_TRUE(list->Dragging());
  list->Event_MouseUp(50, RowMid(1) - 5);

  list->SortBy(0, true);
  for (int press = 0; press < 2; ++press) {
    platform->AdvanceMs(600);
    list->Event_MouseDown(50, RowMid(1));
    // Seven moves from 5 to 35 pixels, all far enough to start a drag, yet a press adds a single
    // refusal.
    for (int64_t dy = 5; dy < 40; dy += 5) list->Event_MouseDrag(50, RowMid(1) + dy);
    EXPECT_FALSE(list->Dragging());
    list->Event_MouseUp(50, RowMid(2));
  }
  EXPECT_EQ(refusals, (std::vector<bool> {true, true})) << "once per press";
  list->SortBy(-1, true);
  list->SetFilterText("b");
  refusals.clear();
  list->Event_MouseDown(50, RowMid(0));
  list->Event_MouseDrag(55, RowMid(0));
  EXPECT_EQ(refusals, (std::vector<bool> {false}));
  list->Event_MouseUp(55, RowMid(0));
  // With reordering switched off a drag is no longer something to refuse, so the owner hears
  // nothing.
  list->SetAllowDragReorder(false);
  refusals.clear();
  platform->AdvanceMs(600);
  list->Event_MouseDown(50, RowMid(0));
  list->Event_MouseDrag(50, RowMid(0) + 30);
  EXPECT_TRUE(refusals.empty());
  EXPECT_FALSE(list->Dragging());
  list->Event_MouseUp(50, RowMid(0) + 30);
}

TEST_F(DragTest, AutoScrollNearTheEdgesWhileDragging) {
  const struct {
    int64_t rowH, step;
  } heights[] = {{24, 12}, {12, 6}};
  for (const auto& k : heights) {
    list->RemoveAllRows();
    list->SetRowHeight(k.rowH);
    list->SetHeight(k.rowH * 11);
    AddNumbered(40);
    list->RowCount();
    list->ScrollTo(0);
    // The scrolling band is half a row high and a step is half a row too. For 24 pixel rows a
    // pointer 12 above the bottom is outside the band, one at 11 is inside, and a tick scrolls 12.
    const int64_t half = k.rowH / 2;
    platform->AdvanceMs(600);
    list->Event_MouseDown(50, k.rowH + k.rowH * 3);
    list->Event_MouseDrag(50, list->Height() - half);  // at the band's edge: not in it
    EXPECT_FALSE(list->TimerRunning()) << k.rowH;
    list->Event_MouseDrag(50, list->Height() - half + 1);
    EXPECT_EQ(list->TimerJob(), 3) << k.rowH;
    platform->AdvanceMs(40);
    EXPECT_EQ(list->ScrollTop(), k.step) << k.rowH;
    list->Event_MouseDrag(50, list->Height() - 1);  // does not restart the rhythm
    // Two more periods of 40 ms add two steps to the first, making three.
    platform->AdvanceMs(80);
    EXPECT_EQ(list->ScrollTop(), 3 * k.step) << k.rowH;
    list->Event_MouseDrag(50, list->Height() / 2);
    platform->AdvanceMs(40);
    EXPECT_FALSE(list->TimerRunning()) << k.rowH << ": away from the edge it stops";
    EXPECT_EQ(list->ScrollTop(), 3 * k.step);
    list->Event_MouseUp(50, list->Height() / 2);
  }
}

TEST_F(DragTest, AutoScrollForDropStepsAtMostEvery150ms) {
  AddNumbered(40);
  std::vector<bool> answers;
  // The calls come at 0, 50, 100 and so on up to 300 ms. Those at 0, 150 and 300 scroll a row,
  // which makes 3 * 24 = 72.
  for (int i = 0; i < 7; ++i) {
    answers.push_back(list->AutoScrollForDrop(list->Height() - 2));
    platform->AdvanceMs(50);
  }
  EXPECT_EQ(answers, (std::vector<bool> {true, false, false, true, false, false, true}));
  EXPECT_EQ(list->ScrollTop(), 72);
  EXPECT_FALSE(list->AutoScrollForDrop(list->Height() / 2));
  list->ScrollTo(list->MaxTop());
  // Goes past the 150 ms pause, so that the next false can come from the end of the list alone.
  platform->AdvanceMs(200);
  EXPECT_FALSE(list->AutoScrollForDrop(list->Height() - 2)) << "at the end";
  platform->AdvanceMs(200);
  EXPECT_TRUE(list->AutoScrollForDrop(24 + 3)) << "up near the header";
}

TEST_F(DragTest, ADropWhoseRowsVanishedRaisesNothing) {
  list->Event_MouseDown(50, RowMid(1));
  list->Event_MouseDrag(50, 24 + 24 * 4);
  ASSERT_TRUE(list->Dragging());
  // The drag still holds its rows here, but the list no longer does, so the release has nothing to
  // report.
  list->RemoveAllRows();
  list->Event_MouseUp(50, 24 + 24 * 4);
  // The owner empties the list in SelectionChanged while a release collapses it.
  AddNames({"A", "B", "C"});
  list->RowCount();
  list->SelectRange(0, 2);
  // The handler changes the list from inside its own event, so the list must cope with its rows
  // going away before the call that raised the event returns.
  list->SelectionChanged = [](ThemedList& l) { l.RemoveAllRows(); };
  list->Event_MouseDown(50, RowMid(1));
  list->Event_MouseDrag(50, 24 + 24 * 3);
  list->DeselectAll();  // empties the list through the handler
  list->Event_MouseUp(50, 24 + 24 * 3);
  EXPECT_TRUE(reorders.empty());
  EXPECT_EQ(list->TotalRows(), 0);
}

}  // namespace
