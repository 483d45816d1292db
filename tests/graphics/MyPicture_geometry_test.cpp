/*
 * Checks the operations that give a picture another shape or size: turning, flipping, scaling,
 * cropping and fitting into a square. Rotate and Flip change the MyPicture in place by giving it a
 * new native picture, while Resize, CropDeadPixels, ContentFitSquare and MakeIcon return a
 * picture, which for the last three may be the same object. Pixels are numbered or drawn as one
 * block, so that a result can be compared as an order of numbers or as a bounding box. Whether a
 * mask is carried along, applied or ignored differs between the operations and is checked for
 * several of them.
 */
#include <gtest/gtest.h>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/PictureTestSupport.h"

using pictest::At;
using pictest::Words;

namespace {
// 3 × 2, every pixel distinct and opaque; a mask with levels 10..60.
std::shared_ptr<MyPicture> threeByTwo(bool withMask) {
  // The blue byte is the pixel's number, which lets a test read the new order directly from the
  // words.
  auto p = pictest::Made(3, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u, 0xFF000006u});
  if (withMask) {
    std::vector<uint32_t> levels;
    for (uint32_t l = 10; l <= 60; l += 10) levels.push_back(0xFF000000u | l * 0x010101u);
    // The mask is set directly and the native opacities stay at 255, so any later change in
    // opacity comes from the operation under test.
    p->mNativeMask = pictest::Native(3, 2, levels);
  }
  return p;
}
std::vector<uint32_t> lows(fw::Picture& p) {
  std::vector<uint32_t> v;
  // Opacity is dropped because applying the mask changes it, while the number in the low byte
  // survives.
  for (uint32_t w : Words(p)) v.push_back(w & 255);
  return v;
}
}  // namespace

