// The grid's arithmetic and rules on plain numbers: layout, scroll bar, selection, picks,
// presses, keys, drops and the drop scroll, with a fake clock and a fake repeat timer.
#include <gtest/gtest.h>

#include <numeric>

#include "windows/bag/PropGridState.h"

namespace {

// A view of n props, category indexes n-1 down to 0, as a bag category shows.
struct Grid : PropGridState {
  // The callbacks capture this, so each test must use its Grid in place: a copy would still report
  // to the first object. Clearing mViewDirty marks the hand-filled view as current before Layout()
  // reads it.
  Grid(int64_t w, int64_t h, int64_t n) {
    mW = w;
    mH = h;
    // Position p holds index n-1-p, so with ten props position 2 holds index 7. The tests below
    // mix both: calls taking a position count from the left, while selections and callbacks report
    // indexes.
    for (int64_t k = n - 1; k >= 0; --k) mView.push_back(k);
    mViewDirty = false;
    SelectionChanged = [this] { ++changes; };
    ItemAction = [this](int64_t k) { actions.push_back(k); };
    DragOut = [this](int64_t k) { dragged.push_back(k); };
    Layout();
  }
  int changes = 0;
  std::vector<int64_t> actions, dragged;
  std::vector<int64_t> sel() const { return SelectedIndexes(); }
};

TEST(PropGridState, LayoutCentresColumnsBesideTheBar) {
  struct Case {
    // With cells of 66, 300 pixels hold 4 columns (264) and the spare 36 is halved to 18. Twenty
    // props need 5 rows, 330 pixels, so the bar takes 14 and the spare becomes 286-264=22, halved
    // to 11. At width 40 the column count is held at 1 and the left edge at 0, not negative.
    int64_t w, h, n, cols, left;
  } cases[] = {
      {300, 400, 8, 4, 18},   // two rows fit
      {300, 100, 20, 4, 11},  // they do not: 286 usable beside the bar
      {40, 400, 3, 1, 0},     // narrower than a cell
  };
  for (const auto& c : cases) {
    Grid g(c.w, c.h, c.n);
    g.Layout();
    EXPECT_EQ(g.mCols, c.cols) << c.w << "x" << c.h;
    EXPECT_EQ(g.mLeft, c.left) << c.w << "x" << c.h;
  }
}

TEST(PropGridState, ScrollBarGeometryFollowsTheOffset) {
  // 80 pixels less the 14 of the bar leave exactly one cell of 66. The furthest offset is the
  // content less the height, 990-100=890.
  Grid g(80, 100, 15);  // one column of 15 rows: 990 pixels of content
  EXPECT_TRUE(g.NeedsBar());
  EXPECT_EQ(g.ArrowLen(), 14);
  EXPECT_EQ(g.MaxTop(), 890);
  g.ScrollTo(445);
  int64_t top = 0, len = 0;
  ASSERT_TRUE(g.BarThumb(top, len));
  // The track between the arrows is 100-2*14=72, and 72*100/990 gives the 7. At half of the range
  // the thumb has used half of its 72-28=44 pixels of travel, so its top is 14+22=36.
  EXPECT_EQ(len, 28);  // 7 computed, raised to the minimum
  EXPECT_EQ(top, 36);
  g.ScrollTo(5000);
  EXPECT_EQ(g.mTop, 890);
  EXPECT_EQ(g.ArrowAt(0), -1);
  EXPECT_EQ(g.ArrowAt(99), 1);
  EXPECT_EQ(g.ArrowAt(50), 0);

  Grid fits(300, 400, 3);
  EXPECT_FALSE(fits.NeedsBar());
  EXPECT_FALSE(fits.BarThumb(top, len));
  fits.ScrollTo(100);
  EXPECT_EQ(fits.mTop, 0);
  Grid flat(80, 2, 5);
  EXPECT_EQ(flat.ArrowAt(0), 0) << "a grid 2 pixels high has no arrows";
}

TEST(PropGridState, RepeatPagesUntilTheThumbReachesThePointer) {
  Grid g(80, 100, 15);
  // At offset 0 the thumb covers 14 to 42, so y 80 lies below it, and x 75 is inside the bar,
  // which starts at 66.
  g.HandleMouseDown(75, 80, {});  // track below the thumb
  EXPECT_EQ(g.mTop, 66) << "the press pages once";
  EXPECT_EQ(g.mRepeatMs, 400);
  int64_t ticks = 0;
  // A tick that leaves the offset alone means that paging has ended. The limit of 100 keeps a grid
  // that never settles from hanging the test.
  while (ticks < 100) {
    const int64_t before = g.mTop;
    g.RepeatTick();
    ++ticks;
    if (g.mTop == before) break;
  }
  // The wait is 400 ms before the first repeat and 50 ms between later ones.
  EXPECT_EQ(g.mRepeatMs, 50);
  int64_t top = 0, len = 0;
  g.BarThumb(top, len);
  EXPECT_GT(top + len, 80) << "paging stopped once the thumb's end passed the pointer";
  EXPECT_LT(ticks, 100);
  g.HandleMouseUp();
  EXPECT_EQ(g.mRepeatMs, 0);
}

TEST(PropGridState, SelectionRangesAndPicks) {
  Grid g(400, 400, 5);  // view 4 3 2 1 0
  g.SelectRangePos(1, 3);
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {3, 2, 1}));
  g.SelectRangePos(3, 1);
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {3, 2, 1}));
  // Range ends are clamped to the view: -5 becomes 0 here, and 99 becomes 4 below.
  g.SelectRangePos(-5, 2);
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {4, 3, 2}));
  g.SelectRangePos(2, 99);
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {2, 1, 0}));
  const int before = g.changes;
  g.SelectOnlyPos(-1);
  EXPECT_TRUE(g.sel().empty());
  EXPECT_EQ(g.changes, before + 1);
  g.DeselectAll();
  EXPECT_EQ(g.changes, before + 1) << "nothing to deselect raises nothing";
  // Index 9 is not in the view and is dropped. Cursor and anchor are positions, and index 3 sits
  // at position 1.
  g.SelectCats({3, 0, 9});
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {3, 0}));
  EXPECT_EQ(g.mCursor, 1);
  EXPECT_EQ(g.mAnchor, 1);

  g.SetOrderedPick(true);
  g.TogglePick(4);  // index 0
  g.TogglePick(2);  // index 2
  // The range runs from the last pick, at position 2, to position 0, and adds indexes 3 and 4.
  g.ExtendPicksTo(0);
  EXPECT_EQ(g.PickedIndexes(), (std::vector<int64_t> {0, 2, 3, 4}));
  g.TogglePick(2);  // index 2 again
  EXPECT_EQ(g.PickedIndexes(), (std::vector<int64_t> {0, 3, 4}));
  const int now = g.changes;
  // With index 2 removed, the last pick is index 4 at position 0, so the range adds nothing and no
  // change is raised.
  g.ExtendPicksTo(0);  // the last pick's own position
  EXPECT_EQ(g.changes, now);
}

