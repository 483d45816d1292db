/*
 * Checks single-pixel reads and writes, the transparency query and the colour comparison of
 * MyPicture. A read combines the native pixel's colour with an opacity taken from the framework
 * picture's own mask, the stored mNativeMask or the pixel itself, and delivers it in one colour
 * object that the picture reuses. A caller who needs an earlier value must therefore copy it
 * before the next read.
 */
#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "tests/graphics/PictureTestSupport.h"

TEST(MyPicturePixels, ReadsTakeAlphaFromTheRightMask) {
  struct Case {
    const char* name;
    uint32_t word;       // native pixel
    int ownMaskLevel;    // -1: none
    int storedLevel;     // -1: none
    // The read is at x = 1, which a mask only one pixel wide does not cover.
    bool storedNarrower;
    uint32_t expected;
  } cases[] = {
      {"pixel alpha", 0x80010203u, -1, -1, false, 0x80010203u},
      {"framework mask red 255 is clear", 0xFF010203u, 255, -1, false, 0x00010203u},
      {"framework mask red 0 is opaque", 0x10010203u, 0, -1, false, 0xFF010203u},
      {"stored mask", 0xFF010203u, -1, 55, false, 0xC8010203u},
      {"a narrower stored mask is ignored", 0x80010203u, -1, 55, true, 0x80010203u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = pictest::Made(2, 1, {c.word, c.word});
    if (c.ownMaskLevel >= 0) {
      auto m = p->mNativePic->Mask(true);
      // The level goes into all three colour channels, and the result's opacity is 255 minus it:
      // level 55 gives 200, or 0xC8.
      std::fill_n(m->PixelsForWriting(), 2, 0xFF000000u | uint32_t(c.ownMaskLevel) * 0x010101u);
    }
    if (c.storedLevel >= 0) p->mNativeMask = pictest::Filled(c.storedNarrower ? 1 : 2, 1, 0xFF000000u | uint32_t(c.storedLevel) * 0x010101u);
    EXPECT_EQ(p->Pixel(1, 0)->GetValue(), c.expected);
  }
}

TEST(MyPicturePixels, WritesAndTheSharedColour) {
  auto p = MyPicture::New(5, 5);
  p->SetPixel(3, 4, MyColor(128, 1, 2, 3));
  // The framework colour counts transparency, so an opacity of 128 reads back as 127.
  EXPECT_EQ(p->mNativePic->RGBSurface()->Pixel(3, 4), fw::Color::RGB(1, 2, 3, 127));
  auto first = p->Pixel(3, 4);
  EXPECT_EQ(first->GetValue(), 0x80010203u);
  p->SetPixel2(0, 0, 0xFFFF0000u);
  auto second = p->Pixel(0, 0);
  EXPECT_EQ(first, second);  // one colour object, refilled
  EXPECT_EQ(first->GetValue(), 0xFFFF0000u);
  // Outside the picture: nothing is written and a read keeps the previous colour.
  p->SetPixel(-1, 0, MyColor(255, 9, 9, 9));
  p->SetPixel2(5, 0, 0xFF090909u);
  EXPECT_EQ(p->Pixel(-1, 0)->GetValue(), 0xFFFF0000u);
  // A picture that has not been read before has no previous colour to keep and answers 0.
  EXPECT_EQ(MyPicture::New(2, 2)->Pixel(-1, 0)->GetValue(), 0u);
  // The locked view holds nothing here.
  EXPECT_EQ(p->Pixel2(3, 4), 0u);
  EXPECT_EQ(p->GetRawPixels(), "");
  EXPECT_FALSE(p->hitTest(3, 4));
  EXPECT_EQ(p->GetPaletteIndexColor(0), nullptr);
  EXPECT_EQ(p->GetPaletteIndexColor(-3), nullptr);
  p->StartRGBSurface(1);
  p->StartRGBSurface(1);
  // Two starts followed by a single end still leave no view open.
  p->EndRGBSurface();
  EXPECT_FALSE(p->HasPixelView());
}

TEST(MyPicturePixels, HasTransparencyLooksOnlyAtTheFrameworkMask) {
  auto p = pictest::Made(2, 2, std::vector<uint32_t>(4, 0u));
  EXPECT_FALSE(p->HasTransparency());
  auto m = p->mNativePic->Mask(true);
  EXPECT_FALSE(p->HasTransparency());
  // A level of 1 in the last pixel is enough, so the scan has to reach the end and accept no
  // tolerance.
  m->PixelsForWriting()[3] = 0xFF010101u;
  EXPECT_TRUE(p->HasTransparency());
}

TEST(MyPicturePixels, CheckColorTolerance) {
  MyColor a(10, 20, 30, 40), b(11, 20, 30, 40);
  EXPECT_TRUE(MyPicture::CheckColor(a, a, 0));
  EXPECT_FALSE(MyPicture::CheckColor(a, b, 0));
  EXPECT_TRUE(MyPicture::CheckColor(a, b, 1));
  // A negative tolerance rejects even identical colours.
  EXPECT_FALSE(MyPicture::CheckColor(a, a, -1));
}