TEST(MyPictureGeometry, RotateAndFlip) {
  struct Case {
    const char* name;
    std::function<void(MyPicture&)> op;
    int64_t w, h;
    // Turning the rows 1 2 3 and 4 5 6 clockwise gives 4 1, then 5 2, then 6 3: the old bottom
    // left corner becomes the top left.
    std::vector<uint32_t> order;  // old pixel numbers in the new raster order
  } cases[] = {
      {"clockwise", [](MyPicture& p) { p.Rotate(true); }, 2, 3, {4, 1, 5, 2, 6, 3}},
      {"counter-clockwise", [](MyPicture& p) { p.Rotate(false); }, 2, 3, {3, 6, 2, 5, 1, 4}},
      {"horizontal flip", [](MyPicture& p) { p.Flip(true); }, 3, 2, {3, 2, 1, 6, 5, 4}},
      {"vertical flip", [](MyPicture& p) { p.Flip(false); }, 3, 2, {4, 5, 6, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = threeByTwo(true);
    auto old = p->mNativePic;
    auto g = p->Graphics();
    c.op(*p);
    EXPECT_EQ(p->Width, c.w);
    EXPECT_EQ(p->Height, c.h);
    EXPECT_EQ(lows(*p->mNativePic), c.order);
    // The mask went the same way (level = number × 10) and was applied.
    for (size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(pictest::Level(*p->mNativeMask, int64_t(i) % c.w, int64_t(i) / c.w), c.order[i] * 10);
      // Pixel 4 has mask level 40, so its opacity after the operation is 255 - 40 = 215.
      EXPECT_EQ(p->mNativePic->Pixels()[i] >> 24, 255 - c.order[i] * 10);
    }
    EXPECT_EQ(lows(*old), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));  // the old picture is untouched
    // A context made before the operation belongs to the old native picture, so the MyPicture has
    // to hand out another one.
    EXPECT_NE(p->Graphics(), g);
  }
  auto p = threeByTwo(false);
  auto start = Words(*p->mNativePic);
  // No mask is used here, so opacity stays at 255 and whole words can be compared after a full
  // turn.
  for (int i = 0; i < 4; ++i) p->Rotate(true);
  EXPECT_EQ(Words(*p->mNativePic), start);
  p->Rotate(true);
  p->Rotate(false);
  EXPECT_EQ(Words(*p->mNativePic), start);
  // A mask of another size stays where it is.
  auto q = threeByTwo(false);
  q->mNativeMask = pictest::Filled(2, 2, 0xFF000000u);
  auto mask = q->mNativeMask;
  q->Rotate(true);
  EXPECT_EQ(q->mNativeMask, mask);
  // Turning a picture without a native one must pass without an exception.
  MyPicture::New(0, 0)->Rotate(true);
}

TEST(MyPictureGeometry, Resize) {
  auto p = threeByTwo(false);
  p->SetOpacity(0.5f);
  // Even at an unchanged size the result is a new object, and the opacity set on the source is not
  // baked into its pixels.
  auto same = p->Resize(3, 2, 7, true);
  EXPECT_NE(same, p);
  EXPECT_EQ(Words(*same->mNativePic), Words(*p->mNativePic));  // unfaded
  auto plain = threeByTwo(false);
  plain->Resize(6, 4, 7, true);
  EXPECT_EQ(plain->ima, nullptr);  // the edge mode's attributes were only borrowed
  auto big = pictest::Made(220, 220, std::vector<uint32_t>(220 * 220, 0xFF336699u));
  big->mNativeMask = pictest::Filled(220, 220, 0xFF404040u);
  auto small = big->Resize(44, 44);
  EXPECT_EQ(small->Width, 44);
  EXPECT_EQ(At(*small->mNativePic, 20, 20), 0xFF336699u);
  EXPECT_EQ(pictest::Level(*small->mNativeMask, 20, 20), 0x40u);
  // Mask level 0x40 would lower the opacity to 191 if it were applied; the result only carries the
  // mask along.
  EXPECT_EQ(At(*small->mNativePic, 20, 20) >> 24, 255u);  // the scaled mask is not applied
  // Shrinking averages the area each pixel covers, colours weighted by opacity.
  auto mixed = pictest::Made(4, 2, {0xFFFF0000u, 0x000000FFu, 0xFFFFFFFFu, 0xFF000000u,
                                    0xFFFF0000u, 0x000000FFu, 0xFFFFFFFFu, 0xFF000000u});
  // Each result pixel covers a 2 × 2 block. Two opaque and two clear pixels average to opacity
  // 127.5, stored as 0x80, and the blue of the clear ones has no weight.
  auto half = mixed->Resize(2, 1);
  EXPECT_EQ(At(*half->mNativePic, 0, 0), 0x80FF0000u);  // red beside clear: half as opaque, still red
  EXPECT_EQ(At(*half->mNativePic, 1, 0), 0xFF808080u);
  auto zero = threeByTwo(false)->Resize(0, 10);
  EXPECT_EQ(zero->Width, 0);
  EXPECT_EQ(zero->mNativePic, nullptr);
  // The same zero width that gives an empty picture without a mask throws when there is a mask to
  // scale.
  EXPECT_THROW(threeByTwo(true)->Resize(0, 10), fw::OutOfBoundsException);
}

TEST(MyPictureGeometry, CropFitAndIcons) {
  auto blockIn = [](int64_t w, int64_t h, int64_t bx, int64_t by, int64_t bw, int64_t bh) {
    std::vector<uint32_t> words(size_t(w * h), 0u);
    for (int64_t y = by; y < by + bh; ++y)
      for (int64_t x = bx; x < bx + bw; ++x) words[size_t(y * w + x)] = 0xFF00FF00u;
    return pictest::Made(w, h, words);
  };
  // The drawn box of a result: where the pixels are opaque.
  auto box = [](MyPicture& p) {
    // The bounds start inverted, so the first opaque pixel sets all four. Requiring an opacity
    // above 128 keeps faint edge pixels left by scaling out of the box.
    int64_t minX = p.Width, minY = p.Height, maxX = -1, maxY = -1;
    for (int64_t y = 0; y < p.Height; ++y)
      for (int64_t x = 0; x < p.Width; ++x)
        if (At(*p.mNativePic, x, y) >> 24 > 128) {
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    return std::vector<int64_t>{minX, minY, maxX - minX + 1, maxY - minY + 1};
  };

  auto dot = blockIn(10, 10, 3, 7, 1, 1);
  auto cropped = dot->CropDeadPixels();
  EXPECT_EQ(cropped->Width, 1);
  EXPECT_EQ(At(*cropped->mNativePic, 0, 0), 0xFF00FF00u);
  auto clear = blockIn(10, 10, 0, 0, 0, 0);
  // With nothing drawn there is no box to crop to, and the picture itself comes back; the 1 × 1
  // case below gives a different object.
  EXPECT_EQ(clear->CropDeadPixels(), clear);
  auto clearDot = blockIn(1, 1, 0, 0, 0, 0);
  EXPECT_NE(clearDot->CropDeadPixels(), clearDot);

  // The exact value is 127.5, so this pins rounding up rather than cutting off.
  EXPECT_EQ(MyPicture::bilerpCh(0, 255, 0, 255, 0.5, 0.5), 128);
  EXPECT_EQ(MyPicture::bilerpCh(10, 20, 30, 40, 0, 0), 10);
  EXPECT_EQ(MyPicture::bilerpCh(200, 200, 200, 200, 0.3, 0.9), 200);

  struct Fit {
    const char* name;
    std::shared_ptr<MyPicture> pic;
    int64_t side;
    bool itself;
    // The box is centred and its sizes are cut to whole pixels: content 69 × 30 scaled by 176 / 69
    // is 76.5 high, which gives 76 and a top of (176 - 76) / 2 = 50.
    std::vector<int64_t> drawn;  // x, y, w, h
  } fits[] = {
      {"fits and touches the borders", blockIn(100, 50, 0, 0, 100, 50), 176, true, {}},
      {"larger is reduced", blockIn(300, 150, 0, 0, 300, 150), 176, false, {0, 44, 176, 88}},
      {"a small block is enlarged", blockIn(176, 176, 78, 83, 20, 10), 176, false, {0, 44, 176, 88}},
      {"content 69 wide comes out 175", blockIn(176, 176, 50, 50, 69, 30), 176, false, {0, 50, 175, 76}},
  };
  for (auto& f : fits) {
    SCOPED_TRACE(f.name);
    auto r = f.pic->ContentFitSquare(f.side);
    EXPECT_EQ(r == f.pic, f.itself);
    if (!f.itself) {
      EXPECT_EQ(r->Width, f.side);
      EXPECT_EQ(box(*r), f.drawn);
    }
  }
  // Without a mask the whole drawn rectangle is opaque, clear pixels inside included.
  auto holes = blockIn(20, 20, 5, 5, 10, 10);
  // The hole lies 2 pixels into a block that is enlarged 4 times, so it would cover result pixels
  // 8 to 11; the check at (9, 9) falls inside it.
  holes->mNativePic->PixelsForWriting()[7 * 20 + 7] = 0;
  auto filled = holes->ContentFitSquare(40);
  EXPECT_EQ(box(*filled), (std::vector<int64_t>{0, 0, 40, 40}));
  EXPECT_EQ(At(*filled->mNativePic, 9, 9) >> 24, 255u);

  struct Icon {
    const char* name;
    std::shared_ptr<MyPicture> pic;
    bool itself;
    // The icon follows the same arithmetic with side 44: content 69 × 20 becomes 12.75 high, cut
    // to 12, with a top of (44 - 12) / 2 = 16.
    std::vector<int64_t> drawn;
  } icons[] = {
      {"content on the border", blockIn(30, 30, 0, 10, 1, 1), true, {}},
      {"a block away from the borders", blockIn(30, 30, 10, 10, 10, 5), false, {0, 11, 44, 22}},
      {"an opaque large picture", blockIn(100, 50, 0, 0, 100, 50), false, {0, 11, 44, 22}},
      {"content 69 wide comes out 43", blockIn(100, 100, 10, 10, 69, 20), false, {0, 16, 43, 12}},
  };
  for (auto& c : icons) {
    SCOPED_TRACE(c.name);
    auto r = c.pic->MakeIcon(44);
    EXPECT_EQ(r == c.pic, c.itself);
    if (!c.itself) {
      EXPECT_EQ(r->Width, 44);
      EXPECT_EQ(box(*r), c.drawn);
    }
  }
}