TEST(PropGridState, PressRules) {
  Grid g(400, 400, 6);  // 6 columns of 66 at left 2: view 5 4 3 2 1 0
  // This gives an x 30 pixels into the cell at a position, so at(2) is 164; y 30 falls in the
  // first row.
  auto at = [&](int64_t pos) { return 2 + pos * 66 + 30; };
  g.mClockUS = 1e6;
  g.HandleMouseDown(at(0), 30, {});
  g.HandleMouseUp();
  g.mClockUS += 400000;
  g.HandleMouseDown(at(0), 30, {});
  EXPECT_EQ(g.actions, (std::vector<int64_t> {5})) << "two clicks 0.4 s apart are a double click";
  g.HandleMouseUp();
  g.mClockUS += 100000;
  g.HandleMouseDown(at(0), 30, {});
  EXPECT_EQ(g.actions.size(), 1u) << "a third quick click is a single click";
  g.HandleMouseUp();

  // A plain click on one of three selected keeps them until the release.
  g.SelectRangePos(1, 3);
  // The clock counts microseconds. A full second between presses keeps a press from pairing with
  // the one before it as a double click.
  g.mClockUS += 1e6;
  g.HandleMouseDown(at(2), 30, {});
  EXPECT_EQ(g.sel().size(), 3u);
  g.HandleMouseUp();
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {3}));

  // Command-click on a selected prop deselects at the release, unless it is dragged.
  g.mClockUS += 1e6;
  // The three flags are Shift, Command and the secondary button, in that order.
  g.HandleMouseDown(at(2), 30, {false, true, false});
  g.HandleMouseDrag(at(2) + 3, 30);
  EXPECT_TRUE(g.dragged.empty()) << "3 pixels is still a click";
  // The fourth pixel turns the press into a drag, which also cancels the deselect that was waiting
  // for the release.
  g.HandleMouseDrag(at(2) + 4, 30);
  EXPECT_EQ(g.dragged, (std::vector<int64_t> {3}));
  g.HandleMouseUp();
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {3}));
  g.mClockUS += 1e6;
  g.HandleMouseDown(at(2), 30, {false, true, false});
  g.HandleMouseUp();
  EXPECT_TRUE(g.sel().empty());

  // Shift extends from the anchor; a secondary click on an unselected prop selects it.
  g.mClockUS += 1e6;
  g.HandleMouseDown(at(1), 30, {});
  g.HandleMouseUp();
  g.mClockUS += 1e6;
  // The plain click left the anchor at position 1, so the range covers positions 1 to 4.
  g.HandleMouseDown(at(4), 30, {true, false, false});
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {4, 3, 2, 1}));
  g.HandleMouseUp();
  // -2 is a value the callback is not expected to pass, which tells "not called" from the -1
  // reported for empty space.
  int64_t clicked = -2;
  g.ContextClick = [&](int64_t k, int64_t, int64_t) { clicked = k; };
  g.HandleMouseDown(at(5), 30, {false, false, true});
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {0}));
  g.HandleMouseDown(300, 300, {false, false, true});
  EXPECT_EQ(clicked, -1);
  EXPECT_EQ(g.sel(), (std::vector<int64_t> {0})) << "a secondary click on empty space keeps the selection";
}

