// The animation editor's video source: its limits and sliders, the two step layouts, a
// clip made here by GStreamer opened, shown, previewed and extracted through the bridge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/FolderItem.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"
#include "tests/windows/animedit/AnimRecordingView.h"

namespace {
using namespace animtest;
namespace fs = std::filesystem;

TEST(AnimVideo, SizeAndLengthLimits) {
  // 524288000 is 500 * 1024 * 1024. The limit itself passes and one byte more is refused, though
  // the rounded message still reads 500 MB.
  EXPECT_EQ(AnimFramesState::VideoSizeRefusal(524288000), "");
  EXPECT_EQ(AnimFramesState::VideoSizeRefusal(524288001),
            "Video too large (500 MB).\nMaximum supported size is 500 MB.\n\nPlease trim or re-encode the video first.");
  // 900000 ms are 15 minutes, again accepted at exactly the limit.
  EXPECT_EQ(AnimFramesState::VideoLengthRefusal(900000), "");
  EXPECT_EQ(AnimFramesState::VideoLengthRefusal(900001),
            "Video too long (15.0 min).\nMaximum supported length is 15 min.\n\nPlease trim the video first.");
  // A duration of 0 ms falls back to the one given in seconds, 12.5 * 1000; otherwise the
  // milliseconds win.
  EXPECT_EQ(AnimFramesState::VideoDurationMs(0, 12.5), 12500);
  EXPECT_EQ(AnimFramesState::VideoDurationMs(4321, 12.5), 4321);
  struct Case {
    int64_t ms, lengthMax, lengthValue, startMax;
  } cases[] = {{12500, 12, 10, 25}, {2000, 3, 3, 0}, {14 * 60000, 15, 10, 8300}};
  // The start slider counts tenths of a second and ends where the chosen length still fits: (12500
  // - 10000) / 100 = 25, and for 14 minutes (840000 - 10000) / 100 = 8300. A 2 s clip still gets a
  // length of 3, which leaves no room to move the start.
  for (const auto& c : cases) {
    const auto s = AnimFramesState::VideoSlidersFor(c.ms);
    EXPECT_EQ(s.lengthMax, c.lengthMax) << c.ms;
    EXPECT_EQ(s.lengthValue, c.lengthValue) << c.ms;
    EXPECT_EQ(s.startMax, c.startMax) << c.ms;
  }

  // Through LoadVideo: sparse files of the two sizes; the accepted one is no video.
  const fs::path dir = kc_test::FreshFolder("anim-video-sizes");
  // The size is checked before the file is opened, so the two messages show which step refused it.
  // At exactly the limit the load goes on and fails at opening, as the file holds only zeros.
  for (auto [bytes, message] : {std::pair<int64_t, std::string>{524288001, "Video too large (500 MB)."},
                                {524288000, "Failed to open video: big.mp4"}}) {
    const fs::path file = dir / "big.mp4";
    { std::ofstream(file, std::ios::binary); }
    fs::resize_file(file, uintmax_t(bytes));
    Editor e;
    EXPECT_FALSE(e.LoadVideo(fw::FolderItem(file.string())));
    ASSERT_EQ(e.rec.messages.size(), 1u);
    // rfind with position 0 tests for a prefix, as the size message goes on with more lines.
    EXPECT_EQ(e.rec.messages[0].rfind(message, 0), 0u) << e.rec.messages[0];
    EXPECT_TRUE(e.videoFilePath.empty());
    EXPECT_FALSE(e.videoMode);
  }
  Editor missing;
  // A file that doesn't exist is turned down silently, unlike one that can't be opened.
  EXPECT_FALSE(missing.LoadVideo(fw::FolderItem((dir / "none.mp4").string())));
  EXPECT_TRUE(missing.rec.messages.empty());
  EXPECT_FALSE(missing.LoadVideo(fw::FolderItem()));
}

TEST(AnimVideo, SegmentTextsAndTheTwoLayouts) {
  Editor e;
  e.videoDurationMs = 20000;
  e.videoWindowMs = 10000;
  // The slider holds tenths of a second: 45 is a start at 4.5 s, and the 10 s window ends at 14.5
  // s.
  e.ctl.sldVideoWindow = 45;
  e.updateVideoInfo();
  EXPECT_EQ(e.rec.Text("lblVideoSegVal"), "4.5s");
  EXPECT_EQ(e.rec.Text("lblInfo"), "4.5s - 14.5s  (10.0s)");
  e.videoDurationMs = 2000;
  // The window is longer than the clip, so the shown end stops at the clip's 2.0 s.
  e.videoWindowMs = 3000;
  e.ctl.sldVideoWindow = 0;
  e.updateVideoInfo();
  EXPECT_EQ(e.rec.Text("lblInfo"), "0.0s - 2.0s  (2.0s)");
  e.videoDurationMs = 60000;
  // The target length is in whole seconds: 60 s squeezed into 5 s gives the 12.0x.
  e.ctl.sldVideoDur = 5;
  e.ctl.chkFitToDuration = true;
  e.updateVideoInfo();
  EXPECT_EQ(e.rec.Text("lblVideoSegVal"), "full");
  EXPECT_EQ(e.rec.Text("lblInfo"), "Fit: full video (60.0s) \u2192 5s  (12.0x faster)");

  e.setVideoMode(true);
  EXPECT_EQ(e.rec.title, "Step 1: Select Video Segment");
  EXPECT_EQ(e.rec.height, 520);
  EXPECT_FALSE(e.rec.Enabled("sldVideoWindow")) << "fitting: no start";
  EXPECT_TRUE(e.rec.Visible("btnExtract"));
  EXPECT_FALSE(e.rec.Visible("btnOK"));
  EXPECT_FALSE(e.rec.Visible("sldPanX")) << "zoom 0: no pan";
  EXPECT_FALSE(e.rec.Visible("lstOverlays"));
  // Recorded as left, top, width.
  EXPECT_EQ(e.rec.places["lblInfo"], (std::vector<int64_t>{10, 231, 440}));
  e.ctl.sldZoom = 10;
  e.setVideoMode(true);
  EXPECT_TRUE(e.rec.Visible("sldPanX"));
  // With no video path this is the plain editor: no step label, and a default name for the prop.
  e.setVideoMode(false);
  EXPECT_EQ(e.rec.title, "Animated Prop Editor");
  EXPECT_EQ(e.rec.height, 612);
  EXPECT_EQ(e.ctl.txtPropName, "Keldarchat Animated Prop");
  EXPECT_FALSE(e.rec.Visible("lblStep"));
  EXPECT_TRUE(e.rec.Visible("btnOK"));
  EXPECT_FALSE(e.rec.Visible("sldPanX"));
  EXPECT_TRUE(e.rec.Visible("lstOverlays"));
  EXPECT_EQ(e.rec.places["btnPlayPause"], (std::vector<int64_t>{10, 235, AnimFramesView::kKeep}));
  e.ctl.txtPropName = "Mine";
  // A video path turns the same layout into step 2. The name already entered is kept, and the play
  // button moves from 10 to 98.
  e.videoFilePath = "/some/clip.webm";
  e.setVideoMode(false);
  EXPECT_EQ(e.ctl.txtPropName, "Mine");
  EXPECT_EQ(e.rec.title, "Step 2: Edit Animation");
  EXPECT_EQ(e.rec.Text("lblStep"), "Step 2 of 2");
  EXPECT_EQ(e.rec.places["btnPlayPause"], (std::vector<int64_t>{98, 235, AnimFramesView::kKeep}));
}

TEST(AnimVideo, AClipOpensShowsPreviewsAndExtracts) {
  const fs::path clip = kc_test::FreshFolder("anim-video-clip") / "clip.webm";
  // 50 frames at 25 a second make the 2 s that the checks below expect.
  ASSERT_TRUE(kc_test::MakeTestVideo(clip, kc_test::VideoKind::WebM, 160, 90, 25, 50));
  Editor e;
  // Frames and an edit index from earlier work show what loading a video resets and what it leaves
  // alone.
  e.LoadFrames(Solids({1, 2}), {100, 100}, true, 100);
  e.editPindex = 3;
  ASSERT_TRUE(e.LoadVideo(fw::FolderItem(clip.string())));
  EXPECT_TRUE(e.videoMode);
  EXPECT_EQ(e.editPindex, -1);
  EXPECT_EQ(e.videoWidth, 160);
  EXPECT_NEAR(double(e.videoDurationMs), 2000, 100);
  EXPECT_EQ(e.ctl.sldVideoDur, 3);
  EXPECT_EQ(e.videoWindowMs, 3000);
  EXPECT_EQ(e.rec.Text("lblInfo"), "Video: 2.0s total");
  EXPECT_EQ(e.allFrames.size(), 2u) << "the frame set waits for the extraction";
  // The still: the 160 × 90 picture fitted to 220 wide between silver bars.
  ASSERT_TRUE(e.displaypic);
  // 160 × 90 scaled to 220 wide is about 124 high, which leaves bars of some 48 rows: row 20 lies
  // in the upper one, row 110 in the picture.
  EXPECT_EQ(At(e.displaypic, 110, 20), 0xFFC0C0C0u);
  EXPECT_NE(At(e.displaypic, 110, 110), 0xFFC0C0C0u);

  e.doPreviewSegment();
  ASSERT_FALSE(e.allFrames.empty());
  EXPECT_LE(e.allFrames.size(), 30u);
  EXPECT_EQ(e.allFrames[0]->Width, 220);
  EXPECT_TRUE(e.playing);
  EXPECT_TRUE(e.rec.timerRunning);
  EXPECT_EQ(e.rec.Text("lblInfo"),
            "Preview: 0.0s - 3.0s  (" + std::to_string(e.allFrames.size()) + " frames)");
  EXPECT_TRUE(e.videoMode) << "the preview stays in the video step";

  e.ctl.chkFitToDuration = true;
  e.doExtractFrames();
  EXPECT_FALSE(e.videoMode);
  EXPECT_FALSE(e.playing);
  EXPECT_EQ(e.rec.title, "Step 2: Edit Animation");
  ASSERT_GE(e.allFrames.size(), 2u);
  EXPECT_EQ(e.allFrames[0]->Width, 220);
  EXPECT_EQ(e.allFrames[0]->Height, 220);
  // The sum must be exact whatever number of frames was extracted, so rounding of single delays
  // may not add up to a drift.
  EXPECT_EQ(AnimFramesState::SumIntArray(e.allDelays), 3000) << "fitted into the 3 s target";
  // trimEnd is the index of the last frame kept, not a count.
  EXPECT_EQ(e.trimEnd, int64_t(e.allFrames.size()) - 1);
  // Searched in the history because the message has been replaced by the time the extraction
  // returns.
  EXPECT_NE(e.rec.infoHistory.end(),
            std::find(e.rec.infoHistory.begin(), e.rec.infoHistory.end(),
                      "Compressing 2.0s into 3s \u2014 please wait on this screen, this can take from a few "
                      "seconds up to a couple of minutes depending on the video length and content..."));

  // Without the file the extraction says so and changes nothing.
  Editor gone;
  // Set directly, since LoadVideo turns down a missing file.
  gone.videoFilePath = (clip.parent_path() / "gone.webm").string();
  gone.doExtractFrames();
  EXPECT_EQ(gone.rec.messages, std::vector<std::string>{"Video file not found"});
}

}  // namespace
