#include "tests/room/paint/PaintTestSupport.h"

#include <functional>

#include "platform/draw/GraphicsPath.h"

using namespace painttest;

namespace {
using Spans = std::vector<std::pair<int64_t, int64_t>>;
void Split(const Spans& in, std::vector<int64_t>& s, std::vector<int64_t>& e) {
  s.clear();
  e.clear();
  for (auto& p : in) {
    s.push_back(p.first);
    e.push_back(p.second);
  }
}
Spans Join(const std::vector<int64_t>& s, const std::vector<int64_t>& e) {
  Spans out;
  for (size_t i = 0; i < s.size(); ++i) out.push_back({ s[i], e[i] });
  return out;
}
std::shared_ptr<DoorInfo> Square(TheRoom* room, int64_t x, int64_t y, int64_t side, int8_t clip) {
  auto d = std::make_shared<DoorInfo>();
  d->parentroom = room;
  d->x = x;
  d->y = y;
  d->Clip = clip;
  d->Points = { 0, 0, 0, side, 0, side, side, 0, side };
  d->doorPrep();
  return d;
}
}  // namespace

TEST(SpanAlgebra, InvertSubtractIntersect) {
  struct Case {
    const char* op;
    Spans a, b;
    int64_t lo, hi;
    Spans out;
  } cases[] = {
    { "invert", { { 10, 20 }, { 30, 40 } }, {}, 0, 50, { { 0, 10 }, { 20, 30 }, { 40, 50 } } },
    { "invert", { { -5, 5 } }, {}, 0, 50, { { 5, 50 } } },
    { "invert", {}, {}, 0, 50, { { 0, 50 } } },
    { "subtract", { { 0, 100 } }, { { 10, 20 }, { 50, 60 } }, 0, 0, { { 0, 10 }, { 20, 50 }, { 60, 100 } } },
    { "subtract", { { 0, 100 } }, {}, 0, 0, { { 0, 100 } } },
    { "subtract", { { 0, 10 } }, { { 10, 20 } }, 0, 0, { { 0, 10 } } },  // touching: nothing cut
    { "intersect", { { 0, 30 }, { 40, 100 } }, { { 20, 50 } }, 0, 0, { { 20, 30 }, { 40, 50 } } },
    { "intersect", { { 0, 30 } }, {}, 0, 0, {} },
    { "intersect", { { 0, 10 } }, { { 10, 20 } }, 0, 0, {} },
  };
  for (const auto& c : cases) {
    std::vector<int64_t> s, e, bs, be;
    Split(c.a, s, e);
    Split(c.b, bs, be);
    const std::string op = c.op;
    if (op == "invert") DoorInfo::SpansInvert(s, e, c.lo, c.hi);
    if (op == "subtract") DoorInfo::SpansSubtract(s, e, bs, be);
    if (op == "intersect") DoorInfo::SpansIntersect(s, e, bs, be);
    EXPECT_EQ(Join(s, e), c.out) << op;
  }
}

TEST_F(PaintTest, RowSpansOfASquareCoverExactlyItsPixels) {
  auto d = Square(room.get(), 100, 200, 10, 1);
  for (int64_t row : { 199, 200, 209, 210 }) {
    std::vector<int64_t> s, e;
    d->MacRowSpans(row, s, e);
    if (row >= 200 && row <= 209)
      EXPECT_EQ(Join(s, e), (Spans{ { 100, 110 } })) << row;
    else
      EXPECT_TRUE(s.empty()) << row;
  }
}

TEST_F(PaintTest, PicturesAreClippedByOwnShapeAndClipSpots) {
  Background(200, 100, fw::Color::RGB(0, 0, 0));
  auto rec = std::make_shared<PictureInfo>();
  rec->id = 9;
  rec->image = Solid(60, 60, fw::Color::RGB(0, 0, 255));
  room->PICTURES.push_back(rec);
  // A 20x20 spot at (50, 20) whose 60x60 picture, centred 10 px right of and below its
  // location, covers (30, 0) to (90, 60).
  auto spot = Square(room.get(), 50, 20, 20, 0);
  spot->stateInfos.push_back(std::make_shared<DoorStateInfo>(9, 10, 10, false));
  room->door.push_back(spot);
  struct Case {
    int8_t own;
    int8_t clipSpot;  // a 10x10 clip spot at (60, 30), 0 for none
    uint32_t atInside, atOutside, atClip;  // (55, 25) in the spot, (30, 45) outside, (65, 35) in the clip spot
  } cases[] = {
    { 0, 0, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF },
    { 1, 0, 0xFF0000FF, 0xFF000000, 0xFF0000FF },
    { -1, 0, 0xFF000000, 0xFF0000FF, 0xFF000000 },
    { 0, 2, 0xFF0000FF, 0xFF0000FF, 0xFF000000 },
    { 0, -2, 0xFF000000, 0xFF000000, 0xFF0000FF },
  };
  for (const auto& c : cases) {
    spot->Clip = c.own;
    room->door.resize(1);
    if (c.clipSpot) room->door.push_back(Square(room.get(), 60, 30, 10, c.clipSpot));
    room->PAINTROOM();
    auto& f = *room->bufferDbl;
    EXPECT_EQ(Pixel(f, 55, 25), c.atInside) << int(c.own) << "/" << int(c.clipSpot);
    EXPECT_EQ(Pixel(f, 30, 45), c.atOutside) << int(c.own) << "/" << int(c.clipSpot);
    EXPECT_EQ(Pixel(f, 65, 35), c.atClip) << int(c.own) << "/" << int(c.clipSpot);
  }
}

