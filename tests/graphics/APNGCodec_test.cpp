// Animated PNGs made at test time from stored-deflate PNG data, decoded by the platform.
#include <gtest/gtest.h>

#include "graphics/APNGCodec.h"
#include "graphics/MyPicture.h"
#include "graphics/PngBuild.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "tests/graphics/GifFixture.h"
#include "tests/support/TestEnv.h"

namespace {

uint32_t BE(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// The IDAT data of a still PNG of w × h pixels of one RGBA colour.
std::string FrameData(int w, int h, uint32_t rgba) {
  std::string px;
  for (int i = 0; i < w * h; ++i)
    for (int s : {24, 16, 8, 0}) px += char((rgba >> s) & 255);
  std::string png = PngBuild::BuildPNG(px, w, h);
  size_t pos = 8;
  while (pos + 8 <= png.size()) {
    uint32_t len = BE(png, pos);
    if (png.compare(pos + 4, 4, "IDAT") == 0) return png.substr(pos + 8, len);
    pos += 12 + len;
  }
  return {};
}

std::string U32(uint32_t v) {
  std::string o;
  PngBuild::WriteUInt32BE(o, v);
  return o;
}
std::string U16(uint16_t v) { return std::string{char(v >> 8), char(v & 255)}; }

struct Frame {
  int w, h, x, y;
  uint32_t rgba;
  uint16_t num = 10, den = 100;
  uint8_t dispose = 0, blend = 0;
};

// Canvas w × h; the first frame is the default image (fcTL before IDAT) unless idatFirst.
std::string Apng(int cw, int ch, const std::vector<Frame>& frames, uint32_t plays = 0, bool idatFirst = false) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  PngBuild::WriteChunk(out, "IHDR", U32(uint32_t(cw)) + U32(uint32_t(ch)) + std::string("\x08\x06\x00\x00\x00", 5));
  PngBuild::WriteChunk(out, "acTL", U32(uint32_t(frames.size())) + U32(plays));
  if (idatFirst) PngBuild::WriteChunk(out, "IDAT", FrameData(cw, ch, 0x000000FFu));
  uint32_t seq = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    PngBuild::WriteChunk(out, "fcTL",
                         U32(seq++) + U32(uint32_t(f.w)) + U32(uint32_t(f.h)) + U32(uint32_t(f.x)) + U32(uint32_t(f.y)) +
                             U16(f.num) + U16(f.den) + char(f.dispose) + char(f.blend));
    std::string data = FrameData(f.w, f.h, f.rgba);
    if (i == 0 && !idatFirst) {
      // The default image over two IDAT chunks.
      PngBuild::WriteChunk(out, "IDAT", data.substr(0, data.size() / 2));
      PngBuild::WriteChunk(out, "IDAT", data.substr(data.size() / 2));
    } else {
      PngBuild::WriteChunk(out, "fdAT", U32(seq++) + data);
    }
  }
  PngBuild::WriteChunk(out, "IEND", "");
  return out;
}

uint32_t Px(const std::shared_ptr<MyPicture>& p, int x, int y) { return p->mNativePic->Pixels()[y * p->Width + x]; }

TEST(APNGCodec, DelaysFollowTheFractionAndShortOnesBecome100) {
  struct Case {
    uint16_t num, den;
    int64_t ms;
  } cases[] = {{5, 0, 50}, {1, 100, 10}, {0, 100, 100}, {1, 1000, 100}, {1, 3, 333}, {40000, 1000, 40000}};
  for (const Case& c : cases) EXPECT_EQ(APNGCodec::DelayMs(c.num, c.den), c.ms) << c.num << "/" << c.den;
}

TEST(APNGCodec, DetectionWantsAnAnimationControlBeforeTheImageData) {
  std::string a = Apng(2, 2, {{2, 2, 0, 0, 0xFF0000FFu}});
  EXPECT_TRUE(APNGCodec::IsAPNGData(a));
  std::string lower = a;
  lower.replace(1, 3, "png");
  EXPECT_TRUE(APNGCodec::IsAPNGData(lower));
  std::string still = PngBuild::BuildPNG(std::string(16, '\xFF'), 2, 2);
  EXPECT_FALSE(APNGCodec::IsAPNGData(still));
  std::vector<int64_t> delays{1};
  int64_t loops = 9;
  EXPECT_TRUE(APNGCodec::DecodeAPNG(still, delays, loops).empty());
  EXPECT_TRUE(delays.empty());
  EXPECT_EQ(loops, 0);
  // A chunk length near 2^31 ends the walk instead of wrapping it.
  std::string huge = std::string("\x89PNG\r\n\x1a\n", 8) + U32(0x7FFFFFF0u) + "tEXt" + std::string(8, 0);
  EXPECT_FALSE(APNGCodec::IsAPNGData(huge));
  auto dir = kc_test::FreshFolder("apng");
  EXPECT_FALSE(APNGCodec::IsAPNGFile(fw::FolderItem(giftest::Write(dir / "short.png", a.substr(0, 15)))));
  EXPECT_FALSE(APNGCodec::IsAPNGFile(fw::FolderItem(dir.string())));
  EXPECT_FALSE(APNGCodec::IsAPNGFile(fw::FolderItem((dir / "missing.png").string())));
  auto file = fw::FolderItem(giftest::Write(dir / "a.png", a));
  EXPECT_TRUE(APNGCodec::IsAPNGFile(file));
  EXPECT_EQ(APNGCodec::DecodeAPNGFile(file, delays, loops).size(), 1u);
}

