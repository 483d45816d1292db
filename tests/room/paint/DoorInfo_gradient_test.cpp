#include <cmath>

#include "room/media/PictureProbe.h"
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

namespace {
std::shared_ptr<DoorInfo> Square(TheRoom* room, int64_t side, int64_t at = 100) {
  auto d = std::make_shared<DoorInfo>();
  d->parentroom = room;
  d->x = at;
  d->y = at;
  d->Points = { 0, 0, 0, side, 0, side, side, 0, side };
  return d;
}
}  // namespace

TEST_F(PaintTest, LinearGradientRunsAlongTheAngle) {
  Background(300, 300);
  auto d = Square(room.get(), 10);
  struct Case {
    int64_t angle;
    int64_t px, py;
    uint32_t red;
  } cases[] = {
    { 0, 0, 5, 0 }, { 0, 9, 5, 230 },     // column 9 at t 0.9
    { 180, 0, 5, 255 }, { 180, 9, 5, 26 },
    { 90, 5, 0, 0 }, { 90, 5, 9, 229 },  // sin and cos of a turned angle are a hair off
    { 45, 0, 0, 0 }, { 45, 9, 9, 229 },
  };
  for (const auto& c : cases) {
    d->BuildMacGradient(0x000000, 0xFF0000, c.angle);
    ASSERT_TRUE(d->mMacGradientCache) << c.angle;
    EXPECT_EQ((Pixel(*d->mMacGradientCache, c.px, c.py) >> 16) & 0xFF, c.red) << c.angle << " at " << c.px;
  }
  EXPECT_EQ(d->mMacGradientAngleDeg, 45);
  d->Points = { 0, 0, 0, 10, 0 };
  d->BuildMacGradient(0, 0xFFFFFF, 0);
  EXPECT_FALSE(d->mMacGradientCache) << "zero height";
  EXPECT_TRUE(d->mMacGradientActive) << "the settings stay remembered";
}

TEST_F(PaintTest, HugeGradientOutlineIsBuiltOnlyOverTheRoom) {
  Background(200, 100);
  auto d = Square(room.get(), 30000, -5000);
  d->BuildMacGradient(0x0000FF, 0xFF0000, 0);
  ASSERT_TRUE(d->mMacGradientCache);
  EXPECT_EQ(d->mMacGradientCache->Width(), 224);
  EXPECT_EQ(d->mMacGradientCache->Height(), 124);
  EXPECT_EQ(d->x + d->mMacGradientOffsetX, -12);
  auto far = Square(room.get(), 50, 1000);
  far->BuildMacGradient(0x0000FF, 0xFF0000, 0);
  EXPECT_FALSE(far->mMacGradientCache) << "nothing of it over the room";
  // The gradient is drawn under the spot's picture in its layer.
  auto spot = Square(room.get(), 40, 20);
  spot->BuildMacGradient(0x0000FF, 0x0000FF, 0);
  room->door.push_back(spot);
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 30, 30), 0xFF0000FFu);
  EXPECT_EQ(Pixel(*room->bufferDbl, 70, 70), 0xFFC81E1Eu);
}

// Gradients over the whole of a room of the largest background, linear and from the middle
// in turn: they count with the room's pictures, so past its budget none is made (the spot
// shows its plain fill), and one made again in place of its own still fits.
TEST_F(PaintTest, GradientsCountWithTheRoomsPicturesWithinItsBudget) {
  Background(4096, 4096);
  const bool offLoop = DoorInfo::GradientsOffLoop;
  DoorInfo::GradientsOffLoop = false;
  std::vector<std::shared_ptr<DoorInfo>> spots;
  for (int k = 0; k < 6; ++k) {
    auto d = Square(room.get(), 4096, 0);
    room->door.push_back(d);
    spots.push_back(d);
    if (k % 2) DoorInfo::BuildMacPathGradientLater(d, 0xFF0000FF, { 0xFFFF0000 }, false, 0, 0);
    else d->BuildMacGradient(0x0000FF, 0xFF0000, 0);
  }
  DoorInfo::GradientsOffLoop = offLoop;
  ASSERT_TRUE(spots[0]->mMacGradientCache);
  EXPECT_FALSE(spots[5]->mMacGradientCache);
  EXPECT_LE(room->RoomPixelsInUse(true), PictureProbe::kRoomPixels);
  spots[0]->BuildMacGradient(0xFF0000, 0x0000FF, 0);
  EXPECT_TRUE(spots[0]->mMacGradientCache) << "in place of its own";
}