// A picture stretched over four million rows and clipped to a triangle, each of whose rows
// is another span: only the rows of the room are walked and kept, a rectangle for each at
// most, and the picture shows inside the outline and not outside it.
TEST_F(PaintTest, AClippedPictureOfMillionsOfRowsKeepsOnlyTheRoomsRows) {
  constexpr int64_t kRows = int64_t(1) << 22;
  Background(200, 100, fw::Color::RGB(0, 0, 0));
  auto rec = std::make_shared<PictureInfo>();
  rec->id = 9;
  rec->image = Solid(8, 8, fw::Color::RGB(0, 0, 255));
  room->PICTURES.push_back(rec);
  auto spot = std::make_shared<DoorInfo>();
  spot->parentroom = room.get();
  spot->x = 20;
  spot->Clip = 1;
  spot->picPosition = 2;  // stretched over the outline's box
  spot->Points = { 0, 0, 0, kRows, kRows, 0, kRows };
  spot->doorPrep();
  spot->stateInfos.push_back(std::make_shared<DoorStateInfo>(9, 0, 0, false));
  room->door.push_back(spot);
  room->PAINTROOM();
  EXPECT_LE(spot->mMacClipRects.size(), size_t(4 * 100));
  auto& f = *room->bufferDbl;
  EXPECT_EQ(Pixel(f, 22, 50), 0xFF0000FFu) << "inside the triangle";
  EXPECT_EQ(Pixel(f, 80, 50), 0xFF000000u) << "right of it";
  EXPECT_EQ(Pixel(f, 10, 50), 0xFF000000u) << "left of the spot";
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 22, 50), 0xFF0000FFu) << "drawn again from the kept rectangles";
}

// The outline path is made once and kept while the corners, the place and the curve stay;
// any change of them, in place or not, makes a new one once the writer has the spot's edges
// derived again (doorPrep), and a path handed out stays as it was.
TEST_F(PaintTest, TheOutlinePathIsKeptTillItsCornersPlaceOrCurveChange) {
  auto spot = Square(room.get(), 10, 20, 30, 0);
  auto end = [](const fw::GraphicsPath& p) { return std::pair(p.Segments()[1].x1, p.Segments()[1].y1); };
  const auto first = spot->MacShapePath();
  ASSERT_TRUE(first);
  EXPECT_EQ(spot->MacShapePath(), first) << "unchanged: the same path";
  struct Case {
    const char* what;
    std::function<void(DoorInfo&)> change;
    double endX, endY;  // of the first line, after the change
  } cases[] = {
    { "a corner moved in place", [](DoorInfo& d) { d.Points[3] = 7; }, 17, 20 },
    { "the place", [](DoorInfo& d) { d.x = 110; }, 117, 20 },
    { "a corner more", [](DoorInfo& d) { d.Points.insert(d.Points.end(), { 5, 5 }); }, 117, 20 },
  };
  auto last = first;
  for (const auto& c : cases) {
    const auto before = end(*last);
    c.change(*spot);
    spot->doorPrep();
    const auto now = spot->MacShapePath();
    EXPECT_NE(now, last) << c.what;
    EXPECT_EQ(end(*now), std::pair(c.endX, c.endY)) << c.what;
    EXPECT_EQ(end(*last), before) << c.what << ": the path handed out before";
    EXPECT_EQ(spot->MacShapePath(), now) << c.what << ": kept again";
    last = now;
  }
  spot->curve = 1;
  spot->doorPrep();
  EXPECT_EQ(spot->MacShapePath()->Segments()[1].kind, fw::GraphicsPath::Kind::Curve) << "the curve";
  spot->Points.resize(5);
  spot->doorPrep();
  EXPECT_FALSE(spot->MacShapePath()) << "two corners: no path";
}

// What a path reaches of the room: a spot wholly outside reaches nothing, one around the
// whole room only its area, its edges lying outside.
TEST_F(PaintTest, AnOutlineReachesOnlyWhatLiesInTheBox) {
  struct Case {
    const char* what;
    int64_t x, y, side;
    bool edges;
    double area;
  } cases[] = {
    { "outside", 500, 10, 40, false, 0 },
    { "around", -1000, -1000, 5000, false, 200 * 100 },
    { "within", 10, 10, 20, true, 20 * 20 },
  };
  for (const auto& c : cases) {
    auto spot = Square(room.get(), c.x, c.y, c.side, 0);
    const DoorInfo::ShapeReach r = spot->MacShapeReach(0, 0, 200, 100, 3);
    EXPECT_EQ(r.fillEdges > 0, c.edges) << c.what;
    EXPECT_EQ(r.frameEdges > 0, c.edges) << c.what;
    EXPECT_EQ(r.area, c.area) << c.what;
  }
}
