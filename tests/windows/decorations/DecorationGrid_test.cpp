// The picker's grid as numbers, and its actions' small rules, without a window.
#include <gtest/gtest.h>

#include "windows/decorations/DecorationGrid.h"

namespace {

namespace G = DecorationGrid;

TEST(DecorationGrid, TheLayoutOfTheWindowsCanvas) {
  // Two columns share the width less three gaps of 8: (336 - 24) / 2 = 156. Ten cells fill five
  // rows 77 apart, so the content is 8 + 5 * 77 = 393 high and fits in 438.
  const auto ten = G::Compute(336, 438, 10);
  EXPECT_EQ(ten.cellW, 156);
  EXPECT_EQ(ten.cellH, 69);
  EXPECT_EQ(ten.contentH, 393);
  EXPECT_EQ(ten.scrollMax, 0);
  // An eleventh cell already opens the sixth row: 8 + 6 * 77 = 470, which leaves 470 - 438 = 32 to
  // scroll.
  for (int n : {11, 12}) {
    const auto l = G::Compute(336, 438, n);
    EXPECT_EQ(l.contentH, 470);
    EXPECT_EQ(l.scrollMax, 32) << n;
  }
  const auto narrow = G::Compute(185, 438, 3);
  EXPECT_EQ(narrow.cellW, 80);
  EXPECT_EQ(narrow.cellH, 50);
  int64_t x, y;
  G::CellOrigin(ten, 0, 0, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(int64_t(8), int64_t(8)));
  G::CellOrigin(ten, 3, 0, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(int64_t(172), int64_t(85))) << "rows 77 apart";
}

TEST(DecorationGrid, TheTagBoxFollowsTheOwnTagsShape) {
  struct Case {
    int64_t tagW, tagH, bx, by, bw, bh;
  } cases[] = {{0, 0, 27, 27, 101, 14}, {120, 30, 27, 22, 101, 25}, {10, 100, 27, -470, 101, 1010}};
  // The height follows the tag's shape at a width of 101: 101 * 30 / 120 = 25, centred at (69 -
  // 25) / 2 = 22. A tall tag outgrows the cell, hence the negative top.
  for (const auto& c : cases) {
    int64_t bx, by, bw, bh;
    G::TagBox(0, 0, 156, 69, c.tagW, c.tagH, bx, by, bw, bh);
    EXPECT_EQ((std::vector<int64_t> {bx, by, bw, bh}), (std::vector<int64_t> {c.bx, c.by, c.bw, c.bh}))
        << c.tagW << "x" << c.tagH;
  }
}

TEST(DecorationGrid, TheCellUnderAPoint) {
  const auto l = G::Compute(336, 438, 11);
  // The first cell covers x 8 to 163, and the gap up to 171 hits nothing. (180, 400) lies in the
  // second column of row 5, which would be index 11, one past the last of eleven cells.
  struct Case {
    int64_t x, y, scroll, cell;
  } cases[] = {
      {8, 8, 0, 0},    {163, 76, 0, 0},  {164, 20, 0, -1}, {171, 20, 0, -1}, {172, 20, 0, 1},
      {7, 20, 0, -1},  {20, 7, 0, -1},   {20, 77, 0, -1},  {20, 85, 0, 2},   {180, 400, 0, -1},
      {20, 400, 0, 10}, {20, 0, 32, 0},  {327, 20, 0, 1},  {328, 20, 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(G::CellAt(l, c.x, c.y, c.scroll), c.cell) << c.x << "," << c.y;
  EXPECT_EQ(G::CellAt(G::Layout {}, 8, 8, 0), -1) << "no layout yet";
  // Far down a long list every cell is still hit.
  const auto many = G::Compute(336, 438, 3000);
  // This is the top of the last row, 115431, beyond the list's largest scroll of 115070, so the
  // lookups must take the scroll as given.
  const int64_t top = 8 + 1499 * 77;
  EXPECT_EQ(G::CellAt(many, 180, 10, top), 2999);
  int64_t first, last;
  G::VisibleRows(many, top, 438, first, last);
  EXPECT_EQ(first, 1499);
  EXPECT_EQ(last, 1499) << "only the rows that meet the canvas";
  G::VisibleRows(l, 0, 438, first, last);
  EXPECT_EQ(std::pair(first, last), std::pair(int64_t(0), int64_t(5)));
}

TEST(DecorationGrid, NamesAndCopiedIds) {
  // An ending of three or four letters is cut, and just once; the endings of one and six letters
  // here count as part of the name, as does a leading dot.
  struct Case {
    const char* file;
    const char* name;
  } names[] = {{"sunset.png", "sunset"},   {"party.webp", "party"},        {"clip.mpeg", "clip"},
               {"x.tiff", "x"},            {"a.b.gif", "a.b"},             {"photo.png.jpeg", "photo.png"},
               {"notes.backup", "notes.backup"}, {"ab.c", "ab.c"},       {".png", ".png"},
               {"nodot", "nodot"}};
  for (const auto& c : names) EXPECT_EQ(G::ImportName(c.file), c.name) << c.file;
  EXPECT_EQ(G::CopiedId("copyid:123456"), std::optional<std::string>("123456"));
  EXPECT_EQ(G::CopiedId("copyid:12.9"), std::optional<std::string>("12"));
  EXPECT_EQ(G::CopiedId(""), std::nullopt);
  EXPECT_EQ(G::CopiedId("-"), std::nullopt);
  EXPECT_EQ(G::CopiedId("edit:5"), std::nullopt);
}

}  // namespace
