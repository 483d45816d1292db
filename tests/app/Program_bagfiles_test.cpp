// The running program started on a prop bag one of whose files is missing or cannot be
// opened: it says so in a message, shows the data folder where a file is missing, and ends
// cleanly once the message is closed, leaving every file the bag had as it was.
#include <gtest/gtest.h>

#include <map>

#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace {

using namespace kc_app_test;

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    files[e.path().filename().string()] = e.is_directory() ? "<folder>" : ReadText(e.path());
  return files;
}

TEST(ProgramBagFiles, AMissingOrLockedBagFileIsToldAndTheProgramEndsWithTheBagUntouched) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  struct Case {
    const char* what;
    const char* file;  // taken away, or made a folder
    bool asFolder;
    bool showsDataFolder;
  } cases[] = {
      {"the data file missing", "KeldarChat.props", false, true},
      {"the index locked", "KeldarChat.pids", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run(std::string("bagfiles-") + (c.asFolder ? "locked" : "missing"));
    const fs::path data = run.profile / "data" / "KeldarChat";
    const fs::path bag = data / "PropBag.bundle";
    fs::create_directories(bag);
    WriteText(bag / "macro", std::string(42, '\0'));
    WriteText(bag / "KeldarChat.pids", std::string("\0\0\0\x05\0\0\0\0\0\0\0\0\0\0\0\x08", 16));
    WriteText(bag / "KeldarChat.props", "12345678");
    WriteText(bag / "Version", "\x01");
    fs::remove(bag / c.file);
    if (c.asFolder) fs::create_directory(bag / c.file);
    // The desktop's file manager: it notes the folder it was given.
    const fs::path handed = run.profile / "handed.txt";
    InstallDesktopHandler(run.profile, handed, {"inode/directory"});
    const auto before = Snapshot(bag);

    ASSERT_TRUE(run.Start({}));
    std::optional<kc_test::XObserver::WindowId> box;
    // Where no message comes, what the program was doing instead: ended (and how), or which
    // of its windows were up, and the last lines of its crash ring.
    const auto instead = [&] {
      std::string shown;
      for (auto w : x.WindowsOf(run.pid))
        if (x.IsMapped(w)) shown += " \"" + x.Title(w) + "\"";
      const std::string ring = ReadText(run.SessionLog().parent_path() / "crashring.log");
      return (run.WaitForExit(0) ? "the program ended with " + std::to_string(run.ExitCode())
                                 : "the program runs, showing" + (shown.empty() ? std::string(" nothing") : shown)) +
             "\n" + ReadText(run.SessionLog()) + ring.substr(ring.size() > 4000 ? ring.size() - 4000 : 0);
    };
    ASSERT_TRUE(WaitFor([&] { return (box = x.MappedWindowTitled(run.pid, "KeldarChat")).has_value(); }, 30000))
        << "no message came up: " << instead();
    EXPECT_FALSE(run.WaitForExit(0)) << "the program ended before the message was read";
    ASSERT_TRUE(x.FocusSteadily(*box));
    ASSERT_TRUE(x.PressKey("Return"));
    ASSERT_TRUE(run.WaitForExit(30000)) << "the program went on after the message";
    EXPECT_EQ(run.ExitCode(), 0);
    if (c.showsDataFolder) {
      EXPECT_TRUE(WaitFor([&] { return ReadText(handed).find(data.string()) != std::string::npos; }, 20000))
          << "the data folder was not shown: " << ReadText(handed);
    } else {
      EXPECT_EQ(ReadText(handed), "");
    }
    // The category files it makes on the way are new and empty; what was there stays as it was.
    auto after = Snapshot(bag);
    for (const char* made : {"KeldarChat.favs", "Trash.favs"})
      if (!before.count(made) && after.count(made) && after[made].empty()) after.erase(made);
    EXPECT_EQ(after, before) << "the bag's files changed";
  }
}

}  // namespace
