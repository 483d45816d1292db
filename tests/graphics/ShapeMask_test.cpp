// The crop shapes without a window: which pixels each mask keeps, the clipping of the
// rectangle, the cases that hand the picture back, and the outline the dialog draws.
#include "graphics/ShapeMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/graphics/PictureTestSupport.h"

namespace {

// A mask result reduced to which pixels survived. Any word other than 0 counts as kept, so the
// source must not contain a 0 of its own.
struct Kept {
  std::vector<uint32_t> words;
  int64_t w = 0, h = 0;
  bool at(int64_t x, int64_t y) const { return words[size_t(y * w + x)] != 0; }
  int64_t count() const { return int64_t(std::count_if(words.begin(), words.end(), [](uint32_t v) { return v != 0; })); }
  // The bounding box of what is kept: left, top, right, bottom.
  std::array<int64_t, 4> box() const {
    // The box starts inverted and stays that way when nothing is kept, so an empty result cannot
    // pass for a real box.
    std::array<int64_t, 4> b = {w, h, -1, -1};
    for (int64_t y = 0; y < h; ++y)
      for (int64_t x = 0; x < w; ++x)
        if (at(x, y)) b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    return b;
  }
};

std::shared_ptr<MyPicture> Opaque(int64_t w, int64_t h, uint32_t word = 0xFF336699u) {
  return pictest::Made(w, h, std::vector<uint32_t>(size_t(w * h), word));
}

// Cuts a fully opaque picture, so each 0 in the result was made by the mask. It also insists on a
// new object, which means rectangles that hand the source back need a test of their own.
Kept Mask(int64_t w, int64_t h, int64_t shape, int64_t x1, int64_t y1, int64_t x2, int64_t y2, float rot = 0) {
  auto src = Opaque(w, h);
  auto out = ShapeMask::ApplyShapeMask(src, shape, x1, y1, x2, y2, rot);
  EXPECT_NE(out, src);
  return {out->PixelValues(w, h), w, h};
}

TEST(ShapeMask, WhatEachShapeKeeps) {
  using namespace ShapeMask;
  // The same rectangle is given from both corners, since either order must select the same area.
  for (auto [a, b] : {std::pair {std::pair {50, 60}, std::pair {150, 100}}, {{150, 100}, {50, 60}}}) {
    Kept k = Mask(220, 220, Square, a.first, a.second, b.first, b.second);
    // Both ends are included: columns 50 to 150 are 101 and rows 60 to 100 are 41.
    EXPECT_EQ(k.count(), 101 * 41);
    EXPECT_EQ(k.box(), (std::array<int64_t, 4> {50, 60, 150, 100}));
  }
  Kept e = Mask(220, 220, Ellipse, 0, 0, 219, 219);
  EXPECT_TRUE(e.at(110, 110));
  EXPECT_EQ(e.box(), (std::array<int64_t, 4> {1, 1, 218, 218})) << "the extreme points fall between pixels";
  Kept c = Mask(220, 100, Circle, 0, 0, 219, 99);
  // The circle takes the shorter side and sits in the middle: centre 109.5 and radius 49.5 reach
  // from 60 to 159, and the outermost points on each side again fall away.
  EXPECT_EQ(c.box(), (std::array<int64_t, 4> {61, 1, 158, 98}));
  EXPECT_EQ(Mask(220, 220, Ellipse, -328, 0, 547, 219).words, e.words) << "clipped before the shape is fitted";
  Kept arrow = Mask(220, 220, Arrow, 0, 0, 219, 219, 90);
  EXPECT_TRUE(arrow.at(110, 214)) << "turned clockwise it points down";
  EXPECT_FALSE(arrow.at(5, 110));
  EXPECT_FALSE(arrow.at(214, 110));
  Kept flat = Mask(220, 220, Arrow, 0, 0, 219, 219);
  EXPECT_TRUE(flat.at(214, 110));
  EXPECT_FALSE(flat.at(110, 214));
  Kept star = Mask(220, 220, Star, 0, 0, 219, 219);
  // The tip is narrower than a pixel at first, so the top two rows stay empty and row 2 keeps just
  // the two middle columns.
  for (int64_t x = 0; x < 220; ++x) {
    EXPECT_FALSE(star.at(x, 0) || star.at(x, 1)) << x;
    EXPECT_EQ(star.at(x, 2), x == 109 || x == 110) << x;
  }
  Kept heart = Mask(220, 220, Heart, 0, 0, 219, 219);
  EXPECT_FALSE(heart.at(109, 40)) << "the notch between the lobes";
  EXPECT_TRUE(heart.at(60, 60));
  EXPECT_TRUE(heart.at(109, 215));
  EXPECT_EQ(Mask(50, 50, 6, 0, 0, 49, 49).count(), 0) << "an unknown shape keeps nothing";
}

TEST(ShapeMask, InsideKeepsColourAndAlphaExactly) {
  // A half-transparent source shows whether the cut rewrites opacity or colour inside the shape;
  // an opaque one would hide the first.
  auto src = Opaque(40, 40, 0x80123456u);
  src->mNativeMask.reset();
  auto out = ShapeMask::ApplyShapeMask(src, ShapeMask::Ellipse, 0, 0, 39, 39, 30);
  EXPECT_EQ(out->PixelValues(40, 40)[20 * 40 + 20], 0x80123456u);
  EXPECT_EQ(out->PixelValues(40, 40)[0], 0u);
  EXPECT_EQ(pictest::At(*src->mNativePic, 0, 0), 0x80123456u) << "the source is never changed";
}

TEST(ShapeMask, NothingToCutHandsThePictureBack) {
  auto src = Opaque(220, 220);
  struct Case {
    const char* what;
    int64_t x1, y1, x2, y2;
  } cases[] = {{"one pixel wide", 50, 10, 51, 100}, {"wholly right of the picture", 300, 0, 400, 219},
               {"two pixels high", 0, 5, 219, 6}};
  // A side must span at least 2 between its end coordinates, so 50 to 51 is too narrow. A
  // rectangle beyond the right edge has nothing left after clipping.
  for (const Case& c : cases) EXPECT_EQ(ShapeMask::ApplyShapeMask(src, 2, c.x1, c.y1, c.x2, c.y2, 0), src) << c.what;
  std::shared_ptr<MyPicture> none;
  // Null comes back as null, and a picture of width 0 comes back as itself, so callers need no
  // check beforehand.
  EXPECT_EQ(ShapeMask::ApplyShapeMask(none, 0, 0, 0, 10, 10, 0), nullptr);
  auto empty = MyPicture::New(0, 10);
  EXPECT_EQ(ShapeMask::ApplyShapeMask(empty, 0, 0, 0, 10, 10, 0), empty);
}

TEST(ShapeMask, OutlinePoints) {
  using namespace ShapeMask;
  struct Case {
    int64_t shape;
    // The first point is repeated at the end to close the line: a square has 4 + 1 points, a star
    // 10 + 1, and a circle 64 steps + 1.
    size_t points;
    Point first;
  } cases[] = {{Circle, 65, {219, 109}}, {Ellipse, 65, {219, 109}}, {Square, 5, {0, 0}},
               {Star, 11, {109, 0}},     {Heart, 65, {109, 77}},     {Arrow, 8, {0, 82}}};
  for (const Case& c : cases) {
    auto pts = OutlinePoints(c.shape, 0, 0, 219, 219, 0);
    ASSERT_EQ(pts.size(), c.points) << c.shape;
    EXPECT_EQ(pts[0].x, c.first.x) << c.shape;
    EXPECT_EQ(pts[0].y, c.first.y) << c.shape;
    EXPECT_EQ(pts.back().x, pts[0].x) << "closed";
    EXPECT_EQ(pts.back().y, pts[0].y);
  }
  // Turned 90 degrees clockwise, the arrow's tip is at the bottom.
  auto tip = OutlinePoints(Arrow, 0, 0, 219, 219, 90)[3];
  EXPECT_EQ(tip.x, 109);
  EXPECT_EQ(tip.y, 219);
  EXPECT_TRUE(OutlinePoints(Circle, 0, 0, 1, 100, 0).empty()) << "under 2 pixels wide";
  EXPECT_TRUE(OutlinePoints(7, 0, 0, 100, 100, 0).empty());
  // A 100 × 40 rectangle: the circle keeps to a 40-pixel square in its middle.
  auto circle = OutlinePoints(Circle, 0, 0, 100, 40, 0);
  // Centre (50, 20) and radius 20 put the starting point at x = 70. Sixteen of 64 steps are a
  // quarter turn, and since y grows downwards point 16 is the lowest, at y = 40.
  EXPECT_EQ(circle[0].x, 70);
  EXPECT_EQ(circle[16].y, 40);
}

}  // namespace
