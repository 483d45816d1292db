// The video bridge as the program loads it: videos made here by GStreamer open, stream,
// loop by seeking, extract frames and give their sound track; without a usable bridge
// every call answers its neutral value.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "graphics/libmf.h"
#include "platform/base/Exceptions.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"

namespace {

using namespace kc_test;

struct LibMF : testing::Test {
  void TearDown() override {
    libmf::SetFolderForTests("");
    libmf::ResetForTests();
  }
};

// Streams until the end: the frames' time stamps.
std::vector<int64_t> StreamAll(void* h, std::vector<uint8_t>& buf) {
  std::vector<int64_t> stamps;
  for (int spins = 0; spins < 2000000;) {
    int64_t ts = -1;
    const int64_t st = libmf::MFStreamNextFrame(h, buf.data(), int64_t(buf.size()), ts);
    if (st == 0) stamps.push_back(ts);
    else if (st == 2) ++spins;
    else break;
  }
  return stamps;
}

TEST_F(LibMF, VideosOpenStreamLoopAndExtract) {
  const auto dir = FreshFolder("libmf-videos");
  struct Case {
    const char* name;
    VideoKind kind;
    bool hasSound;
  } cases[] = {{"clip #1.webm", VideoKind::WebM, true}, {"clip.mp4", VideoKind::MP4, true},
               {"silent.mp4", VideoKind::MP4Silent, false}};
  ASSERT_TRUE(libmf::IsAvailable());
  EXPECT_TRUE(libmf::MFHasTimedExtract());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / c.name;
    ASSERT_TRUE(MakeTestVideo(path, c.kind));
    int64_t w = 0, h = 0;
    double duration = 0, fps = 0;
    void* v = libmf::MFOpen(path.string(), w, h, duration, fps);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_NEAR(fps, 25, 0.01);
    EXPECT_NEAR(duration, 1.0, 0.1);
    EXPECT_NEAR(double(libmf::MFGetDuration(v)), 1000, 100);

    std::vector<uint8_t> buf(size_t(w * h * 4));
    const auto stamps = StreamAll(v, buf);
    ASSERT_EQ(stamps.size(), 25u);
    EXPECT_EQ(stamps.front(), 0);
    EXPECT_EQ(stamps[1], 40);
    EXPECT_EQ(stamps.back(), 960);
    // A buffer smaller than a frame is refused, never written past.
    int64_t ts = -1;
    EXPECT_LT(libmf::MFStreamNextFrame(v, buf.data(), int64_t(buf.size()) - 1, ts), 0);
    // Looping: after the end a seek to 0 streams from the start again.
    libmf::MFStreamSeek(v, 0);
    const auto again = StreamAll(v, buf);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), 0);
    EXPECT_EQ(again.size(), 25u);
    // Seeking to frame 10 of 25 fps.
    libmf::MFStreamSeek(v, 400);
    int64_t st = 2;
    for (int spins = 0; st == 2 && spins < 2000000; ++spins) st = libmf::MFStreamNextFrame(v, buf.data(), int64_t(buf.size()), ts);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(ts, 400);

    // Five frames over the whole video, at its size, each readable until close.
    EXPECT_EQ(libmf::MFExtractFrames(v, 5, 0, 0), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NE(libmf::MFGetFramePixels(v, i), nullptr);
    EXPECT_EQ(libmf::MFGetFramePixels(v, 5), nullptr);
    EXPECT_EQ(libmf::MFExtractFramesRange(v, 100, 200, 0, 400), 5);  // 400..600 ms at 25 fps
    // Timed: 10 fps over one second, longest side 32 -> 32 x 24, 100 ms each.
    EXPECT_EQ(libmf::MFExtractFramesTimed(v, 0, 0, 10, 100, 32), 10);
    EXPECT_EQ(libmf::MFGetOutWidth(v), 32);
    EXPECT_EQ(libmf::MFGetOutHeight(v), 24);
    EXPECT_EQ(libmf::MFGetFrameDelay(v, 0), 100);
    EXPECT_EQ(libmf::MFExtractFramesTimed(v, 0, 0, 10, 100, 200), 10);  // fits: no scaling
    EXPECT_EQ(libmf::MFGetOutWidth(v), 64);
    libmf::MFClose(v);

    const auto track = dir / (std::string(c.name) + ".m4a");
    const int64_t code = libmf::MFExtractAudio(path.string(), track.string());
    if (c.hasSound) {
      EXPECT_EQ(code, 0);
      EXPECT_GT(std::filesystem::file_size(track), 1000u);
    } else {
      EXPECT_NE(code, 0);
    }
  }
  int64_t w = 7, h = 7;
  double d = 7, f = 7;
  EXPECT_EQ(libmf::MFOpen((dir / "none.webm").string(), w, h, d, f), nullptr);
  EXPECT_EQ(w, 7);
  EXPECT_NE(libmf::MFGetLastError(), 0);
}

TEST_F(LibMF, WithoutAUsableBridgeEveryCallIsNeutral) {
  const auto empty = FreshFolder("libmf-none");
  const auto garbage = FreshFolder("libmf-garbage");
  std::ofstream(garbage / "Reelhost.so") << "not a library";
  struct Case {
    std::filesystem::path folder;
    const char* line;
  } cases[] = {{empty, "[mf] Linux: Reelhost.so not present next to binary, video import disabled"},
               {garbage, "[mf] Linux dlopen FAILED: "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ClearCrashRing();
    libmf::SetFolderForTests(c.folder.string());
    libmf::ResetForTests();
    EXPECT_FALSE(libmf::IsAvailable());
    EXPECT_EQ(CountLogLines(c.line), 1);
    int64_t w = 7, h = 7;
    double d = 7, f = 7;
    EXPECT_EQ(libmf::MFOpen("/nowhere.webm", w, h, d, f), nullptr);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(libmf::MFGetFrameDelay(nullptr, 0), 100);
    int64_t ts = 5;
    EXPECT_EQ(libmf::MFStreamNextFrame(nullptr, nullptr, 0, ts), -1);
    EXPECT_EQ(libmf::MFStreamSeek(nullptr, 0), -1);
    EXPECT_EQ(libmf::MFExtractAudio("a", "b"), -1);
    EXPECT_EQ(libmf::MFExtractFrames(nullptr, 1, 0, 0), 0);
    EXPECT_EQ(libmf::MFGetFramePixels(nullptr, 0), nullptr);
    EXPECT_EQ(libmf::MFGetLastError(), 0);
    libmf::MFClose(nullptr);
    EXPECT_FALSE(libmf::MFHasTimedExtract());
    EXPECT_EQ(CountLogLines("[mf] timed extraction not in this bridge, using the old exports"), 1);
    // Tried once: a bridge put there later is not loaded during the run.
    std::filesystem::copy_file(std::filesystem::path(std::filesystem::read_symlink("/proc/self/exe")).parent_path() /
                                   "Reelhost.so",
                               c.folder / "Reelhost.so", std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(libmf::IsAvailable());
  }
}

}  // namespace
