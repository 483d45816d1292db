/*
 * Drives a themed list through its own calls and through mouse events, and checks in pixels where
 * rows, scroll bar and thumb end up. The numbers rest on a header and rows of 24 pixels each, so a
 * list of height 24 + 240 shows ten rows and scrolls over the row total minus 240. Positions on
 * the bar count from below the header, while mouse events count from the top of the list, hence
 * the 24 added to a press on the bar. Held presses depend on the time that a test advances by
 * hand.
 */
#include "tests/ui/themedlist/ThemedListTestSupport.h"

namespace {
using kc_test::ListTest;

TEST_F(ListTest, RowsLieBelowTheHeaderAndRowAtYSplitsOnBoundaries) {
  AddNumbered(5);
  const struct {
    int64_t y, row;
  } cases[] = {{-1, -1}, {23, -1}, {24, 0}, {47, 0}, {48, 1}, {24 * 5 + 23, 4}, {24 * 6, -1}};
  // The row is (y - 24) / 24: y 143 gives 119 / 24 = 4, the last row, while y 144 would give row
  // 5, which a list of five rows lacks, so the answer is -1 as it is for the header.
  for (const auto& k : cases) EXPECT_EQ(list->RowAtPoint(k.y), k.row) << k.y;
  list->SetHeaderVisible(false);
  EXPECT_EQ(list->HeaderH(), 0);
  EXPECT_EQ(list->RowAtPoint(0), 0);
  AddNumbered(20);
  list->ScrollTo(30);
  EXPECT_EQ(list->RowY(0), -30);
  // Scrolled by 30, row 1 starts at -30 + 24 = -6 and so covers the top pixel.
  EXPECT_EQ(list->RowAtPoint(0), 1);
}

TEST_F(ListTest, ScrollBarGeometry) {
  list->SetHeight(24 + 240);
  AddNumbered(100);
  EXPECT_TRUE(list->NeedsBar());
  EXPECT_EQ(list->ArrowLen(), 14);
  EXPECT_EQ(list->MaxTop(), 2160);
  list->ScrollTo(1080);
  int64_t top = 0, length = 0;
  ASSERT_TRUE(list->BarThumb(top, length));
  // The track is 240 - 2 * 14 = 212 long. Its share of 240 / 2400 would be 21, so 28 is a lower
  // limit for the thumb. That leaves 184 of travel, and half the scroll range puts the top at 14 +
  // 92 = 106.
  EXPECT_EQ(length, 28);
  EXPECT_EQ(top, 106);
  list->ScrollTo(99999);
  EXPECT_EQ(list->ScrollTop(), 2160);
  const int64_t repaints = list->repaints;
  list->ScrollTo(2160);
  EXPECT_EQ(list->repaints, repaints) << "the same position repaints nothing";

  const struct {
    // An arrow takes a third of the view, at most 14: 30 gives 10, 47 gives 14 and 2 gives 0. A
    // page is one row less than fits, but at least one: 240 / 24 - 1 = 9.
    int64_t viewH, arrow, pageRows;
  } areas[] = {{30, 10, 1}, {2, 0, 1}, {47, 14, 1}, {240, 14, 9}};
  for (const auto& k : areas) {
    list->SetHeight(24 + k.viewH);
    EXPECT_EQ(list->ArrowLen(), k.arrow) << k.viewH;
    EXPECT_EQ(list->PageRows(), k.pageRows) << k.viewH;
    if (k.arrow == 0) {
      // Arrows without length must not catch a press, neither inside the two pixels nor just
      // beside them.
      for (int64_t by = -1; by <= 3; ++by) EXPECT_EQ(list->ArrowAt(by), 0) << by;
    }
  }
  // Everything fits: no bar, no thumb, full width.
  list->RemoveAllRows();
  AddNumbered(3);
  EXPECT_FALSE(list->NeedsBar());
  EXPECT_EQ(list->MaxTop(), 0);
  EXPECT_FALSE(list->BarThumb(top, length));
  EXPECT_EQ(list->ContentW(), 300);
}

TEST_F(ListTest, ScrollToRowScrollsTheLeastDistance) {
  AddNumbered(40);  // ten rows shown
  list->ScrollToRow(5);
  EXPECT_EQ(list->ScrollTop(), 0) << "already visible";
  list->ScrollToRow(20);
  EXPECT_EQ(list->ScrollTop(), 21 * 24 - 240) << "its bottom edge at the bottom";
  list->ScrollToRow(3);
  EXPECT_EQ(list->ScrollTop(), 3 * 24) << "its top edge at the top";
  // Row 40 is one past the last and -1 lies before the first; both leave the position alone.
  list->ScrollToRow(40);
  list->ScrollToRow(-1);
  EXPECT_EQ(list->ScrollTop(), 72);
}

TEST_F(ListTest, AHeldArrowRepeatsAfter400msThenEvery50ms) {
  list->SetHeight(24 + 240);
  AddNumbered(14);  // MaxTop 96: four rows below
  const int64_t x = 295, downArrow = 24 + 240 - 5;
  list->Event_MouseDown(x, downArrow);
  EXPECT_EQ(list->ScrollTop(), 24) << "one row at the press";
  platform->AdvanceMs(399);
  EXPECT_EQ(list->ScrollTop(), 24);
  platform->AdvanceMs(1);
  EXPECT_EQ(list->ScrollTop(), 48);
  platform->AdvanceMs(49);
  EXPECT_EQ(list->ScrollTop(), 48);
  platform->AdvanceMs(1);
  EXPECT_EQ(list->ScrollTop(), 72);
  // Off the arrow the repeat pauses; back on it, it goes on.
  list->Event_MouseDrag(x, 24 + 120);
  platform->AdvanceMs(200);
  EXPECT_EQ(list->ScrollTop(), 72);
  list->Event_MouseDrag(x, downArrow);
  // This is time for ten repeats, but a single row is left between 72 and 96.
  platform->AdvanceMs(500);
  EXPECT_EQ(list->ScrollTop(), 96) << "stops at MaxTop";
  EXPECT_TRUE(list->TimerRunning());
  list->Event_MouseUp(x, downArrow);
  EXPECT_FALSE(list->TimerRunning());
  EXPECT_EQ(list->TimerJob(), 0);
  // The upper arrow scrolls up at once.
  list->Event_MouseDown(x, 24 + 3);
  EXPECT_EQ(list->ScrollTop(), 72);
  list->Event_MouseUp(x, 24 + 3);
}

TEST_F(ListTest, AHeldTrackPagesUntilTheThumbReachesThePressedPoint) {
  list->SetHeight(24 + 240);
  AddNumbered(100);
  const int64_t x = 295, y = 24 + 150;
  list->Event_MouseDown(x, y);
  EXPECT_EQ(list->ScrollTop(), 216) << "one page at the press";
  platform->AdvanceMs(400 + 50 * 20);
  // Six pages of 216. Here the thumb reaches from 124 to 152 and covers 150, whereas at 1080 it
  // still ended at 134. The ticks left over scroll nothing.
  EXPECT_EQ(list->ScrollTop(), 1296);
  int64_t top = 0, length = 0;
  ASSERT_TRUE(list->BarThumb(top, length));
  EXPECT_GT(top + length, 150) << "the thumb passed the pressed point";
  EXPECT_TRUE(list->TimerRunning()) << "ticking on until the release";
  list->Event_MouseUp(x, y);
  EXPECT_FALSE(list->TimerRunning());
  // Pressing in the strip beside the header does nothing.
  EXPECT_TRUE(list->Event_MouseDown(x, 5));
  EXPECT_EQ(list->ScrollTop(), 1296);
  list->Event_MouseUp(x, 5);
}

TEST_F(ListTest, DraggingTheThumbMapsItsTravelOntoTheScrollRange) {
  list->SetHeight(24 + 240);
  AddNumbered(100);
  const int64_t x = 295;
  list->Event_MouseDown(x, 24 + 14 + 5);  // on the thumb, 5 below its top
  list->Event_MouseDrag(x, 24 + 14 + 5 + 92);  // half of the travel of 184
  EXPECT_EQ(list->ScrollTop(), 1080);
  // A drag may leave the list while the button is held, so positions beyond the track are clamped
  // to its ends.
  list->Event_MouseDrag(x, -500);
  EXPECT_EQ(list->ScrollTop(), 0);
  list->Event_MouseDrag(x, 5000);
  EXPECT_EQ(list->ScrollTop(), 2160);
  list->Event_MouseUp(x, 5000);
}

}  // namespace
