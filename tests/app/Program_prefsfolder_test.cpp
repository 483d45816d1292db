// The real program's first start after an upgrade: the previous release's preferences folder
// is copied in before anything is read, so the settings and the server history carry over,
// and the older folder stays as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/Pref.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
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

// A file of the previous release whose copy fails part-way (here a file size limit, as a
// full disk) leaves no half copy: the next start copies it whole.
TEST(ProgramPrefsFolder, AFileWhoseCopyFailedPartWayIsCopiedWholeAtTheNextStart) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  ProgramRun run("prefsfolder-half");
  const fs::path older = run.profile / "config" / "KeldarChat 4";
  fs::create_directories(older);
  kc_app_test::WithProfilePrefs(run, [&] {
    Pref::homekeldar = "older.invalid:9998";
    Pref::SaveSettings(fw::FolderItem((older / "Settings.tmp").string()));
  });
  const rlim_t limit = 1 << 20;
  const std::string profile(size_t(limit) * 2, 'p');
  std::ofstream(older / "Profile", std::ios::binary) << profile;

  run.fileSizeLimit = limit;
  ASSERT_TRUE(run.Start({}));
  // The copy stops at the profile, before the record, and the start shows its error: its
  // first window comes after the preferences were read.
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  const auto shows = [&](const ProgramRun& r) {
    for (auto w : x.WindowsOf(r.pid))
      if (x.IsMapped(w)) return true;
    return false;
  };
  EXPECT_TRUE(WaitFor([&] { return shows(run); }, 30000)) << "the start showed nothing";
  run.Kill();
  EXPECT_FALSE(fs::exists(run.ConfigFolder() / "Profile") && fs::file_size(run.ConfigFolder() / "Profile") < profile.size())
      << "a half copy of the profile was left";

  ProgramRun again("prefsfolder-half-again");
  again.profile = run.profile;
  ASSERT_TRUE(again.Start({}));
  EXPECT_TRUE(again.WaitForStartUpEnd(30000)) << "the start-up did not reach its end";
  kill(again.pid, SIGTERM);
  EXPECT_TRUE(again.WaitForExit(30000));
  EXPECT_TRUE(ReadText(run.ConfigFolder() / "Profile") == profile) << "the profile was not copied whole";
  kc_app_test::WithProfilePrefs(run, [&] {
    Pref::LoadSavePrefs(true);
    EXPECT_EQ(Pref::homekeldar, "older.invalid:9998");
  });
}

}  // namespace
