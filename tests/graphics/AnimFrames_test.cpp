// The animation editor's window-free frame work: placements, the video crop, rates and
// fit delays, list transforms, grey images and block match, the eraser walk.
#include <gtest/gtest.h>

#include "graphics/AnimFrames.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"

namespace {

// Fills a picture with one 0xAARRGGBB word. The loop treats the pixels as w × h words without row
// padding, the same layout At relies on.
std::shared_ptr<MyPicture> Solid(int64_t w, int64_t h, uint32_t word) {
  auto p = MyPicture::New(w, h, GdiPlus::Format32bppARGB);
  uint32_t* px = p->mNativePic->PixelsForOverwrite();
  for (int64_t i = 0; i < w * h; ++i) px[i] = word;
  return p;
}
// Takes the row length from the native picture and checks no bounds, so callers must pass a pixel
// inside it.
uint32_t At(const std::shared_ptr<MyPicture>& p, int64_t x, int64_t y) {
  return p->mNativePic->Pixels()[y * p->mNativePic->Width() + x];
}

// The pan shares out the space the scaled frame leaves on a 220-pixel side: at zoom 50 a 220 frame
// becomes 110, and pan 50 puts half of the remaining 110 before it, giving 55. A frame larger than
// the side makes that space negative, hence -220 for 440 at pan 100. The pixel offsets are added
// afterwards.
TEST(AnimFrames, PreviewAndRenderPlacementsRoundTheirOwnWays) {
  struct Case {
    int64_t w, h, zoom, panX, panY, offX, offY;
    AnimFrames::Placement p;
  } cases[] = {
      {220, 220, 100, 50, 50, 0, 0, {0, 0, 220, 220}},
      {220, 220, 50, 50, 50, 0, 0, {55, 55, 110, 110}},
      {220, 220, 100, 50, 50, 7, -3, {7, -3, 220, 220}},
      {440, 440, 100, 0, 0, 0, 0, {0, 0, 440, 440}},
      {440, 440, 100, 100, 100, 0, 0, {-220, -220, 440, 440}},
      {120, 120, 100, 29, 29, 0, 0, {29, 29, 120, 120}},  // the integer pan multiplies first
      {220, 220, 0, 50, 50, 0, 0, {0, 0, 220, 220}},      // zoom 0 counts as 100
  };
  for (const auto& c : cases) {
    const auto p = AnimFrames::PreviewPlacement(c.w, c.h, c.zoom, c.panX, c.panY, c.offX, c.offY);
    EXPECT_EQ(p.x, c.p.x) << c.w << " zoom " << c.zoom << " pan " << c.panX;
    EXPECT_EQ(p.y, c.p.y);
    EXPECT_EQ(p.w, c.p.w);
    EXPECT_EQ(p.h, c.p.h);
  }
  // The shape crop's fraction: 0.29 × 100 is 28.999…, cut to 28.
  EXPECT_EQ(AnimFrames::RenderPlacement(120, 120, 220, 1.0, 0.29, 0.29).x, 28);
  // Each axis is centred by itself: (220 - 300) × 0.5 = -40 and (220 - 200) × 0.5 = 10.
  const auto r = AnimFrames::RenderPlacement(300, 200, 220, 1.0, 0.5, 0.5);
  EXPECT_EQ(r.x, -40);
  EXPECT_EQ(r.y, 10);
  // 100 × 0.001 would cut to 0, so the width is held at one pixel.
  EXPECT_EQ(AnimFrames::RenderPlacement(100, 100, 220, 0.001, 0.5, 0.5).w, 1);
}

TEST(AnimFrames, ZoomPanPicturesKeepTheirMargins) {
  // The margin is (220 - 100) / 2 = 60, so the frame covers columns 60 to 159; the checks sit on
  // both sides of each edge.
  auto small = Solid(100, 100, 0xFFFF0000);
  auto placed = AnimFrames::ApplyFrameZoomPan(small, 100, 50, 50, 0, 0);
  ASSERT_EQ(placed->Width, 220);
  EXPECT_EQ(At(placed, 59, 110) >> 24, 0u);
  EXPECT_EQ(At(placed, 60, 110), 0xFFFF0000u);
  EXPECT_EQ(At(placed, 159, 110), 0xFFFF0000u);
  EXPECT_EQ(At(placed, 160, 110) >> 24, 0u);
  // A null frame still gives a full-size picture, entirely clear where sampled.
  auto blank = AnimFrames::RenderFrameWithZoomPan(nullptr, 220, 1, 0.5, 0.5);
  ASSERT_EQ(blank->Width, 220);
  EXPECT_EQ(At(blank, 110, 110), 0u);
}

// Zoom 0 fits the longer side to 220, enlarging small videos too, and zoom 100 makes it 2200. For
// 640 × 360 at zoom 0 the height is 123.75, cut to 123, and half of the remaining 97 gives y = 48.
TEST(AnimFrames, VideoCropAtZoomAndPan) {
  struct Case {
    int64_t w, h, zoom, panX, panY;
    AnimFrames::Placement p;
  } cases[] = {
      {640, 360, 0, 50, 50, {0, 48, 220, 123}},
      {640, 360, 100, 50, 50, {-990, -508, 2200, 1237}},
      {640, 360, 100, 0, 0, {0, 0, 2200, 1237}},
      {640, 360, 100, 100, 100, {-1980, -1017, 2200, 1237}},
      {360, 640, 0, 50, 50, {48, 0, 123, 220}},
      {100, 50, 0, 50, 50, {0, 55, 220, 110}},
      {640, 360, 250, 50, 50, {-990, -508, 2200, 1237}},  // zoom held at 100
  };
  for (const auto& c : cases) {
    const auto p = AnimFrames::CropPlacement(c.w, c.h, c.zoom, c.panX, c.panY);
    EXPECT_EQ(p.x, c.p.x) << c.w << "x" << c.h << " zoom " << c.zoom << " pan " << c.panX;
    EXPECT_EQ(p.y, c.p.y);
    EXPECT_EQ(p.w, c.p.w);
    EXPECT_EQ(p.h, c.p.h);
  }
  // The picture covers rows 48 to 170. Rows 47 and 172 must be clear, while rows 48 and 171, right
  // at the edges, are left unchecked.
  auto frame = AnimFrames::CropFrame(Solid(640, 360, 0xFF00FF00), 0, 50, 50);
  ASSERT_EQ(frame->Width, 220);
  ASSERT_EQ(frame->Height, 220);
  EXPECT_EQ(At(frame, 110, 47) >> 24, 0u);
  EXPECT_EQ(At(frame, 110, 49), 0xFF00FF00u);
  EXPECT_EQ(At(frame, 110, 170), 0xFF00FF00u);
  EXPECT_EQ(At(frame, 110, 172) >> 24, 0u);
  // An empty source comes back as the very same object; the comparison is of pointers.
  auto empty = MyPicture::New(0, 0);
  EXPECT_EQ(AnimFrames::CropFrame(empty, 0, 50, 50), empty);
}

TEST(AnimFrames, DecodeSideRatesAndFitDelays) {
  // The side grows by 19.8 pixels per zoom step, so zoom 1 gives 239.8, expected as 240. Zooms
  // outside 0 to 100 are held at the nearer end.
  for (auto [zoom, side] : {std::pair<int64_t, int64_t>{0, 220}, {1, 240}, {50, 1210}, {100, 2200}, {-5, 220}, {300, 2200}})
    EXPECT_EQ(AnimFrames::VideoSourceSide(zoom), side) << zoom;
  // The expected rates are the source rate divided by the smallest whole number that keeps the
  // clip within its frame limit: 30 fps for 10 s is 300 frames, over 180, so every second one is
  // taken, giving 15. 29.97 fps for 6 s stays just under 180 and is unchanged.
  struct Rate {
    double fps;
    int64_t lengthMs;
    double expect;
  } rates[] = {{30, 10000, 15}, {60, 3000, 30}, {25, 15000, 25.0 / 3}, {60, 15000, 12},
               {29.97, 6000, 29.97}, {0, 5000, 0}, {30, 0, 0}};
  for (const auto& r : rates) EXPECT_NEAR(AnimFrames::VideoExtractFps(r.lengthMs, r.fps), r.expect, 1e-9) << r.fps;
  // Fifty frames a second, 20 ms each, capped at 180: 5 s would need 250, while 3 s gives 150.
  EXPECT_EQ(AnimFrames::FitFrameCount(5), 180);
  EXPECT_EQ(AnimFrames::FitFrameCount(3), 150);
  // Rounding the running end time, not each delay, keeps the total exact: the ends fall at 143,
  // 286, 429, 571, 714, 857 and 1000, so the fourth delay is 142.
  const auto seven = AnimFrames::FitDelays(7, 1);
  EXPECT_EQ(seven, (std::vector<int64_t>{143, 143, 143, 142, 143, 143, 143}));
  const auto many = AnimFrames::FitDelays(180, 5);
  int64_t sum = 0;
  for (int64_t d : many) sum += d;
  EXPECT_EQ(sum, 5000);
  EXPECT_EQ(std::vector<int64_t>(many.begin(), many.begin() + 4), (std::vector<int64_t>{28, 28, 27, 28}));
  EXPECT_EQ(AnimFrames::FitDelays(40, 5), std::vector<int64_t>(40, 125));
  // A target below half a second is spread over 500 ms; no delay below 20.
  EXPECT_EQ(AnimFrames::FitDelays(2, 0), (std::vector<int64_t>{250, 250}));
  // 3000 / 180 is under 17 ms, so the floor wins and the total runs past the target.
  for (int64_t d : AnimFrames::FitDelays(180, 3)) EXPECT_GE(d, 20);
}

TEST(AnimFrames, QuarterTurnsMirrorsAndSquareCuts) {
  auto f = Solid(100, 50, 0xFF000000);
  f->mNativePic->PixelsForWriting()[0] = 0xFFFF0000;  // top left
  // Frames are turned in place and null entries skipped. True turns clockwise, taking the top-left
  // pixel to the top right.
  AnimFrames::RotateFrames({f, nullptr}, true);
  ASSERT_EQ(f->Width, 50);
  ASSERT_EQ(f->Height, 100);
  EXPECT_EQ(At(f, 49, 0), 0xFFFF0000u);
  AnimFrames::RotateFrames({f}, false);
  EXPECT_EQ(At(f, 0, 0), 0xFFFF0000u);
  // True mirrors left to right, false top to bottom, so the marked pixel visits two corners in
  // turn.
  AnimFrames::FlipFrames({f}, true);
  EXPECT_EQ(At(f, 99, 0), 0xFFFF0000u);
  AnimFrames::FlipFrames({f}, false);
  EXPECT_EQ(At(f, 99, 49), 0xFFFF0000u);

  // The offset is half the surplus, cut down: 61 / 2 gives 30 and 1 / 2 gives 0. A frame already
  // square answers false, and its cut is not looked at.
  struct Cut {
    int64_t w, h;
    bool cuts;
    int64_t offX, offY, side;
  } cuts[] = {{200, 100, true, 50, 0, 100}, {101, 100, true, 0, 0, 100}, {100, 100, false, 0, 0, 0},
              {100, 161, true, 0, 30, 100}};
  for (const auto& c : cuts) {
    AnimFrames::SquareCut cut;
    EXPECT_EQ(AnimFrames::SquareCutFor(c.w, c.h, cut), c.cuts) << c.w << "x" << c.h;
    if (!c.cuts) continue;
    EXPECT_EQ(cut.offX, c.offX);
    EXPECT_EQ(cut.offY, c.offY);
    EXPECT_EQ(cut.side, c.side);
  }
  // Column 50 of a 200-wide frame becomes column 0; the 101st column is lost.
  auto wide = Solid(200, 100, 0xFF000000);
  for (int64_t y = 0; y < 100; ++y) wide->mNativePic->PixelsForWriting()[y * 200 + 50] = 0xFF00FF00;
  std::vector<std::shared_ptr<MyPicture>> frames{wide, nullptr};
  AnimFrames::SquareCut cut;
  ASSERT_TRUE(AnimFrames::SquareCutFor(200, 100, cut));
  AnimFrames::CropFramesToSquare(frames, cut);
  ASSERT_EQ(frames[0]->Width, 100);
  EXPECT_EQ(At(frames[0], 0, 40), 0xFF00FF00u);
  EXPECT_EQ(At(frames[0], 1, 40), 0xFF000000u);
  EXPECT_FALSE(frames[1]);
}

TEST(AnimFrames, GreyLevelsAndTheBlockMatch) {
  auto p = Solid(3, 1, 0xFFFFFFFF);
  uint32_t* px = p->mNativePic->PixelsForWriting();
  px[0] = 0xFF640000;  // red 100: 30 × 100 / 100
  px[1] = 0x00010203;  // alpha ignored: (30 + 118 + 33) / 100
  EXPECT_EQ(AnimFrames::GrayImage(*p), (std::vector<uint8_t>{30, 1, 255}));

  // A bright 10-pixel square on dark ground, moved 3 pixels right and 2 down.
  const int64_t W = 80, H = 70;
  auto frame = [&](int64_t sx, int64_t sy) {
    std::vector<uint8_t> g(size_t(W * H), 20);
    for (int64_t y = sy; y < sy + 10; ++y)
      for (int64_t x = sx; x < sx + 10; ++x) g[size_t(y * W + x)] = 220;
    return g;
  };
  const auto first = frame(30, 25), second = frame(33, 27);
  const auto templ = AnimFrames::CutTemplate(first, W, 35, 30);
  // The template was cut around (35,30), so the square's shift of (3,2) must put the best match at
  // (38,32) with no difference left.
  const auto m = AnimFrames::BlockMatch(second, W, H, templ, 35, 30, 24);
  EXPECT_EQ(m.x, 38);
  EXPECT_EQ(m.y, 32);
  EXPECT_EQ(m.sum, 0);
  // Flat frames: every sum is 0 and the first candidate wins, up and to the left.
  const std::vector<uint8_t> flat(size_t(W * H), 90);
  // With a reach of 24 around (40,40) the first candidate is (16,16).
  const auto f = AnimFrames::BlockMatch(flat, W, H, AnimFrames::CutTemplate(flat, W, 40, 40), 40, 40, 24);
  EXPECT_EQ(f.x, 16);
  EXPECT_EQ(f.y, 16);
}

TEST(AnimFrames, EraserWalksDiscsInsideThePicture) {
  // One centre for each pixel along the longer axis, both ends included, with the other coordinate
  // cut down: at x = 3, y is 0.9 and stays 0.
  const auto c = AnimFrames::EraserCentres(0, 0, 10, 3);
  ASSERT_EQ(c.size(), 11u);
  const int64_t ys[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
  for (size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i].x, int64_t(i));
    EXPECT_EQ(c[i].y, ys[i]) << i;
  }
  // A line of no length still gives its start and its end, so a single click erases the same disc
  // twice.
  EXPECT_EQ(AnimFrames::EraserCentres(5, 5, 5, 5).size(), 2u);
  auto p = Solid(220, 220, 0xFF336699);
  // A disc of radius 2 holds 13 pixels, and the count includes pixels already cleared. (51,49)
  // lies inside since 1 + 1 ≤ 4; (52,49) does not, since 4 + 1 > 4.
  EXPECT_EQ(AnimFrames::EraseLine(*p, 50, 50, 50, 50, 2), 26) << "the disc of radius 2 twice";
  EXPECT_EQ(At(p, 50, 48), 0u);
  EXPECT_EQ(At(p, 51, 49), 0u);
  EXPECT_EQ(At(p, 52, 49), 0xFF336699u);
  // At a corner only the pixels inside are touched.
  EXPECT_EQ(AnimFrames::EraseLine(*p, 0, 0, 0, 0, 1), 6);
}

}  // namespace