TEST_F(PaintTest, PathGradientFromCentreToEdgeWithFadingRim) {
  Background(300, 300);
  auto d = Square(room.get(), 40);
  d->BuildMacPathGradient(int64_t(0xFF0000FF), { int64_t(0xFFFF0000) }, false, 0, 0);
  ASSERT_TRUE(d->mMacGradientCache);
  auto& g = *d->mMacGradientCache;
  EXPECT_EQ(g.Width(), 64);
  EXPECT_EQ(d->mMacGradientOffsetX, -12);
  EXPECT_EQ(Pixel(g, 32, 32), 0xFF0000FFu) << "the centre colour at the centre";
  const uint32_t nearEdge = Pixel(g, 12 + 39, 32);
  EXPECT_GT((nearEdge >> 16) & 0xFF, 200u) << "towards the edge colour";
  const uint32_t rim = Pixel(g, 12 + 46, 32);
  EXPECT_GT(rim >> 24, 0u);
  EXPECT_LT(rim >> 24, 255u) << "the rim fades out";
  EXPECT_EQ(Pixel(g, 0, 0), 0u) << "beyond the rim";
  d->BuildMacPathGradient(int64_t(0x000000FF), { int64_t(0xFFFF0000) }, false, 0, 0);
  EXPECT_EQ(Pixel(*d->mMacGradientCache, 32, 32) >> 24, 0u) << "a transparent centre";
  d->curve = 0.5f;
  d->BuildMacPathGradient(int64_t(0xFF0000FF), { int64_t(0xFFFF0000) }, false, 0, 0);
  EXPECT_EQ(Pixel(*d->mMacGradientCache, 32, 32), 0xFF0000FFu) << "curved: the centre colour deep inside";
  EXPECT_LT(Pixel(*d->mMacGradientCache, 13, 13) >> 24, 255u) << "the rounded corner";
  d->curve = -0.5f;
  d->BuildMacPathGradient(int64_t(0xFF0000FF), { int64_t(0xFFFF0000) }, false, 0, 0);
  EXPECT_EQ(Pixel(*d->mMacGradientCache, 13, 13) >> 24, 255u) << "a negative curve is straight";
  d->BuildMacPathGradient(int64_t(0xFF0000FF), {}, false, 0, 0);
  EXPECT_FALSE(d->mMacGradientCache) << "no edge colours";
}

namespace {
uint64_t PixelHash(const fw::Picture& p) {
  uint64_t h = 1469598103934665603ull;
  const uint32_t* px = const_cast<fw::Picture&>(p).Pixels();
  for (int64_t i = 0; i < p.Width() * p.Height(); ++i) h = (h ^ px[size_t(i)]) * 1099511628211ull;
  return h;
}
}  // namespace

