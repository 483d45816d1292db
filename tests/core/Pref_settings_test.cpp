// The settings file: loading records that are missing, short or broken, and saving safely.
#include "core/PrefSave.h"

#include <sys/stat.h>

#include <map>

#include "platform/base/Exceptions.h"
#include "tests/core/PrefTestSupport.h"

namespace {

// Takes the settings through real files: a test puts bytes in "Settings", loads them and checks
// the fields, the messages shown and the files left behind. Saving is given the name
// "Settings.tmp" and ends with the record under "Settings", so a save and the load after it use
// different names. LoadSettings returns true when defaults had to be filled in, which makes false
// the answer for a good record. Secrets pass through the hooks in Pref::Secrets, which the tests
// back with a plain map. Fields and hooks are global, so settings are reset before a load and
// hooks must not outlive the map they refer to.
class PrefSettings : public PrefTest {
protected:
  // A record of the current settings, with the home server and a user name set apart.
  std::string goodRecord() {
    Pref::homekeldar = "home.example:9998";
    Pref::themeName = "dark";
    Pref::nametext("Zed");
    std::string r = Pref::RecordBytes();
    // Reset only once the bytes are taken: a later load can then find these values nowhere but in
    // the file.
    Pref::ResetToInitialValues();
    return r;
  }
};

TEST_F(PrefSettings, NoFileInstallsTheDefaultsAndTheFixups) {
  // A missing file is no error: the defaults go in, the answer is true and no message is shown.
  EXPECT_TRUE(Pref::LoadSettings(file("Settings")));
  EXPECT_EQ(Pref::homekeldar, Pref::kDefaultHomeServer);
  EXPECT_EQ(Pref::nametextAry, (Pref::TextList{"KeldarChat User"}));
  EXPECT_TRUE(Pref::roomFitScreen);
  EXPECT_TRUE(Pref::MenuChecked("Soundvolume10"));
  EXPECT_FALSE(Pref::disableGPUrendering);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PrefSettings, AGoodRecordLoadsAndLeavesNoDamagedCopy) {
  put(file("Settings"), goodRecord());
  EXPECT_FALSE(Pref::LoadSettings(file("Settings")));
  EXPECT_EQ(Pref::homekeldar, "home.example:9998");
  EXPECT_EQ(Pref::themeName, "dark");
  EXPECT_EQ(Pref::nametext(), "Zed");
  EXPECT_FALSE(file("Settings.damaged").Exists());
  EXPECT_TRUE(messages.empty());
}

TEST_F(PrefSettings, BrokenRecordsKeepWhatTheyHoldAndLoadDefaultsForTheRest) {
  const std::string good = goodRecord();
  const size_t marker = good.find("PTLV");
  // Announces nine bytes for tag 2 but brings only one, so the entry cannot be read.
  std::string tagPastEnd = good.substr(0, marker + 5) + std::string("\x00\x02\x00\x09\x01", 5);
  // Puts tag 999 with three bytes before the real entries. The reader has to step over it by its
  // length to reach the theme, which is why this case alone expects "dark".
  std::string unknownTag = good.substr(0, marker + 5) + std::string("\x03\xe7\x00\x03xyz", 7) +
                           good.substr(marker + 5);
  struct Case {
    const char* what;
    std::string bytes;
    bool kept;          // a damaged copy beside it
    bool defaultsRun;   // the fixed part broke: the defaults fill in what is missing
    const char* home;
    const char* theme;
    const char* name;
  };
  // The five bytes searched for end with the name, so adding 5 cuts directly behind "Zed".
  const size_t afterNames = good.find("\x04\x03Zed") + 5;
  // The home server and the names are in the fixed part and the theme is in the tagged block, so
  // each cut shows how far the reader came. At 200 bytes the server is already read but the names
  // are not. A null pointer means that garbage may leave anything there, and the check is left
  // out.
  const Case cases[] = {
      {"four bytes", good.substr(0, 4), true, true, Pref::kDefaultHomeServer.c_str(), "classic", "KeldarChat User"},
      {"cut inside the fixed part", good.substr(0, 200), true, true, "home.example:9998", "classic", "KeldarChat User"},
      {"cut after the recent names", good.substr(0, afterNames), true, true, "home.example:9998", "classic", "Zed"},
      {"a tag whose length runs past the end", tagPastEnd, true, false, "home.example:9998", "classic", "Zed"},
      {"an unknown tag", unknownTag, false, false, "home.example:9998", "dark", "Zed"},
      {"garbage", std::string(600, '\xff'), true, true, nullptr, "classic", nullptr},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh start: the unknown tag expects no damaged copy and no message,
    // though the cases before it leave a copy.
    SetUp();
    put(file("Settings"), c.bytes);
    EXPECT_EQ(Pref::LoadSettings(file("Settings")), c.defaultsRun) << c.what;
    EXPECT_EQ(file("Settings.damaged").Exists(), c.kept) << c.what;
    if (c.kept) {
      EXPECT_EQ(contents(file("Settings.damaged")), c.bytes) << c.what;
    }
    // Only a broken fixed part is reported to the user; a broken tagged block leaves the damaged
    // copy without a message.
    EXPECT_EQ(messages.size(), c.defaultsRun ? 1u : 0u) << c.what;
    if (c.home) {
      EXPECT_EQ(Pref::homekeldar, c.home) << c.what;
    }
    EXPECT_EQ(Pref::themeName, c.theme) << c.what;
    EXPECT_FALSE(Pref::disableGPUrendering) << c.what;
    if (c.name) {
      EXPECT_EQ(Pref::nametext(), c.name) << c.what;
    }
    // The next save writes a whole record again, beside the kept copy.
    Pref::SaveSettings(file("Settings.tmp"));
    Pref::ResetToInitialValues();
    // False here means that the record just saved was read without help from the defaults.
    EXPECT_FALSE(Pref::LoadSettings(file("Settings"))) << c.what;
  }
}

TEST_F(PrefSettings, FixupsAfterReading) {
  // The longest font name accepted is 32 bytes: 33 gives "Tahoma" while 32 stand. A name with a
  // zero byte inside is replaced as well, and needs its length given here to keep that byte.
  Pref::speechfontmenu = std::string(33, 's');
  Pref::nametagfontmenu = std::string(32, 'n');
  Pref::logfontmenu = std::string("Ar\0al", 5);
  Pref::disableGPUrendering = true;
  Pref::IEversion = 3;
  std::string r = Pref::RecordBytes();
  Pref::ResetToInitialValues();
  put(file("Settings"), r);
  // Start values that differ from those expected, so a hook that is never called fails the checks.
  int64_t level = 0, volume = -1;
  Pref::SetBrowserProfile = [&](int64_t l, const std::string&) { level = l; };
  Pref::SetAudioVolume = [&](int64_t step) { volume = step; };
  Pref::LoadSettings(file("Settings"));
  EXPECT_EQ(Pref::speechfontmenu, "Tahoma");
  EXPECT_EQ(Pref::nametagfontmenu, std::string(32, 'n'));
  EXPECT_EQ(Pref::logfontmenu, "Arial");
  EXPECT_FALSE(Pref::disableGPUrendering);
  EXPECT_TRUE(Pref::gpuRenderResetV1);
  EXPECT_EQ(level, 11001);
  EXPECT_EQ(volume, 10) << "no step was checked: byte 12 gives step 10";
  // The hooks write to local variables of this test and must be gone before it returns.
  Pref::SetBrowserProfile = nullptr;
  Pref::SetAudioVolume = nullptr;
}

TEST_F(PrefSettings, SavingPutsTheRecordInPlaceAndTheKeyInTheSecretStore) {
  std::map<std::string, std::string> store;
  // Returning true tells the save that the store has taken the key, and the record then goes
  // without it.
  Pref::Secrets.Store = [&](const std::string& k, const std::string& v) { store[k] = v; return true; };
  Pref::Secrets.Lookup = [&](const std::string& k) -> std::optional<std::string> {
    auto it = store.find(k);
    return it == store.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  Pref::Secrets.Clear = [&](const std::string& k) { store.erase(k); };
  Pref::translateCustomApiKey = "sk-secret";
  Pref::SaveSettings(file("Settings.tmp"));
  EXPECT_FALSE(file("Settings.tmp").Exists());
  EXPECT_EQ(contents(file("Settings")).find("sk-secret"), std::string::npos);
  // Empties the key in memory, so the load can get it only through Lookup.
  Pref::ResetToInitialValues();
  Pref::LoadSettings(file("Settings"));
  EXPECT_EQ(Pref::translateCustomApiKey, "sk-secret");
}

TEST_F(PrefSettings, WithoutASecretServiceTheKeyStaysInARecordOnlyTheUserReads) {
  Pref::translateCustomApiKey = "sk-kept";
  Pref::SaveSettings(file("Settings.tmp"));
  EXPECT_NE(contents(file("Settings")).find("sk-kept"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(file("Settings").NativePath().c_str(), &st), 0);
  // The mask drops the file type bits; 0600 lets the owner read and write and gives nobody else
  // access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Pref::ResetToInitialValues();
  Pref::LoadSettings(file("Settings"));
  EXPECT_EQ(Pref::translateCustomApiKey, "sk-kept");
}

// The user key is an identity the servers trust: it goes only to the secret store, and is
// kept for the run alone when there is none.
TEST_F(PrefSettings, TheUserKeyLivesOnlyInTheSecretStore) {
  std::map<std::string, std::string> store;
  for (bool service : {true, false}) {
    SCOPED_TRACE(service ? "with a secret service" : "without one");
    // Drops the hooks of the pass before. In the second pass the map still holds the key, but
    // without Lookup nothing reaches it, so the load must give an empty one.
    Pref::Secrets = {};
    if (service) {
      Pref::Secrets.Store = [&](const std::string& k, const std::string& v) { store[k] = v; return true; };
      Pref::Secrets.Lookup = [&](const std::string& k) -> std::optional<std::string> {
        auto it = store.find(k);
        return it == store.end() ? std::nullopt : std::optional<std::string>(it->second);
      };
      Pref::Secrets.Clear = [&](const std::string& k) { store.erase(k); };
    }
    Pref::UserKey = "uk-0c9e";
    Pref::SaveSettings(file("Settings.tmp"));
    EXPECT_EQ(contents(file("Settings")).find("uk-0c9e"), std::string::npos) << "never in the record";
    Pref::ResetToInitialValues();
    Pref::LoadSettings(file("Settings"));
    EXPECT_EQ(Pref::UserKey, service ? "uk-0c9e" : "");
  }
  // Emptied, it leaves the store too.
  Pref::Secrets.Store = [&](const std::string& k, const std::string& v) { store[k] = v; return true; };
  Pref::Secrets.Clear = [&](const std::string& k) { store.erase(k); };
  // An empty key is removed from the store by a save, not stored as an empty text. Loads that have
  // not read the key yet must reckon with this.
  Pref::UserKey.clear();
  Pref::SaveSettings(file("Settings.tmp"));
  EXPECT_EQ(store.count("UserKey"), 0u);
  Pref::Secrets = {};  // the hooks hold the store, which goes with the test
}

TEST_F(PrefSettings, AFailedSaveLeavesTheOldFileWhole) {
  const std::string old = goodRecord();
  put(file("Settings"), old);
  // A folder where the ".tmp" file should go: it cannot be created.
  ASSERT_TRUE(fw::FolderItem(file("Settings.tmp")).CreateFolder());
  Pref::SaveSettings(file("Settings.tmp"));
  EXPECT_EQ(messages, (std::vector<std::string>{"Error saving Settings.tmp"}));
  EXPECT_EQ(contents(file("Settings")), old);
  // The folder has to go, or the next part would fail on creating the file and never reach its
  // writer.
  fw::FolderItem(file("Settings.tmp")).Delete();

  // A writer that fails half way.
  EXPECT_THROW(Pref::WritePrefFile(file("Settings.tmp"), true,
                                   [](fw::BinaryStream& s) {
                                     // Part of the content is already written when the error
                                     // comes. The caller still gets the exception, the unfinished
                                     // file is removed and the old settings stay as they were.
                                     s.Write("half");
                                     throw fw::IOException("disk full", 103);
                                   }),
               fw::IOException);
  EXPECT_EQ(contents(file("Settings")), old);
  EXPECT_FALSE(file("Settings.tmp").Exists());
}

TEST_F(PrefSettings, DeleteAndRenameReplacesInOneStep) {
  put(file("History"), "old");
  put(file("History.tmp"), "new");
  Pref::DeleteAndRename(file("History.tmp"));
  EXPECT_EQ(contents(file("History")), "new");
  EXPECT_FALSE(file("History.tmp").Exists());
  // Here no file of the final name exists yet, and the rename works just the same.
  put(file("Tool Bar2.tmp"), "t");
  Pref::DeleteAndRename(file("Tool Bar2.tmp"));
  EXPECT_EQ(contents(file("Tool Bar2")), "t");
  // Only the last ".tmp" is taken off.
  EXPECT_EQ(Pref::FinalName("a.tmp.tmp"), "a.tmp");
  EXPECT_THROW(Pref::DeleteAndRename(fw::FolderItem()), fw::NilObjectException);
}

}  // namespace

// While the start-up asks for it, the load leaves its reads of the secret store for later:
// the desktop bus may first have to start. A save before then reads them first, so that a
// key not read yet is neither lost nor cleared from the store.
TEST_F(PrefSettings, SecretReadsLeftForLaterAreTakenBeforeAnySave) {
  std::map<std::string, std::string> store;
  // Counts the questions put to the store, which shows that the load asked nothing, and not merely
  // that it found nothing.
  int lookups = 0;
  Pref::Secrets.Store = [&](const std::string& k, const std::string& v) { store[k] = v; return true; };
  Pref::Secrets.Lookup = [&](const std::string& k) -> std::optional<std::string> {
    ++lookups;
    auto it = store.find(k);
    return it == store.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  Pref::Secrets.Clear = [&](const std::string& k) { store.erase(k); };
  Pref::UserKey = "uk-51d2";
  Pref::SaveSettings(file("Settings.tmp"));
  // Both ways of catching up start from the key saved above, so the first pass must leave it in
  // the store for the second.
  for (bool saveFirst : {false, true}) {
    SCOPED_TRACE(saveFirst ? "saved before the reads" : "read after the window");
    Pref::ResetToInitialValues();
    lookups = 0;
    Pref::DeferSecretReads = true;
    Pref::LoadSettings(file("Settings"));
    EXPECT_EQ(lookups, 0) << "nothing asked of the store during the load";
    EXPECT_EQ(Pref::UserKey, "");
    // At this point the key in memory is empty. A save that did not read the store first would
    // take it for a key the user had emptied and clear it there.
    if (saveFirst) Pref::SaveSettings(file("Settings.tmp"));
    else Pref::TakeDeferredSecrets();
    // Either way ends the deferral, so a later load reads the store directly unless the flag is
    // set again.
    EXPECT_FALSE(Pref::DeferSecretReads);
    EXPECT_EQ(Pref::UserKey, "uk-51d2");
    // A key lost from the map would come back from [] as an empty text and fail the comparison.
    EXPECT_EQ(store["UserKey"], "uk-51d2");
  }
  Pref::Secrets = {};
}
