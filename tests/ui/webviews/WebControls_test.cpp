/*
 * Checks how the web engine's cache folder is found, measured and emptied. Each test works on real
 * files in a fresh folder that XDG_CACHE_HOME points to, so the user's own cache is left alone.
 * Results are read from the disk and from two outputs: lines for the room on screen, collected by
 * the fixture, and the pending message of the clean at start-up.
 */
#include "ui/webviews/WebControls.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, size_t bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
}

struct CacheTest : testing::Test {
  fs::path base;
  std::string savedCache;
  std::vector<std::string> roomLines;
  void SetUp() override {
    // getenv returns null for an unset variable, and a std::string must not be built from null,
    // hence the test first.
    savedCache = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
    base = kc_test::FreshFolder("webcache");
    setenv("XDG_CACHE_HOME", base.c_str(), 1);
    Pref::ResetToInitialValues();
    Globals::pendingAutoCleanMsg.clear();
    WebControls::ShownRoomLog = [this](const std::string& t) { roomLines.push_back(t); };
  }
  void TearDown() override {
    setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
    // The function captures the fixture and would otherwise be called after its end.
    WebControls::ShownRoomLog = nullptr;
    Globals::pendingAutoCleanMsg.clear();
  }
  fs::path own() const { return base / "KeldarChat" / "webkitgtk"; }
};

TEST_F(CacheTest, OnlyTheProgramsOwnEngineFolderIsARoot) {
  struct Case {
    const char* folder;
    bool withEngine;
    bool root;
  } cases[] = {
      {"KeldarChat", true, true},
      {"keldarchat-notes", true, false},  // a user's folder of the same name stays alone
      {"otherKeldarChatTool", false, false},
      {"Unrelated", true, false},
  };
  for (const auto& c : cases) {
    fs::create_directories(base / c.folder);
    if (c.withEngine) fs::create_directories(base / c.folder / "webkitgtk");
  }
  writeFile(base / "keldarchat.txt", 10);  // a plain file is never a root
  // A root needs both the exact folder name and the engine's folder inside it. A matching prefix,
  // other letter case or the engine's folder alone is not enough, as clearing a wrong root would
  // delete a user's files.
  const auto roots = WebControls::LinuxWebKitCacheRoots();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0], own());
  // A program folder without the engine's folder gives no root: the rest is not ours.
  fs::remove_all(own());
  EXPECT_TRUE(WebControls::LinuxWebKitCacheRoots().empty());
  WebControls::ClearWebView2Cache();
  ASSERT_EQ(roomLines.size(), 1u);
  EXPECT_EQ(roomLines[0], "WebKitGTK cache folder not found");
}

TEST_F(CacheTest, EmptyingRemovesLinksAsLinksAndSkipsWhatItCannotRemove) {
  const fs::path outside = base / "outside";
  writeFile(outside / "precious.txt", 5);
  writeFile(own() / "a" / "b" / "one.bin", 100);
  writeFile(own() / "two.bin", 200);
  fs::create_directory_symlink(outside, own() / "link");
  writeFile(own() / "locked" / "stuck.bin", 7);
  writeFile(own() / "locked2" / "free.bin", 1);
  // The links count nothing towards the size.
  EXPECT_EQ(WebControls::FolderSizeBytes(own()), 308u);
  // Removing a file needs write permission on its folder, so stuck.bin cannot go while the folder
  // is read-only. Permission is given back right after the call, before any check, so that the
  // folder can be deleted later.
  chmod((own() / "locked").c_str(), 0500);
  const int64_t removed = WebControls::DeleteFolderContents(own());
  chmod((own() / "locked").c_str(), 0700);
  const bool root = geteuid() == 0;  // root removes anything
  // Folders are removed but not counted. The failure in "locked" must not stop the work either, so
  // free.bin still goes.
  EXPECT_EQ(removed, root ? 5 : 4);   // one, two, the link, free (and stuck as root)
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));
  // symlink_status looks at the link itself; exists would follow it and could not tell a removed
  // link from a broken one.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(own() / "link")));
  EXPECT_TRUE(fs::exists(own()));
  if (!root) { EXPECT_TRUE(fs::exists(own() / "locked" / "stuck.bin")); }
  EXPECT_FALSE(fs::exists(own() / "a"));
}

TEST_F(CacheTest, StartUpCleanAtTheThreshold) {
  struct Case {
    int64_t setting, megabytes;
    // The limit itself already triggers the clean: 10 MB at a setting of 10 goes, 9 MB stays. A
    // setting of 9 is too low to be used, so 10 MB is far below the 200 that replaces it.
    bool cleaned;
  } cases[] = {{10, 10, true}, {10, 9, false}, {9, 10, false} /* 9 counts as 200 */, {12, 12, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting * 100 + c.megabytes);
    fs::remove_all(own());
    Globals::pendingAutoCleanMsg.clear();
    writeFile(own() / "blob.bin", size_t(c.megabytes) * 1048576);
    // Ten bytes more make a second file for the count in the message without changing the whole
    // megabytes.
    writeFile(own() / "small.bin", 10);
    Pref::webCacheAutoCleanMB = c.setting;
    WebControls::AutoCleanWebView2CacheIfNeeded();
    EXPECT_EQ(fs::exists(own() / "blob.bin"), !c.cleaned);
    EXPECT_EQ(Globals::pendingAutoCleanMsg,
              c.cleaned ? "Web cache auto-cleaned: ~" + std::to_string(c.megabytes) + " MB freed (2 files)." : "");
  }
  // Switched off, the clean leaves even 12 MB at a limit of 10 in place.
  Pref::webCacheAutoClean = false;
  writeFile(own() / "blob.bin", 12 * 1048576);
  Pref::webCacheAutoCleanMB = 10;
  WebControls::AutoCleanWebView2CacheIfNeeded();
  EXPECT_TRUE(fs::exists(own() / "blob.bin"));
}

TEST_F(CacheTest, PurgeOnRequestReportsInTheShownRoom) {
  // The folder has to exist but be empty here, since a missing one gives a different line.
  fs::create_directories(own());
  WebControls::ClearWebView2Cache();
  writeFile(own() / "x" / "y.bin", 3);
  WebControls::ClearWebView2Cache();
  ASSERT_EQ(roomLines.size(), 2u);
  EXPECT_EQ(roomLines[0], "Web cache is already clean \u2014 nothing to purge");
  EXPECT_EQ(roomLines[1], "Web cache purged \u2014 1 file(s) removed");
  // Three bytes would also round down to 0 MB, so the count in the line above is the stronger
  // proof of the purge.
  EXPECT_EQ(WebControls::MeasureWebView2CacheMB(), 0);
}

}  // namespace
