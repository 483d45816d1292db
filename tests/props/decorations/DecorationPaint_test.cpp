// Painting decorations around a tag on an offscreen picture, pixels read back.
#include <gtest/gtest.h>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "props/decorations/DecorationManager.h"
#include "tests/props/decorations/DecorationTestKit.h"

namespace {

namespace DM = DecorationManager;
using decotest::Store;

// A surface to paint on and read back. At counts in rows of exactly 300 pixels, so pixel 42, 118
// is entry 118 * 300 + 42 = 35442; it checks no range, so x must stay below 300 and y below 200.
struct Canvas {
  std::shared_ptr<fw::Picture> pic = fw::Picture::New(300, 200, 32);
  uint32_t At(int x, int y) { return pic->Pixels()[y * 300 + x]; }
  uint32_t Alpha(int x, int y) { return At(x, y) >> 24; }
};

TEST(DecorationPaint, ThePictureFillsTheBoxAroundTheTag) {
  Store store;
  DM::CacheInMemory(3, "", "", "", decotest::Png(10, 40, 0xFF0000FF));
  Canvas c;
  // The box reaches 13 beyond the tag on either side: 55 - 13 = 42 for its left edge and 110 + 26
  // = 136 for its width. The -1 asks for no particular frame.
  DM::PaintFor(*c.pic->Graphics(), 55, 120, 110, 16, 3, 0, 1.0, -1);
  // 136 x 20 at 42, 118, whatever the picture's own shape.
  EXPECT_EQ(c.At(42, 118), 0xFF0000FFu);
  EXPECT_EQ(c.At(177, 137), 0xFF0000FFu);
  // One pixel beyond each edge: the box ends at 42 + 136 - 1 = 177 across and 118 + 20 - 1 = 137
  // down.
  for (auto [x, y] : {std::pair {41, 120}, {178, 120}, {60, 117}, {60, 138}}) EXPECT_EQ(c.Alpha(x, y), 0u) << x << "," << y;
}

TEST(DecorationPaint, HalfOpacityFadesTheDecorationAndLeavesTheSurfaceAsFound) {
  Store store;
  DM::CacheInMemory(3, "", "", "", decotest::Png(10, 10, 0xFF0000FF));
  Canvas c;
  auto& g = *c.pic->Graphics();
  // A value of the test's own, so a paint that resets the surface to some fixed transparency, not
  // the one it found, fails below.
  g.SetTransparency(20);
  DM::PaintFor(g, 55, 120, 110, 16, 3, 0, 0.5, -1);
  EXPECT_DOUBLE_EQ(g.Transparency(), 20);
  EXPECT_NEAR(int(c.Alpha(100, 128)), 128, 3);
  // Hidden decorations and ids below 1 draw nothing.
  Canvas d;
  Pref::hideDecorations = true;
  DM::PaintFor(*d.pic->Graphics(), 55, 120, 110, 16, 3, 0, 1.0, -1);
  // Shown again before the next call, or the flag and not the id 0 would be what keeps the canvas
  // clear.
  Pref::hideDecorations = false;
  DM::PaintFor(*d.pic->Graphics(), 55, 120, 110, 16, 0, 0, 1.0, -1);
  EXPECT_EQ(d.Alpha(100, 128), 0u);

  // The picture form gives the shared picture its own opacity back.
  auto deco = DM::GetByID(3);
  Canvas e;
  MyGraphics mg(e.pic->Graphics());
  DM::PaintFor(&mg, 10, 10, 40, 14, 3, 0, 0.25);
  EXPECT_FLOAT_EQ(deco->PIC->Opacity(), 1.0f);
  EXPECT_NEAR(int(e.Alpha(20, 16)), 64, 4);
}

TEST(DecorationPaint, AFrameAskedForIsTakenModuloTheFrames) {
  Store store;
  const std::vector<uint32_t> colours {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};
  DM::CacheInMemory(9, "", "", "", decotest::AnimatedWebP(10, 10, colours, {50, 50, 50, 50, 50}));
  auto d = DM::GetByID(9);
  DM::EnsureFullyDecoded(9);
  while (!d->framesDecoded) DM::DecodeNextDecoFrame();
  ASSERT_EQ(d->webpFrames.size(), 5u);
  // 7 modulo 5 is 2, the third colour; 3 is in range and stays 3.
  for (auto [frame, colour] : {std::pair {7, 2}, {3, 3}}) {
    Canvas c;
    DM::PaintFor(*c.pic->Graphics(), 55, 120, 110, 16, 9, 0, 1.0, frame);
    const uint32_t px = c.At(100, 128), want = colours[size_t(colour)];
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int(px >> shift & 0xFF), int(want >> shift & 0xFF), 12) << frame;
  }
}

TEST(DecorationPaint, APlaceholderDrawsNothingAndQueuesOneDecode) {
  Store store;
  store.Write("12.webp", decotest::AnimatedWebP(10, 10, {0xFF00FF00, 0xFFFF0000}, {50, 50}));
  DM::Init();
  Canvas c;
  DM::PaintFor(*c.pic->Graphics(), 55, 120, 110, 16, 12, 0, 1.0, -1);
  DM::PaintFor(*c.pic->Graphics(), 55, 120, 110, 16, 12, 0, 1.0, -1);
  // The second paint finds the id already queued and adds nothing.
  EXPECT_EQ(DM::mPendingDecodeIDs, std::vector<int64_t> {12});
  EXPECT_EQ(c.Alpha(100, 128), 0u);
  // Stands in for the timer's tick, which the test does not wait for.
  DM::decodeOnePending();
  DM::PaintFor(*c.pic->Graphics(), 55, 120, 110, 16, 12, 0, 1.0, -1);
  EXPECT_EQ(c.Alpha(100, 128), 0xFFu) << "drawn once decoded";
}

}  // namespace
