// Encoding WebP pictures and animations, read back with our own decoders.
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"

namespace {
// Fills a picture with one word, alpha in the top byte, then red, green and blue. The fill covers
// w * h words in one run, so it relies on rows without padding.
std::shared_ptr<fw::Picture> filled(int64_t w, int64_t h, uint32_t word) {
  auto p = fw::Picture::New(w, h);
  uint32_t* px = p->PixelsForOverwrite();
  std::fill(px, px + w * h, word);
  return p;
}
}  // namespace

TEST(WebPEncode, AStillLosslessPictureReadsBackExactlyWithItsTransparency) {
  auto p = filled(30, 20, 0x80FF8000u);
  p->PixelsForWriting()[0] = 0x00000000u;
  const std::string bytes = fw::WebP::Encode(*p, 75, true);
  ASSERT_TRUE(fw::WebP::IsWebP(bytes));
  auto back = fw::WebP::DecodeStill(bytes);
  ASSERT_EQ(back->Width(), 30);
  ASSERT_EQ(back->Height(), 20);
  EXPECT_EQ(back->Pixels()[5], 0x80FF8000u);
  // Only the alpha is compared, because a WebP encoder may alter the colour beneath a fully
  // transparent pixel.
  EXPECT_EQ(back->Pixels()[0] >> 24, 0u);
  // Lossy output is smaller for a noisy picture at low quality than at high.
  auto noisy = filled(64, 64, 0);
  uint32_t* px = noisy->PixelsForWriting();
  // The product wraps at 32 bits and the shift leaves 24, so the noise cannot touch the opaque
  // alpha: i = 1 gives 0xFF9E3779.
  for (int i = 0; i < 64 * 64; ++i) px[i] = 0xFF000000u | (uint32_t(i) * 2654435761u >> 8);
  EXPECT_LT(fw::WebP::Encode(*noisy, 10).size(), fw::WebP::Encode(*noisy, 95).size());
}

TEST(WebPEncode, AnAnimationKeepsItsFramesAndDelays) {
  std::vector<std::shared_ptr<fw::Picture>> frames { filled(16, 16, 0xFFFF0000u), filled(16, 16, 0xFF00FF00u),
                                                     filled(16, 16, 0xFF0000FFu) };
  const std::string bytes = fw::WebP::EncodeAnimated(frames, { 100, 50 }, 90, 0);
  auto anim = fw::WebP::DecodeAnimated(bytes, 10);
  ASSERT_EQ(anim.frames.size(), 3u);
  // End times are running sums of the delays: 100, 100 + 50, 150 + 100.
  EXPECT_EQ(anim.endTimes, (std::vector<int64_t> { 100, 150, 250 }));  // the last delay defaults to 100
  for (size_t i = 0; i < 3; ++i) {
    const uint32_t got = anim.frames[i]->Pixels()[0], want = frames[i]->Pixels()[0];
    for (int shift : { 0, 8, 16 }) EXPECT_NEAR(int(got >> shift & 255), int(want >> shift & 255), 12) << i;
  }
  EXPECT_THROW(fw::WebP::EncodeAnimated({}, {}, 90), fw::InvalidArgumentException);
  // A frame of another size is refused; the short delay list above was accepted.
  frames.push_back(filled(8, 8, 0xFF000000u));
  EXPECT_THROW(fw::WebP::EncodeAnimated(frames, {}, 90), fw::InvalidArgumentException);
}
