// The running program's "~videotest" and "~videostop", typed into the chat field through
// the X server's test extension: a video file by its full path plays as the room's
// background, and "~videostop" takes it away again: the room shows what it showed before,
// its own background kept under the video and never loaded again.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
#include "tests/support/VideoFixture.h"

namespace {

using namespace kc_app_test;

class ProgramVideoTest : public LoggedOnProgram {
protected:
  ProgramVideoTest() : LoggedOnProgram("videotest") {}

  // The white pixels of the room, which shows the video's frames over the whole of it: the
  // ball of the test video (the lobby's stripes have none; the chat field and its caret lie
  // below).
  std::vector<size_t> WhitePixels() {
    std::vector<size_t> out;
    auto image = x.Grab(*window);
    if (!image) return out;
    for (int py = 90; py < std::min(image->height, 470); ++py)
      for (int px = 5; px < std::min(image->width, 635); ++px)
        if ((image->At(px, py) & 0xFFFFFF) == 0xFFFFFF) out.push_back(size_t(py) * 1000 + size_t(px));
    return out;
  }
  void Say(const std::string& line) {
    ASSERT_TRUE(x.FocusSteadily(*window)) << "the main window did not keep the keyboard focus";
    ASSERT_TRUE(x.TypeText(line)) << "the display has no XTest";
    ASSERT_TRUE(x.PressKey("Return"));
  }
};

TEST_F(ProgramVideoTest, VideoTestPlaysAFileAsTheBackgroundAndVideoStopRemovesIt) {
  const fs::path clip = run.profile / "clip.webm";
  // Twenty seconds of a bouncing ball: it is still playing when it is stopped.
  ASSERT_TRUE(kc_test::MakeTestVideo(clip, kc_test::VideoKind::WebM, 320, 240, 25, 500));
  // The room drawn (not the window's blank before its first paint) and the start-up done.
  WaitForStartUpToSettle();
  EXPECT_TRUE(WhitePixels().empty()) << "white before any video";

  Say("~videotest " + clip.string());
  std::vector<size_t> first;
  ASSERT_TRUE(WaitFor([&] { return (first = WhitePixels()).size() > 20; }, 20000))
      << "no video frame is drawn\n" << ReadText(run.SessionLog());
  EXPECT_TRUE(WaitFor([&] {
    auto now = WhitePixels();
    return now.size() > 20 && now != first;
  }, 15000)) << "the video does not move";

  Say("~videostop");
  // The lobby's own background again: no frame of the ball is left on it.
  EXPECT_TRUE(WaitFor([&] { return WhitePixels().empty(); }, 20000))
      << "the video's last frame stays as the background after ~videostop";
  EXPECT_TRUE(server.Received().find("videotest") == std::string::npos) << "a command never goes out as talk";
  CloseAndExpectCleanEnd();
}

// In a room without a background of its own, "~videostop" leaves the room as it was
// before "~videotest": nothing is loaded again and no frame of the video stays.
TEST_F(ProgramVideoTest, VideoStopInARoomWithoutItsOwnBackgroundBringsBackWhatItShowed) {
  const fs::path clip = run.profile / "clip.webm";
  ASSERT_TRUE(kc_test::MakeTestVideo(clip, kc_test::VideoKind::WebM, 320, 240, 25, 500));
  WaitForStartUpToSettle();
  server.Send(RoomWithSpotPictures(2, "Garden", "", {}) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Garden").has_value(); }, 20000));
  const Box room {5, 90, 635, 470};
  const auto before = SteadyImage(x, *window, room);
  ASSERT_TRUE(before) << "the room keeps changing";
  Say("~videotest " + clip.string());
  ASSERT_TRUE(WaitFor([&] { return WhitePixels().size() > 20; }, 20000)) << "no video frame is drawn";
  Say("~videostop");
  EXPECT_TRUE(WaitFor([&] {
    const auto now = x.Grab(*window);
    return now && now->width == before->width && now->height == before->height &&
           now->Differences(*before, room.left, room.top, room.right - room.left, room.bottom - room.top) == 0;
  }, 20000)) << "the room does not show what it showed before the video";
  CloseAndExpectCleanEnd();
}

}  // namespace
