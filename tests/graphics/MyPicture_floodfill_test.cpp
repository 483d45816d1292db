/*
 * Exercises FloodFill on small pictures drawn as text and on one large maze, then checks that
 * edits kept outside the pixels leave them alone. Each table row becomes a MyPicture, is filled
 * from its start point and is turned back into text for comparison. The region spreads through
 * side neighbours, not diagonals, as far as the tolerance lets colours match.
 */
#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "tests/graphics/PictureTestSupport.h"

namespace {
// A picture drawn from rows of characters: '.' is colour A, '#' colour B, 'c' A with one
// channel off by one.
constexpr uint32_t A = 0xFF102030u, B = 0xFF000000u, C = 0xFF112030u, F = 0xFFFF0000u;
// The width comes from the first row alone, so the rows must be equally long; the words are copied
// later without a check of their count.
std::shared_ptr<MyPicture> drawn(const std::vector<std::string>& rows) {
  std::vector<uint32_t> words;
  for (const auto& r : rows)
    for (char ch : r) words.push_back(ch == '.' ? A : ch == '#' ? B : C);
  return pictest::Made(int64_t(rows[0].size()), int64_t(rows.size()), words);
}
// Only the exact fill word counts as painted, so a blended or slightly altered colour shows up as
// a dash.
std::vector<std::string> filledRows(MyPicture& p) {
  std::vector<std::string> rows;
  for (int64_t y = 0; y < p.Height; ++y) {
    std::string r;
    for (int64_t x = 0; x < p.Width; ++x) r += pictest::At(*p.mNativePic, x, y) == F ? 'F' : '-';
    rows.push_back(r);
  }
  return rows;
}
}  // namespace

TEST(MyPictureFloodFill, PaintsTheConnectedRegion) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    // Colours A and C differ by 1 in red, so 'c' is a border at tolerance 0 and joins the region
    // at 1. At -1 even equal colours fail to match, which leaves just the start pixel painted.
    int64_t x, y, tolerance;
    std::vector<std::string> painted;
  } cases[] = {
      {"uniform", {"...", "..."}, 1, 1, 0, {"FFF", "FFF"}},
      {"bounded, no diagonals", {"..#.", "##..", "..#."}, 0, 0, 0, {"FF--", "----", "----"}},
      {"off by one stops at tolerance 0", {"..c", "..."}, 0, 0, 0, {"FF-", "FFF"}},
      {"off by one joins at tolerance 1", {"..c", "..."}, 0, 0, 1, {"FFF", "FFF"}},
      {"negative tolerance: only the start", {"...", "..."}, 1, 0, -1, {"-F-", "---"}},
      {"two areas: only the start's", {".#.", ".#."}, 0, 1, 0, {"F--", "F--"}},
      {"around a wall", {"....", ".##.", "...#", "#..."}, 0, 0, 0, {"FFFF", "F--F", "FFF-", "-FFF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = drawn(c.rows);
    MyColor fill(F);
    p->FloodFill(c.x, c.y, &fill, c.tolerance);
    EXPECT_EQ(filledRows(*p), c.painted);
    // The fill must not leave a pixel view open behind it.
    EXPECT_FALSE(p->HasPixelView());
  }
  auto p = drawn({"..", ".."});
  auto before = pictest::Words(*p->mNativePic);
  MyColor fill(F);
  p->FloodFill(-1, 0, &fill, 0);
  // Column 2 is the first one outside a picture 2 wide; such a start point is ignored.
  p->FloodFill(2, 0, &fill, 0);
  EXPECT_EQ(pictest::Words(*p->mNativePic), before);
  MyColor same(A);
  p->FloodFill(0, 0, &same, 0);  // terminates, changes nothing
  EXPECT_EQ(pictest::Words(*p->mNativePic), before);
  // A clear fill paints clear pixels.
  MyColor clear(0x00FFFFFFu);
  p->FloodFill(0, 0, &clear, 0);
  EXPECT_EQ(pictest::At(*p->mNativePic, 1, 1), 0x00FFFFFFu);
}

TEST(MyPictureFloodFill, WindingRegionNeedsNoDeepStack) {
  // A 2000 × 2000 serpentine of one-pixel-wide columns: every pixel is a span of its
  // own, each reached from the one before, so a recursive span filler would nest about
  // two million calls deep.
  const int64_t n = 2000;
  std::vector<uint32_t> words(size_t(n * n), A);
  for (int64_t x = 1; x < n; x += 2) {
    // Each wall has one opening, at the bottom for x = 1, at the top for x = 3 and so on, so the
    // path runs down one open column and up the next.
    int64_t gap = (x / 2) % 2 == 0 ? n - 1 : 0;
    for (int64_t y = 0; y < n; ++y)
      if (y != gap) words[size_t(y * n + x)] = B;
  }
  auto p = pictest::Made(n, n, words);
  MyColor fill(F);
  p->FloodFill(0, 0, &fill, 0);
  // Column 1998 is entered at the bottom through the opening in wall 1997, so its top pixel is
  // reached only near the end of the path.
  EXPECT_EQ(pictest::At(*p->mNativePic, n - 2, 0), F);
  EXPECT_EQ(pictest::At(*p->mNativePic, n - 2, n - 1), F);
  EXPECT_EQ(pictest::At(*p->mNativePic, 1, 5), B);
}

TEST(MyPictureFloodFill, GdiOnlyEditsChangeNoPixel) {
  auto p = drawn({"..", ".#"});
  auto before = pictest::Words(*p->mNativePic);
  p->DiscardChannel(3);
  p->DiscardChannel(7);
  p->InvertColor();
  // The inversion is recorded in the colour matrix, as -1 on the diagonal and 1 in the last
  // column, and not in the stored words.
  EXPECT_FLOAT_EQ(p->colormatrix->m(0, 0), -1);
  EXPECT_FLOAT_EQ(p->colormatrix->m(0, 4), 1);
  p->HueSaturationLightness(40, 1, 1);
  EXPECT_EQ(p->HueValue(), 0);
  EXPECT_EQ(p->effect, nullptr);
  EXPECT_EQ(pictest::Words(*p->mNativePic), before);
}
