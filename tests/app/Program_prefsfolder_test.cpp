// The real program's first start after an upgrade: the previous release's preferences folder
// is copied in before anything is read, so the settings and the server history carry over,
// and the older folder stays as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/Pref.h"
#include "tests/app/ProgramRun.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
namespace fs = std::filesystem;

TEST(ProgramPrefsFolder, AFirstStartTakesThePreviousReleasesFilesAndLeavesThemAsTheyWere) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  ProgramRun run("prefsfolder");
  const fs::path older = run.profile / "config" / "KeldarChat 4";
  fs::create_directories(older / "Sounds");
  std::ofstream(older / "Sounds" / "ding.wav") << "RIFF";
  kc_app_test::WithProfilePrefs(run, [&] {
    Pref::homekeldar = "older.invalid:9998";
    Pref::SaveSettings(fw::FolderItem((older / "Settings.tmp").string()));
  });
  const std::string address = "lobby.invalid:9999";
  std::ofstream(older / "History", std::ios::binary) << char(address.size()) << address;
  const std::string settings = ReadText(older / "Settings"), history = ReadText(older / "History");
  ASSERT_FALSE(settings.empty());

  ASSERT_TRUE(run.Start({}));
  EXPECT_TRUE(run.WaitForStartUpEnd(30000)) << "the start-up did not reach its end";
  kill(run.pid, SIGTERM);
  const bool ended = run.WaitForExit(30000);
  if (!ended) run.Kill();
  ASSERT_TRUE(ended);
  EXPECT_EQ(run.ExitCode(), 0);

  // What the start read is what the close wrote into the new folder.
  kc_app_test::WithProfilePrefs(run, [&] {
    Pref::LoadSavePrefs(true);
    EXPECT_EQ(Pref::homekeldar, "older.invalid:9998");
    EXPECT_EQ(Pref::connecthistory, (Pref::TextList{address}));
  });
  EXPECT_EQ(ReadText(older / "Settings"), settings);
  EXPECT_EQ(ReadText(older / "History"), history);
  EXPECT_TRUE(fs::exists(older / "Sounds" / "ding.wav"));
  EXPECT_FALSE(fs::exists(run.ConfigFolder() / "Sounds")) << "a subfolder was copied";
}

}  // namespace
