// The running program's sounds window: its menu key brings it up with the server's sounds
// above the shared ones; Play sends the chosen file as a ")name" line, and a name the
// room could not play back whole stays home with a line in the chat log saying why.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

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

}  // namespace
