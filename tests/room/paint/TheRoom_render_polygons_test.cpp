// Point-list fills by pixels: the stroke fill draws whole rows as lines, the authoring
// shade lays each covered pixel once, both follow the even-odd rule and skip what is too
// thin or has under three points.
#include <gtest/gtest.h>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

namespace {

struct Shape {
  const char* what;
  std::vector<int64_t> points;
  // Probes inside and outside the filled area.
  std::vector<std::pair<int64_t, int64_t>> in, out;
};

const Shape kShapes[] = {
  { "rectangle", { 10, 10, 30, 10, 30, 20, 10, 20 }, { { 10, 10 }, { 29, 19 } }, { { 9, 15 }, { 31, 9 } } },
  { "triangle", { 10, 10, 50, 10, 10, 50 }, { { 12, 12 }, { 11, 45 } }, { { 45, 45 }, { 40, 40 } } },
  { "U shape", { 10, 10, 20, 10, 20, 40, 40, 40, 40, 10, 50, 10, 50, 50, 10, 50 },
    { { 15, 20 }, { 45, 20 }, { 30, 45 } }, { { 30, 20 }, { 30, 35 } } },
  // A five-pointed star drawn in one line: its middle crosses twice and stays clear.
  { "star", { 50, 5, 79, 95, 3, 39, 97, 39, 21, 95 }, { { 50, 20 }, { 15, 42 } }, { { 50, 55 }, { 5, 90 } } },
};

uint32_t At(fw::Picture& p, int64_t x, int64_t y) { return p.Pixels()[size_t(y * p.Width() + x)]; }

}  // namespace

TEST(PolygonFills, BothFillsFollowTheEvenOddRule) {
  for (const auto& s : kShapes)
    for (int shade = 0; shade < 2; ++shade) {
      auto pic = fw::Picture::New(100, 100, 32);
      auto g = pic->Graphics();
      g->SetAntiAlias(false);
      g->SetForeColor(fw::Color::RGB(255, 0, 0));
      if (shade) TheRoom::FillShadeMac(*g, s.points);
      else TheRoom::FillPolygonMac(*g, s.points);
      for (auto [x, y] : s.in) EXPECT_EQ(At(*pic, x, y), 0xFFFF0000u) << s.what << " shade " << shade << " in " << x << "," << y;
      for (auto [x, y] : s.out) EXPECT_EQ(At(*pic, x, y), 0u) << s.what << " shade " << shade << " out " << x << "," << y;
    }
}

TEST(PolygonFills, RectangleRowsAndTheShadeCoversEachPixelOnce) {
  auto count = [](fw::Picture& p, uint32_t v) {
    int64_t n = 0;
    for (int64_t i = 0; i < p.Width() * p.Height(); ++i) n += p.Pixels()[size_t(i)] == v;
    return n;
  };
  // Rows 10 to 19 (an edge's lower end does not cross), each a one-pixel line from 10 to
  // 30 that covers its end pixel too: 21 × 10 pixels.
  auto lines = fw::Picture::New(60, 60, 32);
  auto lg = lines->Graphics();
  lg->SetAntiAlias(false);
  lg->SetPenSize(7);
  lg->SetForeColor(fw::Color::RGB(255, 0, 0));
  TheRoom::FillPolygonMac(*lg, kShapes[0].points);
  EXPECT_EQ(count(*lines, 0xFFFF0000u), 21 * 10);
  EXPECT_EQ(lg->PenWidth(), 1) << "the fill leaves the pen at 1";
  // Sampled at pixel centres: rows 10 to 19, columns 10 to 29. A see-through grey laid on a
  // star and a U shows one strength everywhere it covers.
  for (int k : { 0, 2, 3 }) {
    auto pic = fw::Picture::New(100, 100, 32);
    auto g = pic->Graphics();
    g->SetForeColor(fw::Color::RGB(100, 100, 100, 180));
    TheRoom::FillShadeMac(*g, kShapes[k].points);
    int64_t covered = 0;
    uint32_t first = 0;
    for (int64_t i = 0; i < 100 * 100; ++i) {
      const uint32_t v = pic->Pixels()[size_t(i)];
      if (v == 0) continue;
      if (!covered++) first = v;
      EXPECT_EQ(v, first) << kShapes[k].what << " pixel " << i;
    }
    EXPECT_EQ(first >> 24, 75u) << kShapes[k].what;
    if (k == 0) { EXPECT_EQ(covered, 20 * 10); }
  }
}