TEST(APNGCodec, FramesAreComposedAsTheirBlendAndDisposeSay) {
  std::vector<int64_t> delays;
  int64_t loops = 0;
  // Red canvas, then a half-clear blue pixel at (1,1): blend 0 keeps its own alpha, blend 1
  // shows the red through it.
  for (uint8_t blend : {0, 1}) {
    auto frames = APNGCodec::DecodeAPNG(
        Apng(2, 2, {{2, 2, 0, 0, 0xFF0000FFu, 5, 0}, {1, 1, 1, 1, 0x0000FF80u, 1, 3, 0, blend}}, 3), delays, loops);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(delays, (std::vector<int64_t>{50, 333}));
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(Px(frames[1], 0, 0), 0xFFFF0000u);
    uint32_t p = Px(frames[1], 1, 1);
    if (blend == 0) {
      EXPECT_NEAR(int(p >> 24), 0x80, 2);
      EXPECT_LT(int(p >> 16 & 255), 8);
    } else {
      EXPECT_EQ(p >> 24, 0xFFu);
      EXPECT_GT(int(p >> 16 & 255), 100);
    }
  }
  // Dispose "previous" on the first frame, "background" on the second: each later frame
  // starts from a clear canvas.
  auto frames = APNGCodec::DecodeAPNG(Apng(2, 2,
                                           {{2, 2, 0, 0, 0xFF0000FFu, 10, 100, 2},
                                            {1, 1, 0, 0, 0x00FF00FFu, 10, 100, 1},
                                            {1, 1, 1, 0, 0x0000FFFFu}}),
                                      delays, loops);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(Px(frames[1], 0, 0), 0xFF00FF00u);
  EXPECT_EQ(Px(frames[1], 1, 1) >> 24, 0u);
  EXPECT_EQ(Px(frames[2], 0, 0) >> 24, 0u);
  EXPECT_EQ(Px(frames[2], 1, 0), 0xFF0000FFu);
}

TEST(APNGCodec, BadFramesAreLeftOutAndACutFileKeepsWhatCameBefore) {
  std::vector<int64_t> delays;
  int64_t loops = 0;
  // An IDAT (black) before the first fcTL is not a frame: the first is the red fdAT one.
  auto first = APNGCodec::DecodeAPNG(Apng(2, 2, {{2, 2, 0, 0, 0xFF0000FFu}}, 0, true), delays, loops);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(Px(first[0], 0, 0), 0xFFFF0000u);
  // A rectangle reaching outside the canvas is left out with its delay.
  auto frames = APNGCodec::DecodeAPNG(
      Apng(2, 2, {{2, 2, 0, 0, 0xFF0000FFu}, {2, 2, 1, 0, 0xFFu, 7, 0}, {1, 1, 0, 0, 0xFFu, 3, 0}}), delays, loops);
  EXPECT_EQ(frames.size(), 2u);
  EXPECT_EQ(delays, (std::vector<int64_t>{100, 30}));
  // A canvas beyond the decoders' limits gives nothing.
  EXPECT_TRUE(APNGCodec::DecodeAPNG(Apng(16384, 1, {{1, 1, 0, 0, 0xFFu}}), delays, loops).empty());
  // Cut inside the third frame's data: two frames.
  std::string whole = Apng(2, 2, {{2, 2, 0, 0, 0xFF0000FFu}, {2, 2, 0, 0, 0x00FF00FFu}, {2, 2, 0, 0, 0xFFu}});
  size_t last = whole.rfind("fdAT");
  frames = APNGCodec::DecodeAPNG(whole.substr(0, last + 10), delays, loops);
  EXPECT_EQ(frames.size(), 2u);
  EXPECT_EQ(delays.size(), 2u);
}

TEST(APNGCodec, NoMoreFramesAreKeptThanTheBudgetAllows) {
  // 1000 × 1000 keeps 12 frames.
  std::vector<Frame> many(20, Frame{1, 1, 0, 0, 0xFF0000FFu});
  std::vector<int64_t> delays;
  int64_t loops = 0;
  auto frames = APNGCodec::DecodeAPNG(Apng(1000, 1000, many), delays, loops);
  EXPECT_EQ(frames.size(), 12u);
  EXPECT_EQ(delays.size(), 12u);
}

}  // namespace
