// The emoji picker's grid, short-code insertion and placement, without a display; and the
// real picker with the program's own emoticons in a real X display.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "core/Globals.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "ui/emoticons/Emoticons.h"
#include "windows/small/EmojiPicker.h"

namespace {

// Pins down the picker's layout arithmetic, text insertion and window placement with worked
// values, then compares its cached pictures with freshly drawn glyphs. The first four tests call
// Grid, InsertCode and PlaceNear directly and need no window. The last starts the application,
// loads the emoticons and shows the picker. It passes both pictures of each emoji through Shape,
// which removes size and position, and then through Difference, which gives one score to hold
// against a limit.
TEST(EmojiGrid, SizeFollowsTheBuiltInAndSeasonalRows) {
  // The 23 cells before the band fill three rows of ten at a pitch of 37, the last five start at y
  // 134, and 134 + 37 = 171.
  EXPECT_EQ((EmojiPicker::Grid {28, 23, 5}.Height()), 171);
  // With -1 there is no band: 68 cells take seven rows, and 7 * 37 + 1 = 260.
  EXPECT_EQ((EmojiPicker::Grid {68, -1, 0}.Height()), 260);
  EXPECT_EQ((EmojiPicker::Grid {0, -1, 0}.Height()), 1);
  EXPECT_EQ((EmojiPicker::Grid {68, -1, 0}.Width()), 371);
  // A pack with none of its pictures offered: no seasonal rows.
  EXPECT_EQ((EmojiPicker::Grid {23, 23, 0}.Height()), 112);
}

TEST(EmojiGrid, CellsAndPointsMeetAcrossTheGapsAndTheBand) {
  const EmojiPicker::Grid grid {28, 23, 5};
  int64_t x = 0, y = 0;
  ASSERT_TRUE(grid.CellRectForIndex(0, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(int64_t(1), int64_t(1)));
  ASSERT_TRUE(grid.CellRectForIndex(22, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(int64_t(75), int64_t(75)));
  ASSERT_TRUE(grid.CellRectForIndex(23, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(int64_t(1), int64_t(134)));
  EXPECT_FALSE(grid.CellRectForIndex(28, x, y));
  EXPECT_FALSE(grid.CellRectForIndex(-1, x, y));
  EXPECT_EQ(grid.SeparatorY(), 122);
  // Hit testing gives each cell its whole 37-pixel pitch, so x 36 is still cell 0 and x 37 is cell
  // 1. Blank places after the last cell of either block give -1: (120, 80) would be cell 23 by
  // arithmetic, but that cell lies below the band.
  struct Case {
    int64_t x, y, index;
  } cases[] = {{37, 0, 1},    {36, 36, 0},  {5, 134, 23}, {5, 133, -1}, {5, 115, -1},  {40, 80, 21},
               {80, 80, 22},  {120, 80, -1}, {370, 5, -1}, {-1, 5, -1},  {160, 134, 27}, {200, 134, -1},
               {5, 170, 23}, {5, 171, -1}};
  for (const auto& c : cases) EXPECT_EQ(grid.IndexForPoint(c.x, c.y), c.index) << c.x << "," << c.y;
  EXPECT_EQ((EmojiPicker::Grid {0, -1, 0}.IndexForPoint(5, 5)), -1);
}

TEST(EmojiInsertion, TheCodeIsSpacedFromItsNeighboursAtTheCaret) {
  // A space goes before the code unless one is there, even in empty text, and one goes after it
  // only when other text follows directly. The caret lands after an added space but before an
  // existing one: "hi there" gives 3 + 7 + 1 = 11, "say XX now" gives 4 + 7 = 11.
  struct Case {
    std::string text;
    int64_t start, length;
    std::string want;
    int64_t caret;
  } cases[] = {
      {"", 0, 0, " :smile:", 8},
      {"hi", 2, 0, "hi :smile:", 10},
      {"hi there", 3, 0, "hi :smile: there", 11},
      {"a b", 2, 0, "a :smile: b", 10},
      {"say XX now", 4, 2, "say :smile: now", 11},
      {"é|", 1, 0, "é :smile: |", 10},  // characters, not bytes
  };
  for (const auto& c : cases) {
    int64_t caret = -1;
    EXPECT_EQ(EmojiPicker::InsertCode(c.text, c.start, c.length, ":smile:", caret), c.want) << c.text;
    EXPECT_EQ(caret, c.caret) << c.text;
  }
}

TEST(EmojiPlacement, AboveTheButtonInsideTheScreen) {
  struct Case {
    int64_t x, y, left, top;
  } cases[] = {{100, 500, 100, 325}, {100, 50, 100, 80}, {1000, 500, 1280 - 371 - 8, 325}, {909, 500, 909, 325}};
  for (const auto& c : cases) {
    int64_t left = 0, top = 0;
    EmojiPicker::PlaceNear(c.x, c.y, 371, 171, 1280, left, top);
    EXPECT_EQ(left, c.left) << c.x;
    EXPECT_EQ(top, c.top) << c.y;
  }
}

// A picture reduced to 8 x 8 cells over its ink (opacity above a quarter): each cell's mean
// colour weighed by opacity, and its opacity.
std::array<std::array<double, 4>, 64> Shape(const std::shared_ptr<fw::Picture>& p) {
  std::array<std::array<double, 4>, 64> out {};
  const int64_t w = p->Width(), h = p->Height();
  const uint32_t* px = p->Pixels();
  int64_t x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x)
      if ((px[y * w + x] >> 24) > 64) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  // A picture without ink has no box to divide, so it returns all zeros.
  if (x1 < 0) return out;
  std::array<double, 64> n {};
  for (int64_t y = y0; y <= y1; ++y)
    for (int64_t x = x0; x <= x1; ++x) {
      // Integer division must come before the second * 8: with ink 40 high, an offset of 12 gives
      // row 96 / 40 = 2, hence cells 16 to 23.
      const size_t c = size_t((y - y0) * 8 / (y1 - y0 + 1) * 8 + (x - x0) * 8 / (x1 - x0 + 1));
      const uint32_t v = px[y * w + x];
      const double a = (v >> 24) / 255.0;
      out[c][0] += a * ((v >> 16) & 255), out[c][1] += a * ((v >> 8) & 255), out[c][2] += a * (v & 255);
      out[c][3] += a;
      n[c] += 1;
    }
  // Colours are divided by the summed opacity before that sum is replaced by the mean on a 0 to
  // 255 scale. Ink narrower than 8 pixels leaves some cells without pixels, and these stay zero.
  for (size_t c = 0; c < 64; ++c) {
    if (out[c][3] > 0)
      for (int k = 0; k < 3; ++k) out[c][k] /= out[c][3];
    if (n[c] > 0) out[c][3] = 255 * out[c][3] / n[c];
  }
  return out;
}

double Difference(const std::array<std::array<double, 4>, 64>& a, const std::array<std::array<double, 4>, 64>& b) {
  double sum = 0;
  for (size_t c = 0; c < 64; ++c) {
    // Colour counts only as far as both cells are opaque, so the meaningless colour of a clear
    // cell adds nothing.
    const double wa = std::min(a[c][3], b[c][3]) / 255;
    for (int k = 0; k < 3; ++k) sum += wa * std::abs(a[c][k] - b[c][k]);
    sum += std::abs(a[c][3] - b[c][3]);
  }
  return sum / (64 * 4);
}

// Every cell of the picker shows what the chat log writes for its code, the emoji font's
// picture of the code point: no stand-in box, and :heart_eyes: with its heart eyes.
TEST(EmojiPickerOnDisplay, EachCellShowsTheEmojiTheLogWritesForItsCode) {
  fw::Application::StartForTests();
  const auto saved = Globals::App.ResourceFiles;
  // The folder must be set before InitEmoticons runs.
  Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  Emoticons::Reset();
  Emoticons::InitEmoticons();
  ASSERT_EQ(Emoticons::EmoticonCount(), 50);
  auto picker = EmojiPicker::Instance();
  picker->ShowNear(400, 600);
  ASSERT_TRUE(fw::RunLoopUntil([&] { return picker->OnScreen(); }, 10000));
  ASSERT_EQ(picker->cachedPics.size(), 50u);
  for (int64_t i = 0; i < 50; ++i) {
    const std::string code = Emoticons::EmoticonShortcode(i);
    const std::string text = Emoticons::ReplaceWithUnicode(code);
    // An unchanged code would be drawn below as plain letters, making the comparison pointless.
    ASSERT_NE(text, code) << "the log writes a code point for " << code;
    auto drawn = fw::Picture::New(64, 64);
    auto g = drawn->Graphics();
    g->SetTextFont("Noto Color Emoji");
    g->SetTextSize(40);
    g->SetForeColor(fw::Color::RGB(0, 0, 0));
    g->DrawString(text, 4, 4 + g->TextAscent());
    ASSERT_TRUE(picker->cachedPics[size_t(i)]) << code;
    const double d = Difference(Shape(picker->cachedPics[size_t(i)]), Shape(drawn));
    // For scale, opaque cells that differ by 30 in every colour channel score 90 / 4 = 22.5 and
    // fail.
    EXPECT_LT(d, 20) << code << " does not look like " << text;
  }
  picker->Close();
  Emoticons::Reset();
  Globals::App.ResourceFiles = saved;
}

}  // namespace
