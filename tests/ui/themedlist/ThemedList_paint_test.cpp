/*
 * Checks what ThemedList draws: the list is painted into a picture of its own size, and single
 * pixels or counts of one exact colour are compared with the colours of a fixed theme. No window
 * is needed, since Event_Paint gets the picture's graphics directly. State such as focus, hover or
 * a drag is brought about through the same events a window would send, and the list is painted
 * again after each change because a picture keeps what was drawn. The last two tests check the
 * areas asked to be repainted and the mixing of colours.
 */
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"
#include "tests/ui/themedlist/ThemedListTestSupport.h"

namespace {
using kc_test::ListTest;
using kc_test::PixelAt;
using kc_test::Slot;

// Solid glyphs give many pixels of the pure text colour; thin letters would be mostly smoothed
// edges, which an exact comparison misses.
const std::string kBlocks = "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88";  // three full blocks

struct PaintTest : ListTest {
  void SetUp() override {
    ListTest::SetUp();
    // A fixed theme, so that the result does not hang on whichever theme was set before.
    Theme::SetTheme("Dracula");
    list->SetColumns({"", ""}, {150, 0});
  }
  std::shared_ptr<fw::Picture> paint() {
    auto pic = fw::Picture::New(list->Width(), list->Height());
    list->Event_Paint(*pic->Graphics(), {});
    return pic;
  }
  // Pixels of exactly the colour inside the rectangle.
  static int64_t Count(const std::shared_ptr<fw::Picture>& pic, fw::Color c, int64_t x, int64_t y, int64_t w,
                       int64_t h) {
    int64_t n = 0;
    for (int64_t j = y; j < y + h; ++j)
      for (int64_t i = x; i < x + w; ++i) n += PixelAt(pic, i, j) == c;
    return n;
  }
  fw::Color Window() { return Slot("bg_window"); }
  fw::Color Accent() { return Slot("accent"); }
};

TEST_F(PaintTest, SelectionAndHoverFills) {
  for (int i = 0; i < 5; ++i) list->AddRow("", "");
  list->RowAt(1)->Selected = true;
  // The middles of rows 1 and 2: y 60 and 84. The cells are empty, so no text can cover the
  // sampled pixels.
  const int64_t row1 = 24 + 24 + 12, row2 = 24 + 48 + 12;
  auto pic = paint();
  EXPECT_EQ(PixelAt(pic, 150, row1), ThemedList::Blend(Window(), Accent(), 0.5)) << "unfocused";
  EXPECT_EQ(PixelAt(pic, 150, 24 + 24), Window()) << "a pixel of gap above the fill";
  list->Event_GotFocus();
  EXPECT_EQ(PixelAt(paint(), 150, row1), Accent()) << "focused";
  list->Event_MouseMove(150, row2);
  EXPECT_EQ(PixelAt(paint(), 150, row2), ThemedList::Blend(Window(), Accent(), 0.16)) << "hover";
  list->Event_MouseMove(150, row1);
  EXPECT_EQ(PixelAt(paint(), 150, row1), Accent()) << "a selected row keeps its fill under the pointer";
  // While rows are dragged there is no hover fill: the hover stays on row 2 (only moves
  // renew it) while row 1 is pressed and dragged.
  list->SetAllowDragReorder(true);
  list->Event_MouseMove(150, row2);
  list->Event_MouseDown(150, row1);
  // 30 pixels down from y 60 is y 90, which is inside row 2, so the pointer really is over the row
  // that must stay unfilled.
  list->Event_MouseDrag(150, row1 + 30);
  ASSERT_TRUE(list->Dragging());
  ASSERT_EQ(list->HoverRow(), 2);
  EXPECT_EQ(PixelAt(paint(), 150, row2), Window());
  list->Event_MouseUp(150, row1 + 30);
}

TEST_F(PaintTest, TextColoursOfRows) {
  list->SetFontSize(20);
  auto plain = list->AddRow(kBlocks, "");
  auto coloured = list->AddRow(kBlocks, "");
  coloured->HasTextColor = true;
  coloured->TextColor = fw::Color::RGB(0x00, 0x66, 0xCC);
  auto dimmed = list->AddRow(kBlocks, "");
  dimmed->Dimmed = true;
  // Selected with a colour of its own: the contrast colour for the fill must win, or the text
  // could be unreadable on it.
  auto selected = list->AddRow(kBlocks, "");
  selected->Selected = true;
  selected->HasTextColor = true;
  selected->TextColor = coloured->TextColor;
  list->Event_GotFocus();
  auto pic = paint();
  const struct {
    int64_t row;
    fw::Color colour;
  } cases[] = {{0, Slot("text_primary")}, {1, coloured->TextColor}, {2, Slot("text_secondary")},
               {3, Theme::ContrastOn(Accent())}};
  for (const auto& k : cases) {
    // Counted from x 6 to the end of the 150-pixel column, while the next check wants the first 6
    // pixels free of text.
    EXPECT_GT(Count(pic, k.colour, 6, 24 + 24 * k.row, 144, 24), 40) << k.row;
    EXPECT_EQ(Count(pic, k.colour, 0, 24 + 24 * k.row, 6, 24), 0) << k.row << ": a 6-pixel margin";
  }
  EXPECT_EQ(list->DefaultTextColor(nullptr, false), Slot("text_primary"));
}

TEST_F(PaintTest, AnOverlongCellIsCutBeforeItIsMeasured) {
  list->AddRow(std::string(200000, 'W'), "x");
  list->AddRow("two\nlines", "x");
  auto pic = paint();  // finishes at once: the text is cut to a cell's worth first
  EXPECT_GT(Count(pic, Slot("text_primary"), 0, 24, 150, 24), 0);
}

TEST_F(PaintTest, TheEmptyTextSitsFourteenPixelsBelowTheHeaderAndWraps) {
  list->SetFontSize(20);
  std::string text;
  // Twelve words at this size are wider than the list, and the blanks between them give the text
  // places to wrap.
  for (int i = 0; i < 12; ++i) text += kBlocks + " ";
  list->SetEmptyText(text);
  auto pic = paint();
  const fw::Color secondary = Slot("text_secondary");
  // Two pixels less than the 14 of the gap, which leaves some room for how the font places its
  // glyphs.
  EXPECT_EQ(Count(pic, secondary, 0, 24, 300, 12), 0) << "nothing in the first 12 pixels";
  EXPECT_GT(Count(pic, secondary, 0, 24 + 14, 300, 10), 100) << "the first line";
  EXPECT_GT(Count(pic, secondary, 0, 24 + 14 + 40, 300, 10), 100) << "a wrapped second line";
  EXPECT_EQ(Count(pic, secondary, 0, 24, 10, 200), 0) << "never nearer than 10 pixels to the left";
  // A filter that hides every row shows the same text.
  list->AddRow("abc", "");
  // The model still holds a row, so the empty text depends on the view and not on TotalRows.
  list->SetFilterText("zzz");
  EXPECT_GT(Count(paint(), secondary, 0, 24 + 14, 300, 10), 100);
  list->SetEmptyText("");
  EXPECT_EQ(Count(paint(), secondary, 0, 24, 300, 200), 0);
}

TEST_F(PaintTest, HeaderSortArrowsAndHiddenHeader) {
  list->AddRow("b", "");
  list->AddRow("a", "");
  auto pic = paint();
  EXPECT_EQ(PixelAt(pic, 20, 5), Slot("bg_panel"));
  EXPECT_EQ(PixelAt(pic, 20, 23), Slot("border")) << "the header's last pixel row";
  EXPECT_EQ(PixelAt(pic, 149, 12), Slot("border")) << "separator at the first column's right edge";
  EXPECT_EQ(PixelAt(pic, 299, 12), Slot("bg_panel")) << "none after the last column";
  // The arrow's middle, 11 pixels left of the column's right edge, is x 139. Two pixels beside it,
  // x 137 is covered where the arrow is wide and free where it is narrow, so y 10 and y 12
  // together tell its direction.
  const int64_t ax = 150 - 11;
  const fw::Color primary = Slot("text_primary"), panel = Slot("bg_panel");
  EXPECT_EQ(PixelAt(pic, ax - 2, 12), panel) << "unsorted: no arrow";
  list->SortBy(0, true);
  pic = paint();
  EXPECT_EQ(PixelAt(pic, ax - 2, 12), primary) << "ascending: wide at the bottom";
  EXPECT_NE(PixelAt(pic, ax - 2, 10), primary);
  list->SortBy(0, false);
  pic = paint();
  EXPECT_EQ(PixelAt(pic, ax - 2, 10), primary) << "descending: wide at the top";
  EXPECT_NE(PixelAt(pic, ax - 2, 12), primary);
  list->SetHeaderVisible(false);
  EXPECT_EQ(PixelAt(paint(), 20, 5), Window()) << "rows from y 0";
}

TEST_F(PaintTest, DropLineAndDot) {
  for (int i = 0; i < 5; ++i) list->AddRow("", "");
  list->SetAllowDragReorder(true);
  list->Event_MouseDown(100, 24 + 12);
  // y 72 is where row 1 ends and row 2 begins. The two-pixel line lies across that edge, on y 71
  // and 72.
  list->Event_MouseDrag(100, 24 + 48);  // before view row 2, at y 72
  ASSERT_EQ(list->DropBefore(), 2);
  auto pic = paint();
  EXPECT_EQ(PixelAt(pic, 100, 71), Accent());
  EXPECT_EQ(PixelAt(pic, 100, 72), Accent());
  EXPECT_NE(PixelAt(pic, 100, 74), Accent());
  EXPECT_EQ(PixelAt(pic, 2, 72), Accent()) << "the dot at its left end";
  EXPECT_EQ(PixelAt(pic, 297, 72), Window()) << "4 pixels short of the right edge";
  list->Event_MouseUp(100, 72);
  EXPECT_NE(PixelAt(paint(), 100, 72), Accent()) << "gone after the drop";
}

TEST_F(PaintTest, ScrollBarThumbAndArrows) {
  list->SetHeight(24 + 240);
  // 100 rows need 2400 pixels and the view has 240, so the bar appears and its thumb is short
  // enough to leave y 200 to the track.
  for (int i = 0; i < 100; ++i) list->AddRow("", "");
  auto pic = paint();
  // The bar takes the last 14 pixels of the width: 300 - 14 = 286.
  EXPECT_EQ(PixelAt(pic, 286, 100), Slot("border")) << "the bar's edge line";
  EXPECT_EQ(PixelAt(pic, 291, 24 + 14 + 14), Slot("border")) << "the thumb at rest";
  EXPECT_EQ(PixelAt(pic, 291, 200), Window()) << "the track";
  list->Event_MouseMove(291, 24 + 30);
  EXPECT_EQ(PixelAt(paint(), 291, 24 + 14 + 14), Slot("text_secondary")) << "pointer over the bar";
}

TEST_F(PaintTest, InvalidateRowAtCoversOnlyTheVisiblePartBelowTheHeader) {
  for (int i = 0; i < 40; ++i) list->AddRow("", "");
  // Half a row: row 0 keeps 12 pixels below the header, row 1 starts at 36, and row 10 starts at
  // 252 with 12 pixels left above the bottom at 264. Rows -1 and 11 add no rectangle. The width of
  // 286 leaves out the scroll bar.
  list->ScrollTo(12);
  list->rects.clear();
  for (int64_t i : {int64_t(-1), int64_t(0), int64_t(1), int64_t(10), int64_t(11)}) list->InvalidateRowAt(i);
  EXPECT_EQ(list->rects, (std::vector<kc_test::ProbeList::Rect> {{0, 24, 286, 12}, {0, 36, 286, 24},
                                                                 {0, 252, 286, 12}}));
  list->ScrollTo(24);
  list->rects.clear();
  list->InvalidateRowAt(0);
  EXPECT_TRUE(list->rects.empty()) << "wholly under the header";
}

TEST_F(PaintTest, BlendCutsTowardZeroAndIsOpaque) {
  const fw::Color black = fw::Color::RGB(0, 0, 0), white = fw::Color::RGB(255, 255, 255);
  // Halfway is 127.5, which becomes 127 from either side; rounding would give 128.
  EXPECT_EQ(ThemedList::Blend(black, white, 0.5), fw::Color::RGB(127, 127, 127));
  EXPECT_EQ(ThemedList::Blend(white, black, 0.5), fw::Color::RGB(127, 127, 127));
  // Both inputs are partly transparent, yet the expected colours carry no alpha of their own.
  const fw::Color a = fw::Color::RGB(10, 20, 30, 200), b = fw::Color::RGB(40, 50, 60, 100);
  EXPECT_EQ(ThemedList::Blend(a, b, 0), fw::Color::RGB(10, 20, 30));
  EXPECT_EQ(ThemedList::Blend(a, b, 1), fw::Color::RGB(40, 50, 60));
}

}  // namespace
