// Backups of the bag folder at start-up, their rotation, and the restore of a chosen one.
#include "tests/props/PropBagStoreSupport.h"

using namespace bagtest;

namespace {
// Runs the backup, rotation and restore functions against a real folder and checks the copies left
// on disk, the notice text and the preferences. The fixture fixes the store's clock at one value,
// so whether a backup is due depends on Pref::lastBagBackup alone. bagWith builds a closed bag
// with known contents, and backupNames lists what lies beside it. Input and outcome pass through
// globals, so each test sets the preference before the call and reads it back afterwards.
struct BackupFixture : BagFixture {
  int64_t now = 1'800'000'000;
  void SetUp() override {
    BagFixture::SetUp();
    Pref::autoBackupBag = true;
    Pref::bagBackupIntervalDays = 7;
    Pref::bagBackupKeepCount = 1;
    Pref::lastBagBackup = 0;
    Pref::pendingRestoreBackup.clear();
    clock();
  }
  void clock() {
    // The hook reads the member at call time, so changing now moves the clock without installing
    // it again.
    PropM::StoreHooks().Now = [this] { return now; };
  }
  // The preferences are global and outlive the fixture; a leftover pending name or enabled backup
  // would reach later tests.
  void TearDown() override {
    Pref::autoBackupBag = false;
    Pref::lastBagBackup = 0;
    Pref::pendingRestoreBackup.clear();
    BagFixture::TearDown();
  }
  fs::path backups() const { return data / "PropBagBackups"; }
  std::vector<std::string> backupNames() const {
    std::vector<std::string> n;
    // A missing folder gives an empty list, which the case that makes no backup relies on.
    if (fs::exists(backups()))
      for (const auto& e : fs::directory_iterator(backups())) n.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting makes index 0 and whole-list comparisons repeatable.
    std::sort(n.begin(), n.end());
    return n;
  }
  // Replaces the live bag with one holding a single record, named and filled with contents, so two
  // calls leave different bytes. The backups folder is a sibling and survives. The hooks are set
  // again after the reset, and the flush comes before the close.
  void bagWith(const std::string& contents) {
    PropM::ResetBagStore();
    hooks();
    clock();
    PropM::InstallDiskPropBag();
    fs::remove_all(bag());
    PropM::PropBagInitialize();
    PropM::PropBagWrite(Record(contents, 0x40, contents), 1, 1, 0);
    flush();
    PropM::PropBagClose();
  }
};
}  // namespace

TEST_F(BackupFixture, ABackupIsMadeWhenTheIntervalHasPassedAndOnlyThen) {
  bagWith("first");
  // Seven days are 604,800 seconds: one second less makes nothing, exactly that many makes a
  // backup. The last case must make one, because the checks after the loop read its copy.
  struct Case {
    int64_t last;
    bool made;
  } cases[] = { { 0, true }, { 1'800'000'000 - 604'799, false }, { 1'800'000'000 - 604'800, true } };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    fs::remove_all(backups());
    Globals::pendingBagBackupMsg.clear();
    Pref::lastBagBackup = c.last;
    PropM::BackupPropBagIfDue();
    EXPECT_EQ(backupNames().size(), c.made ? 1u : 0u);
    EXPECT_EQ(Pref::lastBagBackup, c.made ? now : c.last);
    EXPECT_EQ(Globals::pendingBagBackupMsg, c.made ? "⚙️  Prop bag backup done" : "");
  }
  const fs::path copy = backups() / backupNames()[0];
  EXPECT_EQ(backupNames()[0].rfind("PropBag.bundle-", 0), 0u);
  EXPECT_EQ(Bytes(copy / "KeldarChat.props"), Bytes(bag() / "KeldarChat.props"));
  EXPECT_TRUE(fs::exists(copy / "Version"));
}