TEST(PropGridState, KeyTable) {
  struct Case {
    // Moves stop at the ends of the view: one row down from 8 would be 12 and becomes 9. A key
    // that cannot move the cursor, as in the second case, is still consumed.
    std::string key;
    int64_t cursorBefore;
    bool consumed;
    int64_t cursorAfter;
  } cases[] = {
      {std::string(1, char(29)), 0, true, 1},  {std::string(1, char(28)), 0, true, 0},
      {std::string(1, char(31)), 1, true, 5},  {std::string(1, char(30)), 5, true, 1},
      {std::string(1, char(31)), 8, true, 9},  {std::string(1, char(4)), 2, true, 9},
      {std::string(1, char(1)), 7, true, 0},   {std::string(1, char(12)), 0, true, 9},
      {std::string(1, char(31)), -1, true, 0},  // no cursor: the first key goes to 0
      {"\r", -1, false, -1},                     {std::string(1, char(127)), 3, false, 3},
      {std::string(1, char(8)), 3, false, 3},   {"\t", 3, false, 3},
      {std::string(1, char(27)), 3, false, 3},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh grid because key handling keeps state between calls. Three rows take
    // 198 of the 200 pixels, so no bar narrows the four columns.
    Grid g(300, 200, 10);  // 4 columns, view 9..0
    g.mCursor = c.cursorBefore;
    EXPECT_EQ(g.HandleKey(c.key, {}), c.consumed) << int(c.key[0]);
    EXPECT_EQ(g.mCursor, c.cursorAfter) << int(c.key[0]);
  }
  Grid g(300, 200, 10);
  g.mCursor = 2;
  EXPECT_TRUE(g.HandleKey("\r", {}));
  EXPECT_EQ(g.actions, (std::vector<int64_t> {7}));
  EXPECT_FALSE(g.HandleKey("x", {}));
  EXPECT_FALSE(g.HandleKey(std::string(1, char(29)), {})) << "after a printable key every key goes to the chat";
  // A press hands the keys back to the grid, even where it hits no prop; without it the Command
  // key below would not be taken.
  g.HandleMouseDown(2000, 2000, {});
  EXPECT_TRUE(g.HandleKey("a", {false, true, false}));
  EXPECT_EQ(g.SelectedCount(), 10);

  Grid empty(300, 200, 0);
  EXPECT_TRUE(empty.HandleKey(std::string(1, char(31)), {}));
}

