// The preferences folder: the first start, copying an older folder in, and the save order.
#include <sys/stat.h>

#include <map>

#include "core/PrefSave.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/SpecialFolder.h"
#include "tests/core/PrefTestSupport.h"
#include "tests/support/FileSizeLimit.h"

namespace {

class PrefFolder : public PrefTest {
protected:
  // Gives every test a fresh config folder and a secret store that takes nothing: Store returns
  // false, so keys and passwords have to stay in the files. The base SetUp runs first, so these
  // stubs are the ones in force.
  void SetUp() override {
    PrefTest::SetUp();
    fw::SetEnvironmentVariable("XDG_CONFIG_HOME", kc_test::FreshFolder("config").string());
    Pref::Secrets.Store = [](const std::string&, const std::string&) { return false; };
    Pref::Secrets.Lookup = [](const std::string&) { return std::optional<std::string>(); };
    Pref::Secrets.Clear = [](const std::string&) {};
  }
  fw::FolderItem prefs() { return Globals::PrefsFolderForApp(); }
  fw::FolderItem previous() { return fw::SpecialFolder::Preferences().Child("KeldarChat 4"); }
};

TEST_F(PrefFolder, FirstStartUsesDefaultsAndTheFirstSaveWritesFiveFiles) {
  // LoadSavePrefs(true) loads and LoadSavePrefs(false) saves. A load returns true when it found no
  // settings record, and it does not create the folder.
  EXPECT_TRUE(Pref::LoadSavePrefs(true));
  EXPECT_FALSE(prefs().Exists());
  ASSERT_TRUE(Pref::kdns);
  EXPECT_EQ(Pref::KdnsLookup(Pref::kWelcomeServerHost + ":9998"), Pref::kWelcomeServerHost + ":9999");
  EXPECT_EQ(Pref::connecthistory, (Pref::TextList{Pref::kDefaultHomeServer})) << "a home server with a dot";
  EXPECT_EQ(Pref::profile, "I havent set my profile yet.");
  // The sync counter runs on across saves, so the test compares the difference and not the total.
  const int64_t syncs = fw::FolderSyncCount();
  EXPECT_FALSE(Pref::LoadSavePrefs(false));
  EXPECT_EQ(fw::FolderSyncCount(), syncs + 1) << "the folder is synced once after the five renames";
  std::vector<std::string> names;
  for (const fw::FolderItem& f : prefs().Children()) names.push_back(f.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Auth", "History", "Operator", "Profile", "Settings"}));

  Pref::ResetToInitialValues();
  EXPECT_FALSE(Pref::LoadSavePrefs(true)) << "a record was read";
  EXPECT_EQ(Pref::nametext(), "KeldarChat User");
  EXPECT_EQ(Pref::homekeldar, Pref::kDefaultHomeServer);
}

// A stored list whose entries are null or missing is no list: the start puts the built-in
// entry in place, while entries that are no object still make a (useless) list.
TEST_F(PrefFolder, AStoredListWithoutEntriesGivesTheBuiltInOne) {
  const std::string welcome = Pref::kWelcomeServerHost + ":9998";
  const struct {
    const char* text;
    std::string found;
  } cases[] = {
      {R"({"mtime":7,"entries":null})", Pref::kWelcomeServerHost + ":9999"},
      {R"({"mtime":7})", Pref::kWelcomeServerHost + ":9999"},
      {R"({"mtime":7,"entries":[1]})", welcome},
  };
  // The lookup gives a name back unchanged when no entry matches it. So the welcome server's port
  // 9998 turns into 9999 with the built-in entry, and stays 9998 with the list [1].
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Pref::ResetToInitialValues();
    Pref::kdns.reset();
    // The folder stays from one round to the next, so it is created in the first round and just
    // found in the later ones.
    ASSERT_TRUE(prefs().Exists() || prefs().CreateFolder());
    put(prefs().Child("kdns"), c.text);
    Pref::LoadSavePrefs(true);
    ASSERT_TRUE(Pref::kdns);
    EXPECT_EQ(Pref::KdnsLookup(welcome), c.found);
    // The stored time is kept even when the stored list is replaced.
    EXPECT_EQ(Pref::kdnsMtime, 7);
  }
}

TEST_F(PrefFolder, OlderFolderIsCopiedInOnceWithoutReplacingNewerFiles) {
  fw::FolderItem old = previous();
  ASSERT_TRUE(old.CreateFolder());
  // RecordBytes packs the current settings, so the home server is set before the call and reset
  // after it; the load below can then get it from the copied record alone.
  Pref::homekeldar = "old.example:9998";
  put(old.Child("Settings"), Pref::RecordBytes());
  Pref::ResetToInitialValues();
  // 0x0c is the length byte: old.host:123 has 12 bytes.
  put(old.Child("History"), "\x0cold.host:123");
  ASSERT_TRUE(fw::FolderItem(old.Child("sub")).CreateFolder());
  ASSERT_TRUE(prefs().CreateFolder());
  put(prefs().Child("History"), "\x0cnew.host:123");

  EXPECT_FALSE(Pref::LoadSavePrefs(true));
  EXPECT_EQ(Pref::homekeldar, "old.example:9998");
  EXPECT_EQ(Pref::connecthistory, (Pref::TextList{"new.host:123"}));
  EXPECT_FALSE(prefs().Child("sub").Exists());
  EXPECT_TRUE(old.Child("Settings").Exists());

  // With "Settings" in place nothing is copied again.
  put(old.Child("Profile"), "from old");
  Pref::ResetToInitialValues();
  Pref::LoadSavePrefs(true);
  EXPECT_FALSE(prefs().Child("Profile").Exists());
}

// A file whose copy fails part-way (the disk full) leaves no half copy, so the next start
// copies it whole; a half "Settings" would also have stopped every later copy.
TEST_F(PrefFolder, AFileWhoseCopyFailsPartWayIsCopiedWholeAtTheNextStart) {
  Pref::homekeldar = "old.example:9998";
  const std::string record = Pref::RecordBytes();
  Pref::ResetToInitialValues();
  // Profile gets as many bytes as the record, so either one is at least twice the limit of
  // record.size() / 2 and fails part-way.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"Settings", record}, {"Profile", std::string(record.size(), 'p')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round needs its own folder: the first one ends with Settings in place, and that would
    // stop the copying in the second.
    fw::SetEnvironmentVariable("XDG_CONFIG_HOME", kc_test::FreshFolder("config").string());
    Pref::ResetToInitialValues();
    fw::FolderItem old = previous();
    ASSERT_TRUE(old.CreateFolder());
    put(old.Child("History"), "\x0cold.host:123");
    put(old.Child("Settings"), record);
    put(old.Child(c.name), c.bytes);
    {
      // The inner braces end the limit before the next start, which must be able to write the
      // files whole. History, 13 bytes long, fits under it.
      kc_test::FileSizeLimit limit(record.size() / 2);
      EXPECT_THROW(Pref::LoadSavePrefs(true), fw::IOException);
    }
    EXPECT_EQ(contents(prefs().Child("History")), "\x0cold.host:123");
    EXPECT_FALSE(prefs().Child(c.name).Exists()) << "a half copy was left";

    Pref::ResetToInitialValues();
    EXPECT_FALSE(Pref::LoadSavePrefs(true)) << "the record was read";
    EXPECT_TRUE(contents(prefs().Child(c.name)) == c.bytes) << "not copied whole";
    EXPECT_TRUE(contents(prefs().Child("Settings")) == record) << "the record was not copied whole";
    EXPECT_EQ(Pref::homekeldar, "old.example:9998");
  }
  EXPECT_TRUE(messages.empty());
}

