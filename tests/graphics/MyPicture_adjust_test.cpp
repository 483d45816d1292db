/*
 * Tests colour adjustment and transparency on tiny pictures whose results can be worked out by
 * hand. The setters keep a colour matrix and drop it once the settings are neutral and no colour
 * key is set, while the functions that make new pictures write the adjustment into the pixels.
 * Transparency appears in two forms, as alpha in the pixels and as a mask level where 255 is fully
 * clear, and the tests convert between them.
 */
#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/PictureTestSupport.h"

TEST(MyPictureAdjust, MatrixFollowsTheSettings) {
  auto p = MyPicture::New(2, 2);
  EXPECT_EQ(p->Brightness(), 0);
  EXPECT_EQ(p->Contrast(), 1);
  EXPECT_EQ(p->colormatrix, nullptr);
  p->SetBrightness(0.2f);
  ASSERT_TRUE(p->colormatrix && p->ima);
  // Use this reference only until SetBrightness(0), which drops the matrix it refers to.
  const auto& m = *p->colormatrix;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      // The first index is the output channel and the second the input, with column 4 holding the
      // constant that brightness adds to the three colours but not to alpha.
      float want = (i == j && i < 4) ? 1.0f : (j == 4 && i < 3) ? 0.2f : 0.0f;
      EXPECT_FLOAT_EQ(m.m(i, j), want) << i << "," << j;
    }
  p->SetBrightness(0);
  EXPECT_EQ(p->colormatrix, nullptr);
  EXPECT_EQ(p->ima, nullptr);

  p->SetSaturation(0);
  // The weights add up to 1, so white keeps its level when the saturation is 0.
  const float w[3] = {0.3086f, 0.6094f, 0.082f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p->colormatrix->m(i, j), w[j]);
  p->SetContrast(1.5f);
  // Contrast adds its distance from 1 to the diagonal: 1.5 gives 0.5 on top of the grey weights.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p->colormatrix->m(i, j), w[j] + (i == j ? 0.5f : 0.0f));
  auto before = p->colormatrix->Operator_Convert().ToString();
  // Setting the same value again must leave the matrix as it was, so the effect does not build up
  // with repeated calls.
  p->SetContrast(1.5f);
  EXPECT_EQ(p->colormatrix->Operator_Convert().ToString(), before);
  p->SetBlur(3);
  EXPECT_EQ(p->Blur(), 0);

  // A colour key keeps matrix and attributes at neutral settings.
  MyColor key(255, 1, 2, 3);
  p->setTransparency(&key, 8);
  p->SetSaturation(1);
  p->SetContrast(1);
  EXPECT_TRUE(p->colormatrix);
  p->setTransparency(nullptr, 0);
  EXPECT_FALSE(p->TransparencySet());
  EXPECT_EQ(p->ima, nullptr);
}