TEST(PropGridState, DropIndexes) {
  // The plain state is used because this view has gaps, which Grid cannot build.
  PropGridState g;
  g.mW = 400, g.mH = 400;
  g.mView = {9, 8, 7, 5, 2};
  g.mViewDirty = false;
  g.Layout();  // 6 columns at left 2
  // The view runs from high to low, so a drop before index k gives k+1. Past the middle of a cell
  // the drop counts as before the next prop: after 5 comes 2, hence 3. After the last prop it is
  // that prop's own index.
  const int64_t c = 66, left = g.mLeft;
  EXPECT_EQ(g.DropIndexAt(left + 5, 10), 10) << "before the first prop";
  EXPECT_EQ(g.DropIndexAt(left + 3 * c + 5, 10), 6) << "before the prop with 5";
  EXPECT_EQ(g.DropIndexAt(left + 3 * c + 40, 10), 3) << "after the prop with 5";
  EXPECT_EQ(g.DropIndexAt(left + 4 * c + 40, 10), 2) << "after the last prop";
  EXPECT_EQ(g.DropIndexAt(0, 300), 2) << "below the last prop";
  EXPECT_EQ(g.DropIndex(), 2) << "no mark is the end";
  g.mView.clear();
  EXPECT_EQ(g.DropIndexAt(10, 10), 0);
}

TEST(PropGridState, DropScrollStepsOnTheClock) {
  Grid g(80, 100, 15);
  g.ScrollTo(100);
  g.mClockUS = 1e6;
  EXPECT_TRUE(g.AutoScrollForDrop(5));
  EXPECT_EQ(g.mTop, 78) << "one step of 22 for cells of 66";
  g.mClockUS += 59000;
  EXPECT_FALSE(g.AutoScrollForDrop(5)) << "at most one step each 60 ms";
  EXPECT_EQ(g.mTop, 78);
  g.mClockUS += 1000;
  EXPECT_TRUE(g.AutoScrollForDrop(5));
  EXPECT_FALSE(g.AutoScrollForDrop(50)) << "outside the edge zones";
  // Two steps have brought the offset to 56. Ten more of 22 would overshoot, so it stops at 0, and
  // a call that moves nothing returns false.
  for (int i = 0; i < 10; ++i) {
    g.mClockUS += 60000;
    g.AutoScrollForDrop(3);
  }
  g.mClockUS += 60000;
  EXPECT_FALSE(g.AutoScrollForDrop(3)) << "the top was reached";
  EXPECT_EQ(g.mTop, 0);
  g.mClockUS += 60000;
  EXPECT_TRUE(g.AutoScrollForDrop(95));
  EXPECT_EQ(g.mTop, 22);
}

TEST(PropGridState, SweepBeyondTheBottomScrollsOnTheRepeatTimer) {
  // The sweep scrolls half a cell per tick, 22, 33 or 44 pixels, unlike the third of a cell used
  // for drops.
  for (int64_t cell : {44, 66, 88}) {
    Grid g(80, 100, 40);
    g.SetCellSize(cell);
    g.SetOrderedPick(true);
    g.HandleMouseDown(30, 5, {});  // a pick starts a sweep
    g.HandleMouseDrag(20, 150);
    EXPECT_EQ(g.mRepeatMs, 80);
    const int64_t before = g.mTop;
    // The pointer rests 50 pixels below the grid, so the tick alone must scroll, with no further
    // drag event.
    g.RepeatTick();
    EXPECT_EQ(g.mTop - before, cell / 2);
    EXPECT_FALSE(g.sel().empty());
  }
}

}  // namespace
