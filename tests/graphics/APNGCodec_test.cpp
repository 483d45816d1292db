// Animated PNGs made at test time from stored-deflate PNG data, decoded by the platform.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "graphics/APNGCodec.h"
#include "graphics/MyPicture.h"
#include "graphics/PngBuild.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "tests/graphics/ApngFixture.h"
#include "tests/graphics/GifFixture.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace apngtest;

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
  std::vector<std::string> lines;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLogCat = [&](int64_t, const std::string& text, fw::Color) {
    if (text.rfind("[apng] decoded", 0) == 0) lines.push_back(text);
  };
  auto frames = APNGCodec::DecodeAPNG(Apng(1000, 1000, many), delays, loops);
  Globals::DebugConsoleLogCat = nullptr;
  Globals::MainDebugEnabled = nullptr;
  EXPECT_EQ(frames.size(), 12u);
  EXPECT_EQ(delays.size(), 12u);
  // The file is whole: only the count it announced tells of the frames left out.
  EXPECT_EQ(lines, std::vector<std::string> {"[apng] decoded 12 frames (acTL said 20)"});
}

}  // namespace
