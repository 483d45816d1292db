/*
 * Builds small WebP payloads in memory with libwebp and sends them through PropM::DecodePropData
 * and WebPCodec, checking size, colour, timing and refusal. DecodePropData returns one picture and
 * leaves an animation's frames and delays in PropM::tmpAnimFrames and PropM::tmpAnimDelays. That
 * state is shared, so it must be read before the next decode replaces it. Outcomes are also
 * checked through the log lines the decoder leaves.
 */
#include <gtest/gtest.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include "graphics/WebPCodec.h"
#include "platform/draw/WebP.h"
#include "tests/props/PropTestSupport.h"

namespace {
struct WebPProps : proptest::PropFixture {};

// Takes 0xAARRGGBB words but writes bytes in R, G, B, A order, as the WebP calls want them:
// 0xFF204080 becomes 20 40 80 FF.
std::vector<uint8_t> solid(int w, int h, uint32_t argb) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
  return rgba;
}

// A lossless animation of the given frames (RGBA words) and durations.
std::string animation(int w, int h, const std::vector<uint32_t>& colours, const std::vector<int>& durations) {
  WebPAnimEncoderOptions options;
  // The default options set a loop count of 0, which in WebP means endless; the test reads that
  // value back.
  WebPAnimEncoderOptionsInit(&options);
  WebPAnimEncoder* enc = WebPAnimEncoderNew(w, h, &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int t = 0;
  for (size_t i = 0; i < colours.size(); ++i) {
    WebPPicture pic;
    WebPPictureInit(&pic);
    // Has to be set before the import, so that the pixels are kept as ARGB, the form lossless
    // coding needs.
    pic.use_argb = 1;
    pic.width = w, pic.height = h;
    auto rgba = solid(w, h, colours[i]);
    WebPPictureImportRGBA(&pic, rgba.data(), w * 4);
    // The encoder takes start times, not durations: 40, 5 and 250 ms put the frames at 0, 40 and
    // 45.
    WebPAnimEncoderAdd(enc, &pic, t, &config);
    WebPPictureFree(&pic);
    t += durations[i];
  }
  // The closing call without a picture gives the end time, here 295, from which the last frame
  // gets its 250 ms.
  WebPAnimEncoderAdd(enc, nullptr, t, nullptr);
  WebPData out;
  WebPDataInit(&out);
  WebPAnimEncoderAssemble(enc, &out);
  // Copied out before WebPDataClear frees the encoder's buffer.
  std::string bytes(reinterpret_cast<const char*>(out.bytes), out.size);
  WebPDataClear(&out);
  WebPAnimEncoderDelete(enc);
  return bytes;
}

std::string still(int w, int h, uint32_t argb) {
  auto rgba = solid(w, h, argb);
  uint8_t* out = nullptr;
  size_t n = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
  std::string bytes(reinterpret_cast<const char*>(out), n);
  // The encoder allocated this buffer, so it must go back through WebPFree once copied.
  WebPFree(out);
  return bytes;
}
}  // namespace

TEST_F(WebPProps, StillAndAnimatedPayloads) {
  std::string s = still(30, 20, 0xFF204080u);
  auto p = PropM::DecodePropData(int64_t(s.size()), 0x0800, s, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width, 30);
  EXPECT_EQ(proptest::At(*p, 3, 3), 0xFF204080u);
  EXPECT_TRUE(PropM::tmpAnimFrames.empty());
  EXPECT_EQ(logged("[webp] advanced prop decoded 30x20"), 1);

  std::string a = animation(16, 12, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, {40, 5, 250});
  EXPECT_TRUE(WebPCodec::IsAnimated(a));
  auto first = PropM::DecodePropData(int64_t(a.size()), 0x0C04, a, false);
  ASSERT_EQ(PropM::tmpAnimFrames.size(), 3u);
  EXPECT_EQ(first, PropM::tmpAnimFrames[0]);
  // The 5 ms delay comes back as 100, while 40 and 250 are kept.
  EXPECT_EQ(PropM::tmpAnimDelays, (std::vector<int64_t>{40, 100, 250}));
  // Ghost frames at 0.75.
  EXPECT_EQ(proptest::At(*PropM::tmpAnimFrames[1], 5, 5), 0xC000FF00u);
  EXPECT_EQ(logged("[webp] advanced prop animated 16x12 frames=3 ghost=True"), 1);
  // Starts at −1 so that the 0 expected below has to come from the decoder.
  int64_t loops = -1;
  std::vector<int64_t> delays;
  auto frames = WebPCodec::DecodeAnimated(a, delays, loops);
  ASSERT_EQ(frames.size(), 3u);
  // Decoding through WebPCodec directly leaves the alpha at 0xFF; the ghost effect belongs to
  // DecodePropData.
  EXPECT_EQ(proptest::At(*frames[2], 0, 0), 0xFF0000FFu);
  EXPECT_EQ(loops, 0);
  // The next decode empties the animation.
  PropM::DecodePropData(int64_t(s.size()), 0x0800, s, false);
  EXPECT_TRUE(PropM::tmpAnimFrames.empty());
}

TEST_F(WebPProps, FrameBudgetAndOversizedHeaders) {
  EXPECT_EQ(WebPCodec::FrameLimit(100, 100), 180);
  // Scaling these 12 frames by area would allow 1200 at 100 × 100 and less than one at 4000 ×
  // 4000, so 180 and 2 are the ends of the range.
  EXPECT_EQ(WebPCodec::FrameLimit(1000, 1000), 12);
  EXPECT_EQ(WebPCodec::FrameLimit(4000, 4000), 2);
  // A lossless header claiming 16000 × 16000: refused from the header, no decoding.
  std::string s = still(2, 2, 0xFF000000u);
  ASSERT_EQ(s.substr(12, 4), "VP8L");
  // A VP8L header stores width − 1 and height − 1 in 14 bits each, little-endian, right after the
  // signature byte at offset 20. 15999 twice gives 0x0F9FFE7F, written from offset 21 as 7F FE 9F
  // 0F.
  uint32_t bits = (16000 - 1) | (16000 - 1) << 14;
  for (int i = 0; i < 4; ++i) s[size_t(21 + i)] = char(bits >> (8 * i) & 255);
  fw::WebP::Features f;
  // The altered header must still parse, so that the refusal below is about the size and not about
  // a broken file.
  ASSERT_TRUE(fw::WebP::Probe(s, f));
  EXPECT_EQ(f.width, 16000);
  auto p = PropM::DecodePropData(int64_t(s.size()), 0x0800, s, false);
  EXPECT_TRUE(proptest::IsFailedProp(p.get()));
  EXPECT_EQ(logged("[webp] advanced prop decode failed (size=" + std::to_string(s.size()) + ")"), 1);
}
