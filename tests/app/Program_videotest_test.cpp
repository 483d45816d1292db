// The running program's "~videotest" and "~videostop", typed into the chat field through
// the X server's test extension: a video file by its full path plays as the room's
// background, and "~videostop" takes it away again: the room's own background comes back
// (in a room without one, the frame that has nothing to draw says so in the debug console).
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/VideoFixture.h"

namespace {

using namespace kc_app_test;

class ProgramVideoTest : public LoggedOnProgram {
protected:
  ProgramVideoTest() : LoggedOnProgram("videotest") {}

  // The white pixels of the room's top left, where a 320 x 240 background lies: the ball
  // of the test video (the lobby's stripes have none; the chat field and its caret lie
  // below).
  std::vector<size_t> WhitePixels() {
    std::vector<size_t> out;
    auto image = x.Grab(*window);
    if (!image) return out;
    for (int py = 100; py < std::min(image->height, 300); ++py)
      for (int px = 30; px < std::min(image->width, 330); ++px)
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

// With the debug console on, "~videostop" in a room that has no background of its own
// leaves the room nothing to draw: the frame says so in the console, in dark red.
class ProgramVideoTestConsole : public ProgramVideoTest {
protected:
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::debugConsoleEnabled = true;
      Pref::debugCategoryFlags = 255;
      Pref::LoadSavePrefs(false);
    });
    ProgramVideoTest::SetUp();
  }
};

TEST_F(ProgramVideoTestConsole, AFrameWithNoBackgroundSaysSoInDarkRed) {
  if (IsSkipped() || HasFatalFailure()) return;
  const fs::path clip = run.profile / "clip.webm";
  ASSERT_TRUE(kc_test::MakeTestVideo(clip, kc_test::VideoKind::WebM, 320, 240, 25, 500));
  std::optional<kc_test::XObserver::WindowId> console;
  ASSERT_TRUE(WaitFor([&] { return (console = x.MappedWindowTitled(run.pid, "KeldarChat Debug Console")).has_value(); }, 20000))
      << "the debug console did not open";
  WaitForStartUpToSettle();
  server.Send(RoomWithSpotPictures(2, "Garden", "", {}) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Garden").has_value(); }, 20000));
  Say("~videotest " + clip.string());
  ASSERT_TRUE(WaitFor([&] { return WhitePixels().size() > 20; }, 20000)) << "no video frame is drawn";
  Say("~videostop");
  // The console's find field, under its log, keeps the lines that hold what is typed.
  x.Raise(*console);
  ASSERT_TRUE(x.Click(*console, 190 + 40, 353 + 11));
  ASSERT_TRUE(x.FocusSteadily(*console));
  ASSERT_TRUE(x.TypeText("early return"));
  int64_t darkRed = 0;
  EXPECT_TRUE(WaitFor([&] {
    x.Raise(*console);
    const auto image = x.Grab(*console);
    darkRed = 0;
    if (image)
      for (uint32_t p : image->pixels) darkRed += (p & 0xFFFFFF) == 0xAA0000;
    return darkRed > 10;
  }, 20000)) << "no dark red line in the console";
  if (darkRed <= 10)
    if (auto image = x.Grab(*console)) image->WritePPM((run.profile / "console.ppm").string());
  CloseAndExpectCleanEnd();
}

}  // namespace