// The path gradient built row by row and edge by edge paints every pixel as the plain walk
// over all edges did: the hashes are of that walk's pictures.
TEST_F(PaintTest, PathGradientPixelsStayAsTheyWereForEveryOutlineKind) {
  Background(640, 480);
  auto ring = [](int64_t corners, double rx, double ry, double wobble) {
    std::vector<int64_t> pts = { 0 };
    for (int64_t k = 0; k < corners; ++k) {
      const double a = 2 * 3.14159265358979 * double(k) / double(corners);
      const double r = 1 + wobble * ((k % 2) ? 1 : -1);
      pts.push_back(int64_t(std::lround(rx * (1 + r * std::cos(a)))));
      pts.push_back(int64_t(std::lround(ry * (1 + r * std::sin(a)))));
    }
    return pts;
  };
  // Every edge across every row, as a script's zig-zag over the room makes it.
  std::vector<int64_t> zigzag = { 0 };
  for (int64_t k = 0; k < 1500; ++k) zigzag.insert(zigzag.end(), { k * 5 / 12, k % 2 ? 300 : 0 });
  // More edges near each row than a row weighs one by one: the rim asks cells of edges.
  std::vector<int64_t> wideZigzag = { 0 };
  for (int64_t k = 0; k < 4096; ++k) wideZigzag.insert(wideZigzag.end(), { k * 640 / 4096, k % 2 ? 479 : 0 });
  // Long edges every way, crossing one another everywhere.
  std::vector<int64_t> strewn = { 0 };
  for (int64_t k = 0; k < 4096; ++k) strewn.insert(strewn.end(), { k * 7 % 640, k * 13 % 480 });
  // Long edges lying across the room, stacked over the rows: rays see them from the side,
  // and the same edges come again lap after lap.
  std::vector<int64_t> across = { 0 };
  for (int64_t k = 0; k < 4096; ++k) across.insert(across.end(), { k * 320 % 640, k % 480 });
  // Corners at random places along the top and the bottom: long edges of every slant, each
  // crossing every row, the rows' crossings in no order.
  std::vector<int64_t> randomZigzag = { 0 };
  for (uint32_t k = 0, seed = 12345; k < 4096; ++k) {
    seed = seed * 1103515245u + 12345u;
    randomZigzag.insert(randomZigzag.end(), { int64_t(seed >> 16) % 640, k % 2 ? 479 : 0 });
  }
  // The same, each lap a pixel along: no edge comes again, so every lap weighs.
  std::vector<int64_t> acrossShifted = { 0 };
  for (int64_t k = 0; k < 4096; ++k) acrossShifted.insert(acrossShifted.end(), { k * 320 % 640 + k / 480, k % 480 });
  // A zig-zag seen from far to its left: every edge lies in the same few directions.
  std::vector<int64_t> farZigzag = { 0 };
  for (int64_t k = 0; k < 4096; ++k)
    farZigzag.insert(farZigzag.end(), { k * 640 / 4096 + k / 7 % 2, k % 2 ? 479 - k % 5 : k % 3 });
  // Corners anywhere over the room: edges of every length and slant, ends in every row.
  std::vector<int64_t> scattered = { 0 };
  for (uint32_t k = 0, seed = 777; k < 4096; ++k) {
    seed = seed * 1103515245u + 12345u;
    const int64_t px = int64_t(seed >> 16) % 640;
    seed = seed * 1103515245u + 12345u;
    scattered.insert(scattered.end(), { px, int64_t(seed >> 16) % 480 });
  }
  // Steep edges between two ragged bands inside the room: their ends lie in many rows.
  std::vector<int64_t> ragged = { 0 };
  for (uint32_t k = 0, seed = 99; k < 4096; ++k) {
    seed = seed * 1103515245u + 12345u;
    ragged.insert(ragged.end(), { int64_t(seed >> 16) % 640, k % 2 ? 380 - int64_t(k % 37) : 100 + int64_t(k % 50) });
  }
  std::vector<int64_t> comb = { 0, 0, 0 };
  for (int64_t t = 0; t < 20; ++t) comb.insert(comb.end(), { t * 10, 80, t * 10 + 5, 0 });
  comb.insert(comb.end(), { 200, 0, 200, 100, 0, 100 });
  constexpr int64_t kAt = INT64_MIN;
  struct Case {
    const char* what;
    std::vector<int64_t> points;
    std::vector<int64_t> edges;
    bool useCentre;
    int64_t at;
    uint64_t hash;
    int64_t centreX = kAt, centreY = kAt;  // in the room; kAt: at the spot's place
  } cases[] = {
    { "ellipse of 300 corners", ring(300, 150, 100, 0), { 0xFFFF0000 }, false, 100, 0x8b53d7070e1264f8ull },
    { "star, two edge colours", ring(40, 80, 80, 0.6), { 0xFFFF0000, 0x8000FF00 }, false, 100, 0xde0af65721f9193cull },
    { "comb, centre at the origin", comb, { 0xFF00FF00, 0xFF0000FF, 0x40FFFFFF }, true, 100, 0x3cda8b91f7cd2348ull },
    { "square, centre outside", { 0, 20, 20, 20, 90, 90, 90, 90, 20 }, { 0xFFFF0000 }, true, 100, 0xf763873c12c3993aull },
    { "repeated corners and a straight run", { 0, 0, 0, 0, 0, 0, 50, 0, 100, 0, 100, 60, 100, 60, 0 }, { 0xFF123456 }, false,
      100, 0x1b419b84fe080855ull },
    { "outline past the room's edge", ring(64, 400, 300, 0.1), { 0xFFFF00FF }, false, -100, 0x675a520b6335fa3full },
    { "zig-zag of 1,500 corners", zigzag, { 0xFFFF0000, 0xFF00FF00 }, false, 20, 0xcf0cdaae0334792cull },
    { "zig-zag of 4,096 corners over the room", wideZigzag, { 0xFFFF0000, 0x80FFFF00 }, false, 0, 0x46128744fdc445d4ull },
    { "4,096 corners strewn over the room", strewn, { 0xFF00FF00 }, false, 0, 0x97fc261f130ad9cdull },
    { "4,096 corners at random along the top and the bottom", randomZigzag, { 0xFFFF0000, 0xFF0000FF }, false, 0,
      0x8753dff7ffabf1daull },
    { "4,096 edges lying across the room, three edge colours", across, { 0xFFFF0000, 0x80FFFF00, 0xFF00FFFF }, false, 0,
      0xc29162507d6d4229ull },
    { "zig-zag of 4,096 corners, centre at the room's corner", wideZigzag, { 0xFFFF0000, 0x80FFFF00 }, true, 0, 0x847fd9c39de7a8bcull },
    { "4,096 edges lying across the room, each lap shifted", acrossShifted, { 0xFFFF0000, 0xFF00FFFF }, false, 0, 0x7cde005ed6bdab01ull },
    { "zig-zag of 4,096 corners seen from 5,000 pixels to its left", farZigzag, { 0xFFFF0000 }, true, 0, 0x885ac0d15a9b5e2eull, -5000, 0 },
    { "the same, two edge colours", farZigzag, { 0xFFFF0000, 0xFF00FF00 }, true, 0, 0x43957a211bb0722eull, -5000, 0 },
    { "4,096 corners scattered over the room", scattered, { 0xFFFF0000, 0xFF00FF00 }, false, 0, 0xeaeb6edbb9e83a26ull },
    { "steep edges between two ragged bands", ragged, { 0xFFFF0000 }, false, 0, 0x01e40677a798a55cull },
    { "the same, two edge colours, centre above them", ragged, { 0xFFFF0000, 0x8000FF00 }, true, 0, 0xa6ed3795b4e22666ull, 320, 40 },
    { "zig-zag seen from its left, rays both sides of the first direction", wideZigzag, { 0xFFFF0000, 0xFF00FF00 }, true, 0,
      0xcdecb27667842e77ull, -100, 240 },
    { "zig-zag seen from below its right corner", farZigzag, { 0xFFFF0000 }, true, 0, 0x6ac52dc884c868b6ull, 900, 700 },
  };
  for (auto& c : cases) {
    auto d = Square(room.get(), 1, c.at);
    d->Points = c.points;
    d->BuildMacPathGradient(int64_t(0xFF0000FF), c.edges, c.useCentre, c.centreX == kAt ? c.at : c.centreX,
                            c.centreY == kAt ? c.at : c.centreY);
    ASSERT_TRUE(d->mMacGradientCache) << c.what;
    EXPECT_EQ(PixelHash(*d->mMacGradientCache), c.hash) << c.what;
  }
}