// A save written off the loop leaves the same five files, modes included, as one on it,
// with one folder sync; and a save on the loop after it is never overtaken by it.
TEST_F(PrefFolder, ABackgroundSaveWritesWhatASaveOnTheLoopWritesAndNeverOvertakesALaterOne) {
  Pref::LoadSavePrefs(true);
  // Maps each file name to its bytes and permission bits, so one comparison covers both; the mask
  // drops the file type from st_mode.
  auto files = [&] {
    std::map<std::string, std::pair<std::string, unsigned>> out;
    for (const fw::FolderItem& f : prefs().Children()) {
      struct stat st {};
      ::stat(f.NativePath().c_str(), &st);
      out[f.Name()] = {contents(f), unsigned(st.st_mode & 0777)};
    }
    return out;
  };
  Pref::nametext("Written on the loop");
  Pref::translateCustomApiKey = "a key the secret store does not take";
  Pref::LoadSavePrefs(false);
  const auto onTheLoop = files();
  ASSERT_EQ(onTheLoop.size(), 5u);
  EXPECT_EQ(onTheLoop.at("Settings").second, 0600u) << "the key stays in the record, which only the user may read";

  // Without this the Settings file of the save before could pass for the background one.
  fw::FolderItem(prefs().Child("Settings")).Delete();
  const int64_t syncs = fw::FolderSyncCount();
  Pref::SavePrefsInBackground();
  fw::FinishBackgroundSaves();
  EXPECT_EQ(files(), onTheLoop);
  EXPECT_EQ(fw::FolderSyncCount(), syncs + 1) << "the folder is synced once after the five files";
  EXPECT_TRUE(messages.empty());

  // Repeated because a wrong order of the two writes might show up in some runs and not in others.
  // The newer name must win although the older save may still be running when the save on the loop
  // starts.
  for (int round = 0; round < 20; ++round) {
    Pref::nametext("Older " + std::to_string(round));
    Pref::SavePrefsInBackground();
    Pref::nametext("Newer " + std::to_string(round));
    Pref::LoadSavePrefs(false);
    fw::FinishBackgroundSaves();
    Pref::ResetToInitialValues();
    Pref::LoadSavePrefs(true);
    ASSERT_EQ(Pref::nametext(), "Newer " + std::to_string(round));
  }
}

}  // namespace
