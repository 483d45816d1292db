/*
 * Checks where preferences, user data and chat logs are placed, and how old chat logs are moved to
 * a new folder. The folder tests steer the result through HOME, XDG_CONFIG_HOME and the shared
 * Globals::App, which the first fixture restores. The move tests work on a source and a
 * destination folder in a fresh directory, then look at the files on both sides and at the summary
 * line in the crash log. The last test joins the two: asking for the chat log folder also performs
 * the move and sets a preference through hooks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "platform/files/SpecialFolder.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Puts HOME and XDG_CONFIG_HOME back after each case, so cases can run in one process.
class GlobalsFolders : public testing::Test {
protected:
  void SetUp() override {
    home_ = fw::EnvironmentVariable("HOME");
    // An unset variable and an empty one are kept apart, so that TearDown can remove the variable
    // rather than leave it set to nothing.
    config_ = getenv("XDG_CONFIG_HOME") ? std::optional<std::string>(getenv("XDG_CONFIG_HOME")) : std::nullopt;
  }
  void TearDown() override {
    fw::SetEnvironmentVariable("HOME", home_);
    if (config_) setenv("XDG_CONFIG_HOME", config_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    Globals::App = Globals::ApplicationData();
  }
  std::string home_;
  std::optional<std::string> config_;
};

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Gives an empty string for a file that cannot be opened, so the tests check with fs::exists where
// absence matters.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A name of spaces counts as blank and gives the default, but a name with other characters comes
// back with its outer spaces untouched.
TEST_F(GlobalsFolders, PackageNameFallsBackWhenBlank) {
  EXPECT_EQ(Globals::PackageName(), "KeldarChat");
  Globals::App.PackageName = " ";
  EXPECT_EQ(Globals::PackageName(), "KeldarChat");
  Globals::App.PackageName = " Keldar ";
  EXPECT_EQ(Globals::PackageName(), " Keldar ");
}

// An empty XDG_CONFIG_HOME is treated like an unset one: both lead to .config under HOME. The call
// makes the parent of the result but leaves the last folder to its caller.
TEST_F(GlobalsFolders, PreferencesFolderUnderXdgVariable) {
  fs::path root = kc_test::FreshFolder("prefs");
  struct Case {
    const char* name;
    std::optional<std::string> config;  // nullopt: unset
    std::string home;
    fs::path expected;
  } cases[] = {
      {"set", (root / "cfg").string(), (root / "ann").string(), root / "cfg" / "KeldarChat 5"},
      {"empty", std::string(), (root / "ann").string(), root / "ann" / ".config" / "KeldarChat 5"},
      {"unset", std::nullopt, (root / "bob").string(), root / "bob" / ".config" / "KeldarChat 5"},
  };
  for (const Case& c : cases) {
    fs::create_directories(c.home);
    if (c.config) setenv("XDG_CONFIG_HOME", c.config->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    fw::SetEnvironmentVariable("HOME", c.home);
    fw::FolderItem prefs = Globals::PrefsFolderForApp();
    ASSERT_TRUE(prefs) << c.name;
    EXPECT_EQ(prefs.NativePath(), c.expected.string()) << c.name;
    EXPECT_TRUE(fs::is_directory(c.expected.parent_path())) << c.name << ": base folder made";
    EXPECT_FALSE(fs::exists(c.expected)) << c.name << ": the folder itself is not made here";
  }
}

TEST_F(GlobalsFolders, PreferencesFolderBesideTheProgramWithoutHome) {
  setenv("XDG_CONFIG_HOME", "", 1);
  fw::SetEnvironmentVariable("HOME", "");
  fs::path base = fs::path(fw::SpecialFolder::ProgramFolder().NativePath()) / "Preferences";
  // The Preferences folder beside the program may have been there before the test, and is removed
  // at the end only if this call made it.
  bool existed = fs::exists(base);
  fw::FolderItem prefs = Globals::PrefsFolderForApp();
  EXPECT_EQ(prefs.NativePath(), (base / "KeldarChat 5").string());
  EXPECT_TRUE(fs::is_directory(base));
  if (!existed) fs::remove(base);
}

TEST_F(GlobalsFolders, XdgFolderIsTakenAsGiven) {
  fs::path root = kc_test::FreshFolder("xdg");
  setenv("KC_TEST_XDG", (root / "data").c_str(), 1);
  fw::FolderItem f = Globals::LinuxXDGFolder("KC_TEST_XDG", ".local/share");
  EXPECT_EQ(f.NativePath(), (root / "data").string());
  // Unlike the preferences folder, nothing is made on disk here: the variable's value is just
  // turned into a path.
  EXPECT_FALSE(f.Exists());
  unsetenv("KC_TEST_XDG");
  fw::SetEnvironmentVariable("HOME", root.string());
  // With the variable unset the path is HOME plus the given subfolder. An empty subfolder gives
  // HOME itself, and without HOME the result is nil.
  EXPECT_EQ(Globals::LinuxXDGFolder("KC_TEST_XDG", ".local/share").NativePath(), (root / ".local/share").string());
  EXPECT_EQ(Globals::LinuxXDGFolder("KC_TEST_XDG", "").NativePath(), root.string());
  fw::SetEnvironmentVariable("HOME", "");
  EXPECT_TRUE(Globals::LinuxXDGFolder("KC_TEST_XDG", ".config").IsNil());
}

class ChatLogMove : public testing::Test {
protected:
  void SetUp() override {
    root_ = kc_test::FreshFolder("chatlogs");
    fs::create_directories(root_ / "src");
    fs::create_directories(root_ / "dst");
  }
  fw::FolderItem src() { return fw::FolderItem((root_ / "src").string()); }
  fw::FolderItem dst() { return fw::FolderItem((root_ / "dst").string()); }
  fs::path root_;
};

TEST_F(ChatLogMove, MovesNewLogsAndLeavesEverythingElse) {
  // Each entry stands for one rule: a.html is new, b.html already exists at the destination, c.txt
  // has another extension, old is a folder, empty.html has no bytes, and LOG.HTML shows that the
  // extension's case does not matter.
  std::string a(3000, 'a');
  writeFile(root_ / "src" / "a.html", a);
  writeFile(root_ / "src" / "b.html", "source b");
  writeFile(root_ / "dst" / "b.html", "kept b");
  writeFile(root_ / "src" / "c.txt", "text");
  fs::create_directories(root_ / "src" / "old");
  writeFile(root_ / "src" / "empty.html", "");
  writeFile(root_ / "src" / "LOG.HTML", "upper");

  EXPECT_TRUE(Globals::MigrateLinuxChatLogs(src(), dst()));
  EXPECT_EQ(readFile(root_ / "dst" / "a.html"), a);
  EXPECT_FALSE(fs::exists(root_ / "src" / "a.html"));
  EXPECT_EQ(readFile(root_ / "dst" / "LOG.HTML"), "upper");
  EXPECT_FALSE(fs::exists(root_ / "src" / "LOG.HTML"));
  EXPECT_EQ(readFile(root_ / "src" / "b.html"), "source b");
  EXPECT_EQ(readFile(root_ / "dst" / "b.html"), "kept b");
  EXPECT_TRUE(fs::exists(root_ / "src" / "c.txt"));
  EXPECT_TRUE(fs::exists(root_ / "src" / "old"));
  EXPECT_TRUE(fs::exists(root_ / "src" / "empty.html"));
  EXPECT_FALSE(fs::exists(root_ / "dst" / "empty.html"));
  EXPECT_FALSE(fs::exists(root_ / "dst" / "a.html.tmp"));
  // The two moved are a.html and LOG.HTML. Four entries stay behind, but the line counts just one
  // of them as skipped, so the figures need not add up to the folder's contents.
  EXPECT_NE(Globals::DumpCrashLog().find("[UI] [chatlogs] moved 2, skipped 1, failed 0 -> " + (root_ / "dst").string()),
            std::string::npos)
      << Globals::DumpCrashLog();
}

// This depends on a.html being reached before b.html. The folder inside a.html.tmp matters as
// well: a plain delete can remove an empty folder, but not one that holds something.
TEST_F(ChatLogMove, FailedCopyKeepsTheSourceAndStopsTheWalk) {
  writeFile(root_ / "src" / "a.html", "first log");
  writeFile(root_ / "src" / "b.html", "second log");
  // The copy of a.html cannot be written: its temporary name is taken by a folder.
  fs::create_directories(root_ / "dst" / "a.html.tmp" / "inside");

  EXPECT_FALSE(Globals::MigrateLinuxChatLogs(src(), dst()));
  EXPECT_EQ(readFile(root_ / "src" / "a.html"), "first log");
  EXPECT_FALSE(fs::exists(root_ / "dst" / "a.html"));
  EXPECT_EQ(readFile(root_ / "src" / "b.html"), "second log");
  EXPECT_FALSE(fs::exists(root_ / "dst" / "b.html")) << "later files are not tried";
  EXPECT_NE(Globals::DumpCrashLog().find("[chatlogs] moved 0, skipped 0, failed 1 -> "), std::string::npos);
}

TEST_F(ChatLogMove, MissingFoldersAndTheSameFolder) {
  // The ring may hold lines from earlier tests, so the count is compared with its value at the
  // start.
  const int64_t ringLines = Globals::mCrashRingCount;
  fw::FolderItem missing((root_ / "none").string());
  // A destination that is missing or nil is a failure, while a source that is missing or nil means
  // there is nothing to move and counts as success.
  EXPECT_FALSE(Globals::MigrateLinuxChatLogs(src(), missing));
  EXPECT_FALSE(Globals::MigrateLinuxChatLogs(src(), fw::FolderItem()));
  EXPECT_TRUE(Globals::MigrateLinuxChatLogs(missing, dst()));
  EXPECT_TRUE(Globals::MigrateLinuxChatLogs(fw::FolderItem(), dst()));
  writeFile(root_ / "src" / "a.html", "log");
  // With source and destination the same, the call succeeds and the log must survive, since moving
  // it onto itself could delete it.
  EXPECT_TRUE(Globals::MigrateLinuxChatLogs(src(), src()));
  EXPECT_TRUE(fs::exists(root_ / "src" / "a.html"));
  EXPECT_EQ(Globals::mCrashRingCount, ringLines) << "nothing moved, nothing logged";
}

TEST_F(GlobalsFolders, ChatLogsFolderInHomeMovesOldLogsOnce) {
  fs::path root = kc_test::FreshFolder("chathome");
  fs::create_directories(root / "home");
  fs::create_directories(root / "data" / "KeldarChat" / "Chat Logs");
  writeFile(root / "data" / "KeldarChat" / "Chat Logs" / "old.html", "old log");
  fw::SetEnvironmentVariable("HOME", (root / "home").string());
  Globals::App.UserSupport = fw::FolderItem((root / "data" / "KeldarChat").string());
  bool moved = false;
  // These two hooks stand in for the stored preference. It starts as false, which lets the move
  // run, and ChatLogsFolder sets it once the move has succeeded.
  Globals::PrefLinuxChatLogsMoved = [&] { return moved; };
  Globals::SetPrefLinuxChatLogsMoved = [&](bool v) { moved = v; };

  fw::FolderItem logs = Globals::ChatLogsFolder();
  fs::path expected = root / "home" / "KeldarChat" / "Chat Logs";
  EXPECT_EQ(logs.NativePath(), expected.string());
  EXPECT_EQ(readFile(expected / "old.html"), "old log");
  EXPECT_TRUE(moved);

  // Deleting the folder tells a remembered answer from a fresh search: a second search would make
  // the folder again.
  fs::remove_all(expected);
  EXPECT_EQ(Globals::ChatLogsFolder().NativePath(), expected.string()) << "found once a run";
  EXPECT_FALSE(fs::exists(expected)) << "the second call leaves the disk alone";
  // Both hooks refer to the local flag, so they are taken away before it goes out of scope.
  Globals::PrefLinuxChatLogsMoved = nullptr;
  Globals::SetPrefLinuxChatLogsMoved = nullptr;
}