TEST(MyPictureAdjust, MakeBrightPic) {
  // A mask level of 200 leaves an alpha of 55, or 37 in hexadecimal, and the more transparent of
  // mask and pixel wins. Sums stop at 255: with 63 added, C8 becomes FF.
  struct Case {
    const char* name;
    float amount;
    uint32_t word;
    int maskLevel;  // -1: none
    uint32_t expected;
  } cases[] = {
      {"0.25 lifts by 63", 0.25f, 0xFF6496C8u, -1, 0xFFA3D5FFu},
      {"-1 turns black, transparency kept", -1.0f, 0x80FFFFFFu, -1, 0x80000000u},
      {"0.003 adds nothing", 0.003f, 0xFF102030u, -1, 0xFF102030u},
      {"mask more transparent than alpha", 0.25f, 0x7F000000u, 200, 0x373F3F3Fu},
      {"alpha more transparent than mask", 0.25f, 0x37000000u, 50, 0x373F3F3Fu},
      // A script may store any brightness: far beyond 1 is white, not an undefined cast.
      {"1e30 is white", 1e30f, 0xFF102030u, -1, 0xFFFFFFFFu},
      {"-1e30 is black", -1e30f, 0xFF102030u, -1, 0xFF000000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = pictest::Made(1, 1, {c.word});
    if (c.maskLevel >= 0) p->mNativeMask = pictest::Filled(1, 1, 0xFF000000u | uint32_t(c.maskLevel) * 0x010101u);
    auto bright = p->MakeBrightPic(c.amount);
    ASSERT_TRUE(bright);
    EXPECT_NE(bright, p->mNativePic);
    EXPECT_EQ(pictest::At(*bright, 0, 0), c.expected);
  }
  auto p = pictest::Made(1, 1, {0xFF000000u});
  // An amount of 0 returns the picture's own native object, not a copy, so changing the result
  // would change the source.
  EXPECT_EQ(p->MakeBrightPic(0), p->mNativePic);
  EXPECT_EQ(MyPicture::New(0, 0)->MakeBrightPic(0.5f), nullptr);
}

TEST(MyPictureAdjust, BakeColourAdjustments) {
  // Results are rounded here: pure red turns grey at 0.3086 * 255 = 78.7, which gives 79 or 4F.
  // Brightness 0.5 takes 100 to 227.5 and so to 228, or E4. Contrast 2 simply doubles the
  // channels, up to 255.
  struct Case {
    const char* name;
    float b, c, s, h;
    uint32_t in, out;
  } cases[] = {
      {"neutral", 0, 1, 1, 0, 0x80123456u, 0x80123456u},
      {"grey red", 0, 1, 0, 0, 0xFFFF0000u, 0xFF4F4F4Fu},
      {"grey green", 0, 1, 0, 0, 0xFF00FF00u, 0xFF9B9B9Bu},
      {"grey blue", 0, 1, 0, 0, 0xFF0000FFu, 0xFF151515u},
      {"grey white", 0, 1, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"hue 180", 0, 1, 1, 180, 0xFFFF0000u, 0xFF00AAAAu},
      {"hue 120", 0, 1, 1, 120, 0xFFFF0000u, 0xFF00FF00u},
      {"brightness 0.5", 0.5f, 1, 1, 0, 0xFF6496C8u, 0xFFE4FFFFu},
      {"brightness -1", -1, 1, 1, 0, 0xFFFFFFFFu, 0xFF000000u},
      {"contrast 2", 0, 2, 1, 0, 0xFF6496C8u, 0xFFC8FFFFu},
      {"clear pixels keep their alpha", 0.5f, 1, 1, 0, 0x00000000u, 0x00808080u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = pictest::Made(1, 1, {c.in});
    p->mNativeMask = pictest::Filled(1, 1, 0xFFFFFFFFu);  // not carried over
    auto baked = MyPictureFunctions::BakeColorAdjustMac(p, c.b, c.c, c.s, c.h);
    ASSERT_TRUE(baked && baked->mNativePic);
    EXPECT_EQ(pictest::At(*baked->mNativePic, 0, 0), c.out);
    EXPECT_EQ(baked->mNativeMask, nullptr);
  }
  EXPECT_EQ(MyPictureFunctions::BakeColorAdjustMac(MyPicture::New(0, 5), 0, 1, 1, 0), nullptr);
  EXPECT_EQ(MyPictureFunctions::BakeColorAdjustMac(nullptr, 0, 1, 1, 0), nullptr);
}

TEST(MyPictureAdjust, MakeCopyFadesTheTransparency) {
  // The new level is the old one plus (255 - old) * (1 - opacity), cut to an integer: 100 at 0.75
  // gives 100 + 38.75, so 138. Opacity outside 0 to 1 is limited first, so 2 changes nothing and
  // -1 clears the pixel.
  struct Case {
    float opacity;
    uint32_t fromLevel, toLevel;
  } cases[] = {{0.5f, 0, 127}, {0.5f, 100, 177}, {0.75f, 0, 63}, {0.75f, 100, 138}, {0.25f, 0, 191},
               {2.0f, 100, 100}, {-1.0f, 0, 255}, {0.5f, 255, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    auto p = pictest::Made(1, 1, {(255 - c.fromLevel) << 24 | 0x123456u});
    auto copy = p->MakeCopy(c.opacity, GdiPlus::Format32bppARGB);
    ASSERT_TRUE(copy->mNativePic && copy->mNativeMask);
    EXPECT_EQ(pictest::Level(*copy->mNativeMask, 0, 0), c.toLevel);
    EXPECT_EQ(pictest::At(*copy->mNativePic, 0, 0), (255 - c.toLevel) << 24 | 0x123456u);
    // The fading is already in the pixels and the mask, so the copy starts at opacity 1; keeping
    // 0.5 would fade it twice when drawn.
    EXPECT_EQ(copy->Opacity(), 1);
  }
  // A white stored mask wins over opaque pixels.
  auto p = pictest::Made(1, 1, {0xFF123456u});
  p->mNativeMask = pictest::Filled(1, 1, 0xFFFFFFFFu);
  EXPECT_EQ(pictest::At(*p->MakeCopy(1)->mNativePic, 0, 0) >> 24, 0u);
  // A picture that has a size but no native pixels still yields a copy with pixels, though without
  // a mask; a picture of size zero yields neither.
  auto nativeless = MyPicture::New(10, 10);
  nativeless->mNativePic.reset();
  auto c = nativeless->MakeCopy(0.5f);
  EXPECT_TRUE(c->mNativePic);
  EXPECT_EQ(c->mNativeMask, nullptr);
  EXPECT_EQ(MyPicture::New(0, 0)->MakeCopy(0.5f)->mNativePic, nullptr);
}

TEST(MyPictureAdjust, ColourKeysAndGdiOnlyMembers) {
  auto p = pictest::Made(2, 1, {0xFF102030u, 0x80405060u});
  // Without a key there is nothing to do and the same picture comes back; with one, a new picture
  // is returned.
  EXPECT_EQ(p->maketransparency(nullptr, 8), p);
  p->SetOpacity(0.5f);
  MyColor key(255, 16, 32, 48);
  auto keyed = p->maketransparency(&key, 8);
  ASSERT_NE(keyed, p);
  auto ima = p->ima;
  ASSERT_TRUE(ima);
  // The source as drawn (its opacity applied); no colour became transparent.
  EXPECT_EQ(pictest::At(*keyed->mNativePic, 0, 0) >> 24, 128u);
  EXPECT_FALSE(p->TransparencySet());
  // Unlike maketransparency, this call records the key on the picture and replaces its attributes.
  p->setTransparency(&key, 12);
  EXPECT_TRUE(p->TransparencySet());
  EXPECT_NE(p->ima, ima);

  EXPECT_EQ(p->Clone(GdiPlus::Format32bppPARGB), nullptr);
  EXPECT_EQ(p->GetLastStatus(), 17);
  const auto unconverted = pictest::Words(*p->mNativePic);
  EXPECT_NO_THROW(p->ConvertToPARGB());
  EXPECT_EQ(pictest::Words(*p->mNativePic), unconverted);
  EXPECT_NO_THROW(MyPicture::New(0, 0)->ConvertToPARGB());
  EXPECT_EQ(p->getFormat(), 0u);
  auto before = pictest::Words(*p->mNativePic);
  // Both pictures have the same size, yet the source pixels stay as they are; only a null target
  // is refused, with an exception.
  p->DrawMaskInto(MyPicture::New(2, 1));
  EXPECT_EQ(pictest::Words(*p->mNativePic), before);
  EXPECT_THROW(p->DrawMaskInto(nullptr), fw::NilObjectException);
  // This clears both pixels to zero, colour as well as alpha, so it has to come after the checks
  // that still need them.
  p->ResetTransparentMac();
  EXPECT_EQ(pictest::Words(*p->mNativePic), (std::vector<uint32_t>{0u, 0u}));
}
