// The running program's sounds window: its menu key brings it up with the server's sounds
// above the shared ones; Play sends the chosen file as a ")name" line, and a name the
// room could not play back whole stays home with a line in the chat log saying why.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"
#include "tests/support/ListBarShown.h"

namespace {

using namespace kc_app_test;
namespace fs = std::filesystem;

class ProgramSoundsWindow : public LoggedOnProgram {
protected:
  ProgramSoundsWindow() : LoggedOnProgram("soundswindow") {}
};

TEST_F(ProgramSoundsWindow, PlaySendsTheChosenSoundByName) {
  const fs::path media = run.profile / "data" / "KeldarChat" / "Media";
  WriteText(media / "Testbed" / "Sounds" / "door bell.wav", "RIFF");
  WriteText(media / "Sounds" / "bell.wav", "RIFF");
  WriteText(media / "Sounds" / "bell.wav.tmp", "RIFF");
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.PressKey("s", true, true)) << "Ctrl+Shift+S";
  std::optional<kc_test::XObserver::WindowId> sounds;
  ASSERT_TRUE(WaitFor([&] { return (sounds = x.MappedWindowTitled(run.pid, "Sounds")).has_value(); }, 20000))
      << "no sounds window came up";
  std::optional<kc_test::XObserver::Image> image;
  ASSERT_TRUE(WaitFor([&] { return (image = x.Grab(*sounds)) && !image->Uniform(0, 0, 200, 40); }, 10000))
      << "the list shows no rows";
  const int top = image->height - 343;
  ASSERT_GE(top, 0);

  // Rows are 20 pixels from the list's top at -1: the server's sound, then the shared one.
  ASSERT_TRUE(x.Click(*sounds, 60, top + 29));
  ASSERT_TRUE(x.Click(*sounds, 40, top + 316));
  const std::string bell = Message(T("talk"), std::string(")bell.wav") + '\0', kOwnId, false);
  EXPECT_TRUE(WaitFor([&] { return server.Received().find(bell, 140) != std::string::npos; }, 15000))
      << "Play sent no \")bell.wav\"";

  ASSERT_TRUE(x.Click(*sounds, 60, top + 9));
  ASSERT_TRUE(x.Click(*sounds, 40, top + 316));
  EXPECT_TRUE(WaitFor([&] { return ArchiveHolds(run.profile, "door bell.wav cannot be played by name"); }, 15000))
      << "no line told why the sound was not sent";
  EXPECT_EQ(server.Received().find(")door", 140), std::string::npos);
  CloseAndExpectCleanEnd();
}

// The list shows its scroll bar only while its rows do not all fit: none beside two sounds,
// one beside forty in a list of fourteen rows.
TEST_F(ProgramSoundsWindow, TheListShowsItsScrollBarOnlyWhileItsRowsDoNotFit) {
  const fs::path shared = run.profile / "data" / "KeldarChat" / "Media" / "Sounds";
  struct Case {
    int sounds;
    bool bar;
  } cases[] = {{2, false}, {40, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sounds);
    for (int i = 0; i < c.sounds; ++i) WriteText(shared / ("s" + std::to_string(i) + ".wav"), "RIFF");
    ASSERT_TRUE(FocusMainWindow());
    ASSERT_TRUE(x.PressKey("s", true, true)) << "Ctrl+Shift+S";
    std::optional<kc_test::XObserver::WindowId> sounds;
    ASSERT_TRUE(WaitFor([&] { return (sounds = x.MappedWindowTitled(run.pid, "Sounds")).has_value(); }, 20000))
        << "no sounds window came up";
    // The list stands at -2, -1, 274 wide, in rows of 20, in a window 343 high.
    std::optional<bool> shown;
    EXPECT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*sounds);
      // Read once the rows are drawn, not from a window not painted yet.
      if (image && !image->Uniform(0, 0, 200, 40))
        shown = kc_test::ListBarShown(*image, -2, image->height - 344, 274, 20);
      return shown == c.bar;
    }, 10000)) << (shown ? *shown ? "the bar shows" : "no bar shows" : "the list is not drawn");
    ASSERT_TRUE(x.SendDelete(*sounds));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*sounds); }, 20000)) << "the sounds window stays";
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
