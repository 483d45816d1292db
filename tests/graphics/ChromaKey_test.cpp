// Chroma keying without a window: hue and channel modes, feathering, the hue fold, the
// mask of the source folded in, and the source handed back when there is nothing to key.
#include "graphics/ChromaKey.h"

#include <gtest/gtest.h>

#include "tests/graphics/PictureTestSupport.h"

namespace {

// Keys a single pixel and returns the result. Each call also checks that a new picture came back
// and that the source kept its pixel, so every row of the table tests that too.
uint32_t Keyed(uint32_t pixel, int64_t r, int64_t g, int64_t b, int64_t tol, int64_t feather) {
  auto src = pictest::Made(1, 1, {pixel});
  auto out = ChromaKey::BakeChromaKey(src, r, g, b, tol, feather);
  EXPECT_NE(out, src);
  EXPECT_EQ(pictest::At(*src->mNativePic, 0, 0), pixel) << "the source is never changed";
  return out->PixelValues(1, 1)[0];
}

TEST(ChromaKey, PixelCases) {
  struct Case {
    const char* what;
    int64_t r, g, b, tol, feather;
    // A tolerance or feather of 20 means 18 degrees in hue mode. Hue 150 lies 30 from the green
    // key's 120, so 12 into the feather: 255 * 12 / 18 = 170, alpha 0xAA. Channel mode takes the
    // largest channel difference: 25 with tolerance 20 and feather 10 is halfway, alpha 0x7F. A
    // key whose channels spread by 24 or more uses hue mode.
    uint32_t pixel, want;
  } cases[] = {
      {"same hue, darker", 0, 255, 0, 20, 0, 0xFF28C828u, 0u},
      {"hue 150 outside 18 degrees", 0, 255, 0, 20, 0, 0xFF00C864u, 0xFF00C864u},
      {"grey never matches a coloured key", 0, 255, 0, 20, 0, 0xFF808080u, 0xFF808080u},
      {"red far off", 0, 255, 0, 20, 20, 0xFFFF0000u, 0xFFFF0000u},
      {"feathered at 12 of 18 degrees", 0, 255, 0, 20, 20, 0xFF00C864u, 0xAA00C864u},
      {"feathered, half transparent before", 0, 255, 0, 20, 20, 0x8000C864u, 0x5500C864u},
      {"chroma 24 key: hue mode leaves grey", 100, 124, 100, 20, 0, 0xFF6E6E6Eu, 0xFF6E6E6Eu},
      {"chroma 23 key: channel mode takes grey", 100, 123, 100, 20, 0, 0xFF6E6E6Eu, 0u},
      {"the hue folds across 0", 255, 0, 43, 20, 0, 0xFFFF1400u, 0u},
      {"white key, difference 19", 255, 255, 255, 20, 10, 0xFFF0FAECu, 0u},
      {"white key, difference 25 feathered", 255, 255, 255, 20, 10, 0xFFE6FAFAu, 0x7FE6FAFAu},
      {"white key leaves mid grey", 255, 255, 255, 20, 10, 0xFFC8C8C8u, 0xFFC8C8C8u},
      {"white key takes pale yellow", 255, 255, 255, 20, 10, 0xFFFFFFF0u, 0u},
      {"black key at 30", 0, 0, 0, 30, 0, 0xFF1E1E1Eu, 0u},
      {"black key, one channel at 31", 0, 0, 0, 30, 0, 0xFF1F0000u, 0xFF1F0000u},
      {"distance at tol + feather keeps the pixel", 0, 0, 0, 10, 10, 0xFF140000u, 0xFF140000u},
      {"halfway through the feather", 0, 0, 0, 10, 10, 0xFF0F0000u, 0x7F0F0000u},
      {"negative values count as 0: the key's hue goes", 0, 255, 0, -5, -5, 0xFF28C828u, 0u},
      {"negative values count as 0: no feather", 0, 255, 0, -5, -5, 0xFF00C864u, 0xFF00C864u},
      {"a clear pixel is judged like any other", 0, 0, 0, 0, 0, 0x00000000u, 0u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Keyed(c.pixel, c.r, c.g, c.b, c.tol, c.feather), c.want) << c.what << std::hex << " got ";
}

TEST(ChromaKey, HueAnglesAndNothingToKey) {
  EXPECT_DOUBLE_EQ(ChromaKey::HueDeg(255, 255, 0, 255, 255), 60.0) << "red wins the tie";
  EXPECT_DOUBLE_EQ(ChromaKey::HueDeg(0, 255, 0, 255, 255), 120.0);
  // Green leads, so the base is 120 degrees, and blue at half of green's value adds 30.
  EXPECT_DOUBLE_EQ(ChromaKey::HueDeg(0, 200, 100, 200, 200), 150.0);
  // Blue pulls red's hue below zero: 60 * (0 - 43) / 255 is about -10.12, which is folded up by
  // 360.
  EXPECT_NEAR(ChromaKey::HueDeg(255, 0, 43, 255, 255), 349.88, 0.01);
  std::shared_ptr<MyPicture> none;
  EXPECT_EQ(ChromaKey::BakeChromaKey(none, 0, 255, 0, 20, 0), nullptr);
  for (auto [w, h] : {std::pair {0, 5}, {5, 0}}) {
    auto empty = MyPicture::New(w, h);
    // With no width or no height there are no pixels to key, so the very same picture comes back,
    // not an empty copy.
    EXPECT_EQ(ChromaKey::BakeChromaKey(empty, 0, 255, 0, 20, 0), empty) << w << "x" << h;
  }
}

TEST(ChromaKey, TheStoredMaskIsFoldedIntoTheAlpha) {
  // A green pixel the mask makes half clear, and a red one the mask leaves opaque.
  auto src = pictest::Made(2, 1, {0xFF00FF00u, 0xFFFF0000u});
  src->mNativeMask = pictest::Native(2, 1, {0xFF808080u, 0xFF000000u});
  // A blue key with no tolerance matches neither pixel, so any change in alpha comes from the
  // mask. Mask brightness takes alpha away: 0x80 leaves 255 - 128 = 127, or 0x7F, and black leaves
  // 255.
  auto out = ChromaKey::BakeChromaKey(src, 0, 0, 255, 0, 0);
  EXPECT_EQ(out->PixelValues(2, 1), (std::vector<uint32_t> {0x7F00FF00u, 0xFFFF0000u}));
  EXPECT_FALSE(out->mNativeMask) << "the alpha carries the transparency";
}

}  // namespace
