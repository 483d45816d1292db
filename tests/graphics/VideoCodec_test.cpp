// Videos as picture frames for imports, through the video bridge on
// files made at test time: the memory budget, the longest side, frame times, a simulated
// and a real out-of-memory that cancel cleanly, and a video wider than 1920 refused.
#include <gtest/gtest.h>


#include "graphics/MyPicture.h"
#include "graphics/VideoCodec.h"
#include "platform/draw/Picture.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"

namespace {

using namespace kc_test;

TEST(VideoCodecRules, BudgetsSizesAndFrameTimes) {
  struct Budget {
    int64_t requested, w, h, allowed;
  } budgets[] = {{500, 1280, 720, 56}, {10, 1280, 720, 10}, {1, 64, 48, 2}, {500, 0, 0, 500}};
  for (const auto& b : budgets) EXPECT_EQ(VideoCodec::BudgetFor(b.requested, b.w, b.h), b.allowed) << b.w;
  struct Fit {
    int64_t w, h, longest, fw, fh;
  } fits[] = {{1280, 720, 220, 220, 124}, {720, 1280, 220, 124, 220}, {64, 48, 200, 64, 48}, {64, 48, 0, 64, 48},
              {1000, 1, 10, 10, 1}};
  for (const auto& f : fits) {
    int64_t w = f.w, h = f.h;
    VideoCodec::FitLongest(w, h, f.longest);
    EXPECT_EQ(w, f.fw);
    EXPECT_EQ(h, f.fh);
  }
  struct Time {
    double fps, duration;
    int64_t start, span, budget, ms, step;
  } times[] = {{25, 10, 0, 0, 50, 200, 5}, {60, 1, 0, 0, 100, 20, 1}, {25, 10, 0, 2000, 10, 200, 5},
               {25, 10, 20000, 0, 10, 80, 2}};  // a start past the end: one second from the end
  for (const auto& t : times) {
    int64_t step = 0;
    EXPECT_EQ(VideoCodec::FrameTimeMs(t.fps, t.duration, t.start, t.span, t.budget, step), t.ms) << t.fps;
    EXPECT_EQ(step, t.step);
  }
  EXPECT_FALSE(VideoCodec::IsVideoFile(fw::FolderItem("/nowhere/a.mp4")));
}

TEST(VideoCodecFiles, VideosAndGifsBecomeFrames) {
  const auto dir = FreshFolder("videocodec");
  ASSERT_TRUE(MakeTestVideo(dir / "clip.webm", VideoKind::WebM));
  const fw::FolderItem clip((dir / "clip.webm").string());
  EXPECT_TRUE(VideoCodec::IsVideoFile(clip));
  int64_t w = -1, h = -1;
  EXPECT_TRUE(VideoCodec::PeekInfo(clip, w, h));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);

  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  ASSERT_TRUE(VideoCodec::ExtractFrames(clip, frames, delays, 5, 0, 0, 0, 32));
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0]->Width, 32);
  EXPECT_EQ(frames[0]->Height, 24);
  // Five frames over the video's 1.02 s: the bridge's delays stand.
  for (int64_t d : delays) EXPECT_NEAR(double(d), 204, 3);

  // Half-way through, memory runs out: nothing is kept and the import knows why.
  VideoCodec::simulateOOMOnNext = true;
  EXPECT_FALSE(VideoCodec::ExtractFrames(clip, frames, delays, 10, 0, 0, 0, 0));
  EXPECT_TRUE(VideoCodec::lastExtractOutOfMemory);
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(delays.empty());
  EXPECT_FALSE(VideoCodec::simulateOOMOnNext);
  // Memory really running out for the first frame's picture (its pixels, once the bridge's
  // bytes of the same size are copied) ends the import the same way, not with that frame
  // skipped and the others kept.
  {
    FailingAllocations failing(FailingAllocations::Exactly {}, 64 * 48 * 4, 1);
    EXPECT_FALSE(VideoCodec::ExtractFrames(clip, frames, delays, 10, 0, 0, 0, 0));
    EXPECT_TRUE(FailingAllocations::Failed());
  }
  EXPECT_TRUE(VideoCodec::lastExtractOutOfMemory);
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(delays.empty());
  EXPECT_EQ(CountLogLines("[video] out of memory at frame 1 of 10 (64x48) from clip.webm, import cancelled"), 1);

  ASSERT_TRUE(MakeTestVideo(dir / "wide.mp4", VideoKind::MP4Silent, 1921, 16, 25, 2, "smpte"));
  EXPECT_FALSE(VideoCodec::ExtractFrames(fw::FolderItem((dir / "wide.mp4").string()), frames, delays, 5, 0, 0, 0, 0));
  EXPECT_FALSE(VideoCodec::lastExtractOutOfMemory);

}

}  // namespace