TEST(PolygonFills, ThinOrShortListsDrawNothing) {
  struct Case {
    const char* what;
    std::vector<int64_t> points;
  } cases[] = {
    { "two points", { 10, 10, 40, 40 } },
    { "a spike narrower than half a pixel", { 20, 10, 20, 40, 20, 10 } },
    { "flat", { 10, 20, 40, 20, 60, 20 } },
  };
  for (const auto& c : cases)
    for (int shade = 0; shade < 2; ++shade) {
      auto pic = fw::Picture::New(80, 80, 32);
      auto g = pic->Graphics();
      g->SetPenSize(3);
      g->SetForeColor(fw::Color::RGB(255, 0, 0));
      if (shade) TheRoom::FillShadeMac(*g, c.points);
      else TheRoom::FillPolygonMac(*g, c.points);
      int64_t drawn = 0;
      for (int64_t i = 0; i < 80 * 80; ++i) drawn += pic->Pixels()[size_t(i)] != 0;
      EXPECT_EQ(drawn, 0) << c.what << " shade " << shade;
      if (c.points.size() < 6) { EXPECT_EQ(g->PenWidth(), 3) << "under three points the pen stays"; }
    }
}

// Corners far past the surface: only the rows it shows are filled, as they were, and edges
// whose row-by-width products pass 64 bits still cross where they lie.
TEST(PolygonFills, CornersFarPastTheSurfaceFillWhatItShows) {
  constexpr int64_t kFar = int64_t(1) << 61;
  struct Case {
    const char* what;
    std::vector<int64_t> points;
    bool shade;
    int64_t filledRows, left, right;  // rows 0 to filledRows - 1, columns left to right
  } cases[] = {
    { "a band a million rows tall", { 10, -1000000, 30, -1000000, 30, 1000000, 10, 1000000 }, false, 40, 10, 30 },
    { "the shade of that band", { 10, -1000000, 30, -1000000, 30, 1000000, 10, 1000000 }, true, 40, 10, 29 },
    // A curved spot outline reaches as far past its corners as its curve takes it; the
    // surface's own coordinates reach some millions of pixels.
    { "the shade of a band wider than the surface's coordinates",
      { -(1 << 28) + 100000, -1000000, (1 << 28) + 200000, -1000000, (1 << 28) + 200000, 1000000,
        -(1 << 28) + 100000, 1000000 },
      true, 40, 0, 39 },
    // The slanted edge crosses column 0 at row 50 and lies far to the left above it.
    { "an edge of overflowing products", { -kFar, 0, kFar, 100, kFar, 0 }, false, 51, 0, 39 },
  };
  for (const auto& c : cases) {
    auto pic = fw::Picture::New(40, 40 + 60 * (c.filledRows > 40), 32);
    auto g = pic->Graphics();
    g->SetAntiAlias(false);
    g->SetForeColor(fw::Color::RGB(255, 0, 0));
    if (c.shade) TheRoom::FillShadeMac(*g, c.points);
    else TheRoom::FillPolygonMac(*g, c.points);
    for (int64_t y = 0; y < pic->Height(); ++y)
      for (int64_t x = 0; x < pic->Width(); ++x) {
        const bool in = y < c.filledRows && x >= c.left && x <= c.right;
        ASSERT_EQ(At(*pic, x, y), in ? 0xFFFF0000u : 0u) << c.what << " at " << x << "," << y;
      }
  }
}

// In the running frame a filled stroke and the authoring shade use these fills.
TEST_F(PaintTest, FilledStrokesAndTheAuthoringShadeUseTheRowFills) {
  Background(100, 100, fw::Color::RGB(0, 0, 0));
  auto d = std::make_shared<DrawInfo>();
  d->type = DrawInfo::kClosed;
  d->pensize = 0;
  d->colorfill = fw::Color::RGB(255, 255, 0);
  d->pointsMac = kShapes[3].points;
  room->draw = { d };
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 20), 0xFFFFFF00u);
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 55), 0xFF000000u) << "the star's middle stays clear";
}
