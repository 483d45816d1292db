// Several copies of the real program sharing one profile, all asked by the system to end at
// once, as a logout asks them: each saves its preferences into the shared folder and ends,
// none meets a failure on the way, and none waits on a dialog.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "platform/files/FolderItem.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
namespace fs = std::filesystem;

TEST(ProgramSharedProfile, CopiesAskedToEndTogetherEachSaveAndEndWithoutAFailureOrADialog) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  if (!x.Ok()) GTEST_SKIP() << "no X display";
  constexpr int kCopies = 6;
  // One preferences folder (and cache) for all; each copy's data folder is its own, so
  // that its crash ring tells what that copy met.
  std::vector<std::unique_ptr<ProgramRun>> runs;
  for (int i = 0; i < kCopies; ++i) {
    runs.push_back(std::make_unique<ProgramRun>("sharedprofile"));
    if (i == 0) continue;
    for (const char* shared : {"config", "cache"}) {
      fs::remove_all(runs[i]->profile / shared);
      fs::create_directory_symlink(runs[0]->profile / shared, runs[i]->profile / shared);
    }
  }
  for (auto& run : runs) {
    ASSERT_TRUE(run->Start({"keldar://testbed.invalid:9/1"}));
    // Each copy through its start-up before the next starts, as a person starts them.
    ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run->pid, "KeldarChat v5").has_value(); }, 30000));
    ASSERT_TRUE(run->WaitForStartUpEnd(30000));
  }
  for (auto& run : runs) kill(run->pid, SIGTERM);

  for (int i = 0; i < kCopies; ++i) {
    SCOPED_TRACE("copy " + std::to_string(i + 1));
    ProgramRun& run = *runs[i];
    const bool ended = run.WaitForExit(30000);
    EXPECT_FALSE(x.MappedWindowTitled(run.pid, "KeldarChat hit an unexpected error").has_value());
    if (!ended) run.Kill();
    EXPECT_TRUE(ended) << "the copy did not end within 30 s of the request";
    EXPECT_EQ(run.ExitCode(), 0);
    const std::string ring = ReadText(run.SessionLog().parent_path() / "crashring.log");
    EXPECT_EQ(ring.find("[CRASH]"), std::string::npos) << ring;
    EXPECT_NE(ReadText(run.SessionLog()).find("== clean shutdown "), std::string::npos);
  }
  // The settings the copies wrote are one whole file, without a ".tmp" left beside it.
  const fs::path settings = runs[0]->ConfigFolder() / "Settings";
  EXPECT_TRUE(fs::exists(settings));
  EXPECT_FALSE(fs::exists(runs[0]->ConfigFolder() / "Settings.tmp"));
  kc_app_test::WithProfilePrefs(*runs[0], [&] {
    EXPECT_FALSE(Pref::LoadSettings(fw::FolderItem(settings.string()))) << "the record was not read";
  });
  EXPECT_FALSE(fs::exists(runs[0]->ConfigFolder() / "Settings.damaged"));
}

// A quit the system asked for that meets a failure (a preferences file it cannot write)
// goes on to its end: no dialog waits for an answer at a logout, and what it met is in the
// debug log.
TEST(ProgramSharedProfile, ASystemQuitThatMeetsAFailureWaitsOnNoDialogAndLogsIt) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  if (!x.Ok()) GTEST_SKIP() << "no X display";
  struct Case {
    const char* folderInTheWay;  // a folder where the save writes or renames a file
    const char* logged;
  };
  const Case cases[] = {
      {"Settings.tmp", "[PREFS] Error saving Settings.tmp"},
      // A move onto a folder goes into it, where a folder of the file's name is in the way.
      {"Settings/Settings.tmp/kept", "[QUIT] the quit asked by the system met IOException (104): cannot put Settings.tmp in place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folderInTheWay);
    ProgramRun run("systemquitfailure");
    ASSERT_TRUE(run.Start({"keldar://testbed.invalid:9/1"}));
    std::optional<kc_test::XObserver::WindowId> main;
    ASSERT_TRUE(WaitFor([&] { return (main = x.MappedWindowTitleStarting(run.pid, "KeldarChat v5")).has_value(); }, 30000));
    ASSERT_TRUE(run.WaitForStartUpEnd(30000));
    const fs::path inTheWay = run.ConfigFolder() / c.folderInTheWay;
    if (std::string(c.folderInTheWay).rfind("Settings/", 0) == 0) fs::remove(run.ConfigFolder() / "Settings");
    fs::create_directories(inTheWay);
    kill(run.pid, SIGTERM);
    const bool ended = run.WaitForExit(30000);
    std::vector<std::string> shown;
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w)) shown.push_back(x.Title(w));
    if (!ended) run.Kill();
    EXPECT_TRUE(ended) << "the program did not end within 30 s of the request";
    EXPECT_EQ(shown, std::vector<std::string>()) << "windows still shown";
    EXPECT_EQ(run.ExitCode(), 0);
    const std::string ring = ReadText(run.SessionLog().parent_path() / "crashring.log");
    EXPECT_NE(ring.find(c.logged), std::string::npos) << ring;
  }
}

}  // namespace
