// Where the data lives, the move of an older data folder, the shipped defaults and the
// address on the command line.
#include "tests/app/AppFixture.h"

#include <sys/stat.h>

namespace kc_app_test {
namespace {

// Checks how the application picks its data folder, fills it from an older folder and from the
// shipped defaults, and reads an address off the command line. The folder tests lay out real files
// under the fixture's root, run one step of the start-up directly and read the results back from
// disk. A step called on its own needs app->UserSupport pointed at the data folder first, because
// that is where it copies to. Log lines sit in the crash ring until it is flushed, so a test
// flushes before it reads the log file.
TEST_F(AppTest, DataRootFollowsTheEnvironment) {
  // Both functions take the fixture instead of holding finished paths, so each path is worked out
  // after the row's own SetUp and not while the table is being built.
  struct Case {
    const char* name;
    std::function<void(AppTest&)> arrange;
    std::function<fs::path(AppTest&)> expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", [](AppTest&) {}, [](AppTest& t) { return t.root / "data"; }},
      {"XDG_DATA_HOME empty counts as unset",
       [](AppTest& t) {
         // An empty value has to lead to the same place as no value at all, .local/share under
         // HOME, so HOME is pointed into the test's root too.
         t.dataHome.Set("");
         t.home.Set((t.root / "home").string());
       },
       [](AppTest& t) { return t.root / "home" / ".local" / "share"; }},
      {"XDG_DATA_HOME missing: made, with the folders above it",
       [](AppTest& t) { t.dataHome.Set((t.root / "new" / "deeper").string()); },
       [](AppTest& t) { return t.root / "new" / "deeper"; }},
      {"XDG_DATA_HOME cannot be made: the program folder",
       [](AppTest& t) {
         // A plain file where a parent folder is needed makes the creation fail for every user,
         // root included, which a permission bit would not do.
         WriteText(t.root / "blocker", "x");
         t.dataHome.Set((t.root / "blocker" / "data").string());
       },
       [](AppTest& t) { return t.program; }},
      {"neither XDG_DATA_HOME nor HOME: the program folder",
       [](AppTest& t) {
         t.dataHome.Unset();
         t.home.Unset();
       },
       [](AppTest& t) { return t.program; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp for this test and runs TearDown after it, so tearing
    // down first keeps the two in pairs while giving each row a fresh fixture.
    TearDown();
    SetUp();
    c.arrange(*this);
    const fw::FolderItem rootFolder = app->DataRoot();
    EXPECT_EQ(rootFolder.NativePath(), c.expected(*this).string());
    EXPECT_TRUE(fs::is_directory(c.expected(*this)));
  }
}

TEST_F(AppTest, LegacyDataIsCopiedOnlyWhereTheDataFolderLacksIt) {
  const fs::path legacy = program / "KeldarChat";
  WriteText(legacy / "a", "old a");
  WriteText(legacy / "b", "old b");
  WriteText(legacy / "sub" / "c", "old c");
  WriteText(DataFolder() / "a", "new a");
  app->UserSupport = fw::FolderItem(DataFolder().string());
  Globals::SetDataFolder(app->UserSupport);
  // The count is of top-level items: "a" is skipped because the data folder has its own, "b" is
  // one, and "sub" with the file inside it is one more, which makes 2.
  EXPECT_EQ(app->MigrateLegacyData(), 2);
  EXPECT_EQ(ReadText(DataFolder() / "a"), "new a");
  EXPECT_EQ(ReadText(DataFolder() / "b"), "old b");
  EXPECT_EQ(ReadText(DataFolder() / "sub" / "c"), "old c");
  // The older folder is copied and not moved, so its files must still be there afterwards.
  EXPECT_TRUE(fs::exists(legacy / "b"));
  Globals::CrashRingFlush();
  EXPECT_NE(ReadText(DataFolder() / "logs" / "crashring.log")
                .find("[XDG] migrated 2 items from " + legacy.string() + " to " + DataFolder().string()),
            std::string::npos);
  // Everything there already: nothing copied.
  EXPECT_EQ(app->MigrateLegacyData(), 0);
  // The data folder is the legacy folder itself (no usable data root): nothing to do.
  app->UserSupport = fw::FolderItem(legacy.string());
  EXPECT_EQ(app->MigrateLegacyData(), 0);
}

// A folder whose copy fails part-way leaves nothing behind: a half copy would pass for the
// whole at every later start and never be copied again.
TEST_F(AppTest, LegacyDataThatFailsToCopyLeavesNoHalfCopy) {
  const fs::path legacy = program / "KeldarChat";
  WriteText(legacy / "bag" / "a.favs", "old a");
  WriteText(legacy / "note", "old note");
  ASSERT_EQ(::mkfifo((legacy / "bag" / "z-pipe").c_str(), 0600), 0);  // no copy can be made of it
  fs::create_directories(DataFolder());
  app->UserSupport = fw::FolderItem(DataFolder().string());
  Globals::SetDataFolder(app->UserSupport);
  // One item's failure does not stop the others: "note" is copied and counted, "bag" is not.
  EXPECT_EQ(app->MigrateLegacyData(), 1);
  EXPECT_EQ(ReadText(DataFolder() / "note"), "old note");
  EXPECT_FALSE(fs::exists(DataFolder() / "bag"));
  EXPECT_TRUE(fs::exists(legacy / "bag" / "a.favs"));
  // Once the item can be copied, a later start copies it.
  fs::remove(legacy / "bag" / "z-pipe");
  // "note" is in place from the first run, so only "bag" counts this time.
  EXPECT_EQ(app->MigrateLegacyData(), 1);
  EXPECT_EQ(ReadText(DataFolder() / "bag" / "a.favs"), "old a");
}

TEST_F(AppTest, ShippedDefaultsMergeAndNeverReplace) {
  const fs::path defaults = program / "Defaults";
  WriteText(defaults / "Media" / "Sounds" / "ding.wav", "ding");
  // Two folder levels below the sounds make both the first copy and the later restore build
  // missing parents on the way down.
  WriteText(defaults / "Media" / "Sounds" / "deep" / "er" / "bell.wav", "bell");
  WriteText(defaults / "Other" / "starter.txt", "starter");
  app->UserSupport = fw::FolderItem(DataFolder().string());
  fs::create_directories(DataFolder());

  app->CopyFirstRunDefaults();
  EXPECT_EQ(ReadText(DataFolder() / "Media" / "Sounds" / "ding.wav"), "ding");
  EXPECT_EQ(ReadText(DataFolder() / "Media" / "Sounds" / "deep" / "er" / "bell.wav"), "bell");
  EXPECT_EQ(ReadText(DataFolder() / "Other" / "starter.txt"), "starter");

  // A later start: a deleted sound comes back, an edited one stays, extra files stay, and
  // nothing outside the sounds returns.
  fs::remove(DataFolder() / "Media" / "Sounds" / "deep" / "er" / "bell.wav");
  WriteText(DataFolder() / "Media" / "Sounds" / "ding.wav", "my ding");
  WriteText(DataFolder() / "Media" / "Sounds" / "mine.wav", "mine");
  fs::remove(DataFolder() / "Other" / "starter.txt");
  app->RestoreDefaultSounds();
  EXPECT_EQ(ReadText(DataFolder() / "Media" / "Sounds" / "deep" / "er" / "bell.wav"), "bell");
  // The edited text differs from the shipped "ding", so a restore that wrote over the user's file
  // would show here.
  EXPECT_EQ(ReadText(DataFolder() / "Media" / "Sounds" / "ding.wav"), "my ding");
  EXPECT_TRUE(fs::exists(DataFolder() / "Media" / "Sounds" / "mine.wav"));
  EXPECT_FALSE(fs::exists(DataFolder() / "Other" / "starter.txt"));
}

TEST_F(AppTest, DefaultsWithoutSoundsOrWithoutDefaultsChangeNothing) {
  app->UserSupport = fw::FolderItem(DataFolder().string());
  fs::create_directories(DataFolder());
  app->CopyFirstRunDefaults();
  app->RestoreDefaultSounds();
  // The calls above ran with no Defaults folder at all. Now there is one with a Media folder but
  // no Sounds in it, and the data folder must stay empty, without even a bare Media folder.
  WriteText(program / "Defaults" / "Media" / "readme.txt", "no sounds here");
  app->RestoreDefaultSounds();
  EXPECT_TRUE(fs::is_empty(DataFolder()));
}

TEST_F(AppTest, AFailedDefaultCopyIsLoggedAndTheStartUpGoesOn) {
  WriteText(program / "Defaults" / "Locked" / "file.txt", "x");
  fs::create_directories(DataFolder());
  // A file where the copy needs a folder: the copy fails there.
  WriteText(DataFolder() / "Locked", "in the way");
  // The whole start-up runs here instead of the copy alone, because the point is that the steps
  // after the failed copy still bring it to completion.
  app->Event_Open();
  EXPECT_TRUE(app->AppOpenComplete);
  Globals::CrashRingFlush();
  EXPECT_NE(ReadText(DataFolder() / "logs" / "crashring.log").find("[Defaults] copy failed"), std::string::npos);
}

// The arguments count as one text joined by spaces, and the address is what follows the first
// scheme in it, found in any letter case and even inside another argument. No scheme gives
// nullopt, while a scheme with nothing after it gives an empty string. The result is cut at 256
// characters, not bytes: 255 "h" and an "é" take 257 bytes and are kept whole, and only the "x"
// after them is dropped.
TEST(AppArguments, TheAddressIsWhatFollowsTheSchemeOnTheCommandLine) {
  const std::string longAddress = std::string(300, 'h');
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> expected;
  } cases[] = {
      {{"keldarchat"}, std::nullopt},
      {{"keldarchat", "keldar://host.example:9998/3"}, "host.example:9998/3"},
      {{"keldarchat", "KeLdAr://Host:1"}, "Host:1"},
      {{"keldarchat", "keldar://first:1", "keldar://second:2"}, "first:1 keldar://second:2"},
      {{"keldarchat", "keldar://host:1", "--other"}, "host:1 --other"},
      {{"keldarchat", "keldar://"}, ""},
      {{"keldarchat", "keldar://" + longAddress}, std::string(256, 'h')},
      {{"keldarchat", "--open=keldar://inside:1"}, "inside:1"},
      {{"keldarchat", "keldar://caf\u00e9:1"}, "caf\u00e9:1"},
      {{"keldarchat", "keldar://" + std::string(255, 'h') + "\u00e9x"}, std::string(255, 'h') + "\u00e9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(AppClass::KeldarAddressFromArguments(c.args), c.expected);
  }
}

}  // namespace
}  // namespace kc_app_test