TEST_F(BackupFixture, RotationKeepsTheNewestAndLeavesOtherFoldersAlone) {
  fs::create_directories(backups());
  for (const char* n : { "PropBag.bundle-20260101-000000", "PropBag.bundle-20260101-000000-1",
                         "PropBag.bundle-20260101-000000-10", "PropBag.bundle-20260101-000000-2",
                         "auto-pre-restore-PropBag.bundle-20250101-000000", "Other" }) {
    fs::create_directories(backups() / n);
    Put(backups() / n / "f", "x");
  }
  // Four names carry the backup prefix; with a count of 2 the unsuffixed one and -1 go. The other
  // two folders neither count nor get deleted.
  PropM::RotateBagBackups(fw::FolderItem(backups().string()), 2);
  EXPECT_EQ(backupNames(), (std::vector<std::string> { "Other", "PropBag.bundle-20260101-000000-10",
                                                       "PropBag.bundle-20260101-000000-2",
                                                       "auto-pre-restore-PropBag.bundle-20250101-000000" }));
  PropM::RotateBagBackups(fw::FolderItem(backups().string()), 0);
  // One backup plus the two folders that rotation ignores.
  EXPECT_EQ(backupNames().size(), 3u) << "a keep count below 1 keeps one";
}

TEST_F(BackupFixture, AChosenBackupIsRestoredAfterASafetyCopyOfTheLiveBag) {
  bagWith("older");
  PropM::BackupPropBagIfDue();
  const std::string chosen = backupNames()[0];
  bagWith("newer");
  // Read before the restore replaces the bag, to compare with the safety copy later.
  const std::string live = Bytes(bag() / "KeldarChat.props");
  Pref::pendingRestoreBackup = chosen;
  PropM::RestorePropBagIfPending();
  EXPECT_TRUE(Pref::pendingRestoreBackup.empty());
  EXPECT_EQ(Globals::pendingBagBackupMsg, "⚙️  Restored prop bag from " + chosen);
  EXPECT_NE(Bytes(bag() / "KeldarChat.props").find("older"), std::string::npos);
  // Starts false, so a missing safety copy fails the test just as a differing one does.
  bool safety = false;
  for (const auto& n : backupNames())
    if (n.rfind("auto-pre-restore-PropBag.bundle-", 0) == 0) safety = Bytes(backups() / n / "KeldarChat.props") == live;
  EXPECT_TRUE(safety);
  EXPECT_FALSE(fs::exists(data / "PropBag.bundle.restore"));
  EXPECT_FALSE(fs::exists(data / "PropBag.bundle.old"));
  // Opening the bag shows that the restored index fits too, not just the data file.
  PropM::PropBagInitialize();
  EXPECT_EQ(PropM::PBid.size(), 1u);
}

TEST_F(BackupFixture, ARestoreThatCannotGoOnLeavesTheBagAsItWas) {
  bagWith("live");
  const std::string live = Bytes(bag() / "KeldarChat.props");
  struct Case {
    const char* what;
    std::string pending;
    bool makeBackups;
    const char* notice;
  } cases[] = {
      { "no backups folder", "PropBag.bundle-1", false, "⚙️  Restore canceled: backups folder missing" },
      { "no such backup", "PropBag.bundle-1", true, "⚙️  Restore canceled: backup 'PropBag.bundle-1' not found" },
      { "a name reaching outside the backups", "../PropBag.bundle", true,
        "⚙️  Restore canceled: backup '../PropBag.bundle' not found" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(backups());
    // With the folder present, "../PropBag.bundle" would resolve to the live bag, which exists, so
    // the refusal must come from the name itself.
    if (c.makeBackups) fs::create_directories(backups());
    Pref::pendingRestoreBackup = c.pending;
    PropM::RestorePropBagIfPending();
    EXPECT_EQ(Globals::pendingBagBackupMsg, c.notice);
    EXPECT_TRUE(Pref::pendingRestoreBackup.empty());
    EXPECT_EQ(Bytes(bag() / "KeldarChat.props"), live);
  }
  // The safety copy cannot be made: cancelled, nothing replaced.
  fs::create_directories(backups() / "PropBag.bundle-x");
  Put(backups() / "PropBag.bundle-x" / "KeldarChat.props", "other");
  // The obstacle works only if the restore gets the same stamp as this call; the fixture's clock
  // stands still between them.
  Put(backups() / ("auto-pre-restore-PropBag.bundle-" + PropM::BagBackupStamp()), "a file in the way");
  Pref::pendingRestoreBackup = "PropBag.bundle-x";
  PropM::RestorePropBagIfPending();
  EXPECT_EQ(Globals::pendingBagBackupMsg,
            "⚙️  Restore canceled: your current prop bag could not be copied to PropBagBackups first");
  EXPECT_EQ(Bytes(bag() / "KeldarChat.props"), live);
}
