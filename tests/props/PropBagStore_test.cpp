// The prop bag on disk: its file set, opening and repairing, records written and read back
// by their byte offsets, the index in memory, filing edited props, the flush timer.
#include "tests/props/PropBagStoreSupport.h"

#include <set>

#include "platform/base/Exceptions.h"
#include "platform/data/Compression.h"
#include "props/PropM.h"
#include "tests/props/PropTestSupport.h"
#include "wire/KeldarSocketHooks.h"

using namespace bagtest;

TEST_F(BagFixture, AFirstStartMakesTheFileSetAndOpensAnEmptyBag) {
  PropM::PropBagInitialize();
  EXPECT_TRUE(fatal.empty());
  for (const char* f : { "macro", "KeldarChat.pids", "KeldarChat.props", "Trash.favs", "KeldarChat.favs" }) {
    EXPECT_TRUE(fs::exists(bag() / f)) << f;
    EXPECT_EQ(fs::file_size(bag() / f), 0u) << f;
  }
  EXPECT_EQ(Bytes(bag() / "Version"), std::string(1, '\x01'));
  EXPECT_TRUE(PropM::BagIsOpen());
  EXPECT_TRUE(PropM::PBid.empty());
  EXPECT_EQ(PropM::PropCatagories.size(), 2u);
  EXPECT_EQ(PropM::loadedBAGversion, 1);
  EXPECT_EQ(logged("[PROPBAG] 0 props, 0 MB; categories 0 props, 0 MB"), 1);
  EXPECT_TRUE(Globals::pendingBagBackupMsg.empty());
}

TEST_F(BagFixture, TheIndexIsReadWholeEntryByEntryAndACutTailIsRemovedWithACopyKept) {
  struct Case {
    size_t bytes;
    size_t entries;
  } cases[] = { { 40, 2 }, { 15, 0 }, { 32, 2 } };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Globals::pendingBagBackupMsg.clear();
    PropM::ResetBagStore();
    fs::remove_all(bag());
    PropM::PropBagInitialize();
    PropM::PropBagClose();
    std::string index = Entry(-7, 42, 256, 44) + Entry(9, 1, 300, 50) + "12345678";
    Put(bag() / "KeldarChat.pids", index.substr(0, c.bytes));
    reopen();
    ASSERT_EQ(PropM::PBid.size(), c.entries);
    if (c.entries > 0) {
      EXPECT_EQ(PropM::PBid[0], -7);
      EXPECT_EQ(PropM::PBcrc[0], 42u);
      EXPECT_EQ(PropM::PBstart[0], 256);
      EXPECT_EQ(PropM::PBlen[0], 44u);
    }
    EXPECT_EQ(fs::file_size(bag() / "KeldarChat.pids"), c.entries * 16);
    bool kept = false;
    for (const auto& e : fs::directory_iterator(bag()))
      if (e.path().filename().string().rfind("KeldarChat.pids.damaged-", 0) == 0) kept = Bytes(e.path()).size() == c.bytes;
    EXPECT_EQ(kept, c.bytes % 16 != 0);
    EXPECT_EQ(Globals::pendingBagBackupMsg.empty(), c.bytes % 16 == 0);
  }
}

TEST_F(BagFixture, OldMacroFilesGetTheDecorationFieldOnceAndOthersStayAsTheyAre) {
  struct Case {
    size_t before, after;
  } cases[] = { { 380, 420 }, { 0, 0 }, { 84, 84 }, { 798, 798 } };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    PropM::ResetBagStore();
    fs::remove_all(bag());
    PropM::PropBagInitialize();
    PropM::PropBagClose();
    std::string old;
    for (size_t i = 0; i < c.before; ++i) old += char('a' + i % 38 % 26);
    Put(bag() / "macro", old);
    reopen();
    const std::string now = Bytes(bag() / "macro");
    ASSERT_EQ(now.size(), c.after);
    if (c.before != c.after) {
      for (size_t k = 0; k < c.before / 38; ++k) {
        EXPECT_EQ(now.substr(k * 42, 38), old.substr(k * 38, 38));
        EXPECT_EQ(now.substr(k * 42 + 38, 4), std::string(4, '\0'));
      }
      EXPECT_EQ(logged("[macros] migrated 10 slots 38->42"), 1);
    }
  }
}

TEST_F(BagFixture, AFileThatWillNotOpenIsTriedElevenTimesTwoSecondsApartInAll) {
  PropM::PropBagInitialize();
  PropM::PropBagClose();
  const fs::path f = bag() / "late";
  fs::create_directory(f);  // a folder cannot be opened as a file
  int64_t attempts = 1;
  PropM::StoreHooks().Sleep = [&](int64_t ms) {
    slept += ms;
    ++attempts;
    if (slept >= 900 && fs::is_directory(f)) {
      fs::remove(f);
      Put(f, "x");
    }
  };
  EXPECT_TRUE(PropM::OpenBagFileWithRetry(fw::FolderItem(f.string()), true));
  EXPECT_EQ(attempts, 6);
  fs::remove(f);
  fs::create_directory(f);
  slept = 0;
  PropM::StoreHooks().Sleep = [&](int64_t ms) { slept += ms; };
  EXPECT_FALSE(PropM::OpenBagFileWithRetry(fw::FolderItem(f.string()), true));
  EXPECT_EQ(slept, 2000);
}

// A file of the bag missing or locked is told and the program ends, with nothing changed on
// disk; a bag whose making was cut short (some files missing, the others empty) is completed.
TEST_F(BagFixture, AMissingOrLockedFileIsToldAndChangesNothing) {
  const std::string missing = "is missing from PropBag.bundle. Your prop bag seems damaged, you may need to delete "
                              "PropBag.bundle and install KeldarChat again.";
  const std::string locked = "could not be opened (the file is locked). This can happen right after installing, "
                             "while the antivirus is still checking it. Please open KeldarChat again.";
  struct Case {
    const char* what;
    const char* file;
    bool asFolder;  // else removed
    std::string told;
    bool showsFolder;
  } cases[] = {
      { "macro missing", "macro", false, "The file 'macro' " + missing, true },
      { "index missing", "KeldarChat.pids", false, "The file 'KeldarChat.pids' " + missing, true },
      { "data missing", "KeldarChat.props", false, "The file 'KeldarChat.props' " + missing, true },
      { "index locked", "KeldarChat.pids", true, "'KeldarChat.pids' " + locked, false },
      { "data locked", "KeldarChat.props", true, "'KeldarChat.props' " + locked, false },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PropM::ResetBagStore();
    fs::remove_all(bag());
    PropM::PropBagInitialize();
    ASSERT_TRUE(PropM::PropBagWrite(Record("hat", 0x40, std::string(100, 'h')), 5, 6, 0));
    PropM::PropBagClose();
    fs::remove(bag() / c.file);
    if (c.asFolder) fs::create_directory(bag() / c.file);
    auto snapshot = [&] {
      std::set<std::string> files;
      for (const auto& e : fs::directory_iterator(bag()))
        files.insert(e.path().filename().string() + ":" + (e.is_directory() ? "<folder>" : Bytes(e.path())));
      return files;
    };
    const std::set<std::string> before = snapshot();
    fatal.clear();
    shownFolder.clear();
    reopen();
    EXPECT_EQ(fatal, std::vector<std::string> {c.told});
    EXPECT_EQ(shownFolder, c.showsFolder ? data.string() : "");
    EXPECT_TRUE(Globals::pendingBagBackupMsg.empty());
    EXPECT_EQ(snapshot(), before) << "the bag's folder changed";
  }

  // Killed while the files of a new bag were being made: the rest are made, nothing is told.
  PropM::ResetBagStore();
  fs::remove_all(bag());
  PropM::PropBagInitialize();
  PropM::PropBagClose();
  fs::remove(bag() / "KeldarChat.props");
  fs::remove(bag() / "KeldarChat.pids");
  fatal.clear();
  reopen();
  EXPECT_TRUE(fatal.empty());
  EXPECT_TRUE(PropM::BagIsOpen());
  EXPECT_TRUE(PropM::PropBagWrite(Record("cap", 0x40, std::string(100, 'c')), 7, 8, 0));
}

// The bag folder cannot be made (its path is one the system refuses as too long): the
// folder's own message is the only one, and the program is ended without a second text.
TEST_F(BagFixture, ABagFolderThatCannotBeMadeIsToldOnce) {
  fs::path deep = data;
  while (deep.string().size() + 2 <= 4085) deep /= std::string(std::min<size_t>(200, 4085 - deep.string().size() - 1), 'd');
  ASSERT_LE(deep.string().size(), 4085u);
  fs::create_directories(deep);
  Globals::App.UserSupport = fw::FolderItem(deep.string());
  PropM::ResetBagStore();
  hooks();
  PropM::InstallDiskPropBag();
  boxes.clear();
  fatal.clear();
  PropM::PropBagInitialize();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Error creating directory " + (deep / "PropBag.bundle").string(), 0), 0u) << boxes[0];
  EXPECT_EQ(fatal, std::vector<std::string> {""}) << "a second message followed the folder's";
  EXPECT_FALSE(PropM::BagIsOpen());
}

TEST_F(BagFixture, RecordsAreAppendedWithTheirIndexEntryWithinTheSizeLimits) {
  PropM::PropBagInitialize();
  struct Case {
    size_t size;
    bool written;
  } cases[] = { { 7, false }, { 8, true }, { 3145728, true }, { 3145729, false } };
  int32_t id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const size_t before = PropM::PBid.size();
    const int64_t dataBefore = PropM::PropBagStream->Length();
    std::string r(c.size, 'r');
    r[0] = 2;
    EXPECT_EQ(PropM::PropBagWrite(r, ++id, 77, 0), c.written);
    EXPECT_EQ(PropM::PBid.size(), before + (c.written ? 1 : 0));
    EXPECT_EQ(PropM::PropBagStream->Length(), dataBefore + (c.written ? int64_t(c.size) : 0));
    if (c.written) {
      EXPECT_EQ(PropM::PBstart.back(), dataBefore);
      EXPECT_EQ(PropM::ReadBagRecord(int64_t(before)), r);
    }
  }
  flush();
  const std::string index = Bytes(bag() / "KeldarChat.pids");
  ASSERT_EQ(index.size(), 32u);
  EXPECT_EQ(index.substr(16), Entry(103, 77, 8, 3145728));
  // The names list follows the records while no loader runs.
  PropM::LoadPropNames::Finish();
  EXPECT_EQ(PropM::PBCachePropNames.size(), PropM::PBid.size());
}

TEST_F(BagFixture, TheBagStopsAtFourGigabytesAndSaysSoOnce) {
  PropM::PropBagInitialize();
  Globals::pendingBagBackupMsg = "backup notice";
  PropM::PropBagStream->SetLength(4294967288LL);  // sparse: no disk space is used
  EXPECT_TRUE(PropM::PropBagWrite(std::string(8, '\0'), 1, 1, 0));
  EXPECT_EQ(PropM::PBstart.back(), 4294967288LL);
  EXPECT_FALSE(PropM::PropBagWrite(std::string(9, '\0'), 2, 2, 0));
  EXPECT_FALSE(PropM::PropBagWrite(std::string(9, '\0'), 3, 3, 0));
  EXPECT_EQ(logged("[PropBagWrite] bag is full: 4294967296 bytes"), 1);
  EXPECT_EQ(Globals::pendingBagBackupMsg.rfind("backup notice\n", 0), 0u);
  EXPECT_NE(Globals::pendingBagBackupMsg.find("Cache Control > Purge Prop Cache"), std::string::npos);
  PropM::PropBagStream->SetLength(0);
}

TEST_F(BagFixture, AFailedWriteLeavesTheIndexWholeAndTheNextRecordAtTheNewEnd) {
  PropM::PropBagInitialize();
  ASSERT_TRUE(PropM::PropBagWrite(Record("a", 0x40, "1234"), 1, 1, 0));
  PropM::simulatePropBagWriteIOOnNext = true;
  EXPECT_FALSE(PropM::PropBagWrite(Record("b", 0x40, "5678"), 2, 2, 0));
  EXPECT_FALSE(PropM::simulatePropBagWriteIOOnNext);
  EXPECT_EQ(PropM::PBid.size(), 1u);
  EXPECT_EQ(logged("[PropBagWrite] IO error 665 writing prop id=2 len=48; entry skipped"), 1);
  ASSERT_TRUE(PropM::PropBagWrite(Record("c", 0x40, "9abc"), 3, 3, 0));
  flush();
  EXPECT_EQ(Bytes(bag() / "KeldarChat.pids").size(), 32u);
  EXPECT_EQ(PropM::PBstart[1], 48);
}

TEST_F(BagFixture, LookupsFindTheOldestIdOrTheNewestIdAndChecksum) {
  PropM::PropBagInitialize();
  for (int i = 0; i < 10; ++i) PropM::PropBagWrite(Record("p", 0x40, "data"), i == 3 || i == 9 ? 55 : 60 + i, 7, 0);
  EXPECT_EQ(PropM::BagFindProp(55, 0), 3);
  EXPECT_EQ(PropM::BagFindProp(55, 7), 9);
  EXPECT_EQ(PropM::BagFindProp(55, 8), -1);
  EXPECT_EQ(PropM::FindBagProp(55, 7), 9) << "through the prop formats' bag";
}

TEST_F(BagFixture, ScriptsFindTheNewestPropOfANameWhateverItsCase) {
  PropM::PropBagInitialize();
  PropM::PropBagWrite(Record("hat", 0x40, "1"), 1, 1, 0);
  PropM::PropBagWrite(Record("Hat", 0x40, "2"), 2, 2, 0);
  PropM::PropBagWrite(Record("cap", 0x40, "3"), 3, 3, 0);
  reopen();  // the names come from the disk now
  EXPECT_EQ(PropM::FindPropName("HAT"), 1);
  EXPECT_EQ(PropM::FindPropName("boots"), -1);
  Pref::disableZirnPropNames = true;
  EXPECT_EQ(PropM::FindPropName("hat"), -1);
  Pref::disableZirnPropNames = false;
}

TEST_F(BagFixture, TheReaderChecksEveryLengthBeforeItAllocates) {
  PropM::PropBagInitialize();
  const std::string payload(500, 'P');
  PropM::PropBagWrite(Record("plain", 0x40, std::string(4840, 'x')), 1, 1, 0);   // 0
  PropM::PropBagWrite(Record("head only", 0x40, ""), 2, 2, 0);                   // 1
  PropM::PropBagWrite(Advanced(500, payload), 3, 3, 0);                          // 2: exactly L − 4900
  PropM::PropBagWrite(Advanced(0, payload), 4, 4, 0);                            // 3
  PropM::PropBagWrite(Advanced(3145729, payload), 5, 5, 0);                      // 4
  PropM::PropBagWrite(Advanced(501, payload), 6, 6, 0);                          // 5
  PropM::PropBagWrite(std::string(20, '\x05'), 7, 7, 0);                          // 6: shorter than a head
  auto block = PropM::ReadBagBlock(0);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 4848u);
  EXPECT_EQ(block->substr(0, 2), BE16(3));
  EXPECT_EQ(PropM::ReadBagBlock(1)->size(), 8u);
  block = PropM::ReadBagBlock(2);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->substr(0, 8), BE16(5) + BE16(6) + BE16(150) + BE16(0x800));
  EXPECT_EQ(block->substr(8), payload);
  for (int64_t i : { 3, 4, 5 }) EXPECT_FALSE(PropM::ReadBagBlock(i)) << i;
  // Each line goes twice: to the crash ring under its tag and to the debug log.
  EXPECT_EQ(logged("[PROPM] RetrieveBagProp index=3 corrupt payloadLen=0 PBlen=5400"), 2);
  EXPECT_EQ(logged("[PROPM] RetrieveBagProp index=4 corrupt payloadLen=3145729 PBlen=5400"), 2);
  EXPECT_EQ(logged("[PROPM] RetrieveBagProp index=5 corrupt payloadLen=501 PBlen=5400"), 2);
  EXPECT_FALSE(PropM::ReadBagBlock(6));
  // Entries that point past the data or carry impossible lengths: the placeholder, no line.
  struct Bad {
    int64_t start;
    uint32_t len;
  } bad[] = { { 0, 7 }, { 0, 3145729 }, { 1 << 30, 44 }, { 0, 1 << 24 } };
  kc_test::ClearCrashRing();
  for (const auto& b : bad) {
    PropM::PBid.push_back(9);
    PropM::PBcrc.push_back(9);
    PropM::PBstart.push_back(b.start);
    PropM::PBlen.push_back(b.len);
    const int64_t i = int64_t(PropM::PBid.size()) - 1;
    EXPECT_FALSE(PropM::ReadBagBlock(i));
    auto p = PropM::RetrieveBagProp(i);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ID, 9);
    EXPECT_TRUE(p->isPlaceholder);
  }
  EXPECT_EQ(logged("RetrieveBagProp"), 0);
  EXPECT_THROW(PropM::ReadBagBlock(1000), fw::OutOfBoundsException);
}

TEST_F(BagFixture, TheReadersFaultSwitchesActOnceEach) {
  PropM::PropBagInitialize();
  PropM::PropBagWrite(Advanced(500, std::string(500, 'P')), 3, 3, 0);
  PropM::simulatePropBagReadIOOnNext = true;
  PropM::simulatePropBagCorruptPayloadOnNext = true;
  EXPECT_FALSE(PropM::ReadBagBlock(0));
  EXPECT_EQ(logged("[PROPM] RetrieveBagProp index=0 skipped (errno=131 msg='Synthetic IO 131 from ~crashtest propread')"), 2);
  EXPECT_TRUE(PropM::simulatePropBagCorruptPayloadOnNext) << "the read never reached the length";
  EXPECT_FALSE(PropM::ReadBagBlock(0));
  EXPECT_EQ(logged("[PROPM] RetrieveBagProp index=0 corrupt payloadLen=2147483647"), 2);
  EXPECT_TRUE(PropM::ReadBagBlock(0));
}

TEST_F(BagFixture, APropFromTheBagDecodesIntoTheCacheAfterARestart) {
  PropM::PropBagInitialize();
  // A real prop, made by the encoder and filed in the bag the way the editors do.
  const auto made = PropM::makepropdata(proptest::Filled44(0xFFC80A0Au), PropM::PropFormat20Bit, 3, 4, false, nullptr, 0, 0, "", 0, "red");
  ASSERT_TRUE(made.filed);
  flush();
  reopen();
  PropM::ResetPropCache();
  const int64_t index = PropM::FindBagProp(made.id, made.crc);
  ASSERT_GE(index, 0);
  auto p = PropM::RetrieveBagProp(index);
  ASSERT_TRUE(p && p->PROP);
  EXPECT_FALSE(p->isPlaceholder);
  EXPECT_EQ(p->PROP->Width(), 44);
  const uint32_t px = p->PROP->Pixels()[20 * 44 + 20];  // red, within the format's steps
  EXPECT_GT(px >> 16 & 0xFF, 180u);
  EXPECT_LT(px & 0xFF, 40u);
  // Filed in the current category (the Bag) as a new prop, on disk too.
  EXPECT_EQ(PropM::PropCatagories[1]->FindProp(int32_t(made.id)), 0);
}

TEST_F(BagFixture, AnEditedPropIsFiledAsTheSaveModeSays) {
  PropM::PropBagInitialize();
  for (int i = 1; i <= 3; ++i) {
    PropM::PropBagWrite(Record("p", 0x40, "d"), i, uint32_t(i), 0);
    ASSERT_TRUE(PropM::PropBagSaveFav(i, uint32_t(i), true));
  }
  PropM::PropBagWrite(Record("new", 0x40, "n"), 9, 9, 0);
  struct Case {
    int mode;
    int64_t oldId;
    std::vector<int32_t> after;
  } cases[] = {
      { 0, 2, { 1, 9, 3 } },   // in place of the old prop
      { 0, 7, { 1, 2, 3, 9 } },  // the old prop is not there: added
      { 1, 2, { 1, 2, 3, 9 } },
      { 2, 2, { 9, 1, 2, 3 } },
      { 0, 0, { 1, 2, 3, 9 } },  // not an edit: a new prop
  };
  auto& cat = *PropM::PropCatagories[1];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    cat.catID = { 1, 2, 3 };
    cat.catCRC = { 1, 2, 3 };
    cat.catStart = { PropM::PBstart[0], PropM::PBstart[1], PropM::PBstart[2] };
    cat.catLen = { PropM::PBlen[0], PropM::PBlen[1], PropM::PBlen[2] };
    ASSERT_EQ(cat.Resave(), 0);
    Pref::editPropSaveMode = int8_t(c.mode);
    PropM::mEditingOldPropID = c.oldId;
    PropM::Bag().PropBagSaveAfterEdit(9, 9);
    EXPECT_EQ(PropM::mEditingOldPropID, 0);
    EXPECT_EQ(cat.catID, c.after);
    // What the lists hold is what the next start reads.
    PropM::PropCatagory again("Bag", fw::FolderItem((bag() / "KeldarChat.favs").string()), 1, false);
    EXPECT_EQ(again.catID, c.after);
  }
}

TEST_F(BagFixture, TheFlushTimerSyncsBothFilesAndItsFaultSwitchSkipsOnlyTheData) {
  PropM::PropBagInitialize();
  PropM::PropBagWrite(Record("p", 0x40, "d"), 1, 1, 5);
  PropM::simulateFlushTimerIOOnNext = true;
  flush();
  EXPECT_EQ(logged("FlushTimer: IO 131 flushing PropBagStream, skipped"), 2) << "crash ring and debug line";
  EXPECT_EQ(logged("flushing PropBagIDStream"), 0);
  EXPECT_EQ(Bytes(bag() / "KeldarChat.pids").size(), 16u) << "the index was still flushed";
  // A closed bag: the timer only stops, the switch waits.
  PropM::PropBagClose();
  PropM::simulateFlushTimerIOOnNext = true;
  flush();
  EXPECT_TRUE(PropM::simulateFlushTimerIOOnNext);
}

// A steady stream of server props, one every 20 ms with a 200 ms flush delay, must not keep
// the sync from coming: its deadline is the first write's, not the last one's.
TEST_F(BagFixture, AStreamOfWritesDoesNotPostponeTheSyncWithoutEnd) {
  Pref::disableZirnPropNames = true;
  PropM::PropBagInitialize();
  PropM::simulateFlushTimerIOOnNext = true;  // the firing takes the switch back
  const double start = fw::Microseconds();
  int32_t id = 1;
  // Each write comes well inside the delay; the sync is due 200 ms after the first.
  while (PropM::simulateFlushTimerIOOnNext && fw::Microseconds() - start < 20e6) {
    ASSERT_TRUE(PropM::Bag().PropBagWrite(Record("s", 0x40, "d"), id, uint32_t(id), 200));
    ++id;
    fw::DoEvents(20);
  }
  EXPECT_FALSE(PropM::simulateFlushTimerIOOnNext) << id << " writes and no sync";
  // An earlier deadline asked for later still brings the sync forward.
  PropM::simulateFlushTimerIOOnNext = true;
  PropM::Bag().PropBagWrite(Record("s", 0x40, "d"), id++, 1, 60000);
  PropM::Bag().PropBagWrite(Record("s", 0x40, "d"), id++, 1, 1);
  for (const double at = fw::Microseconds(); PropM::simulateFlushTimerIOOnNext && fw::Microseconds() - at < 20e6;)
    fw::DoEvents(5);
  EXPECT_FALSE(PropM::simulateFlushTimerIOOnNext) << "the 1 ms deadline waited for the 60 s one";
  Pref::disableZirnPropNames = false;
}

TEST_F(BagFixture, PropsArrivingWhileTheBagIsClosedAreWrittenWhenItOpens) {
  PropM::PropBagInitialize();
  PropM::PropBagClose();
  EXPECT_FALSE(PropM::PropBagWrite(Record("late", 0x40, "d"), 42, 1, 0));
  PropM::PropBagInitialize();
  EXPECT_EQ(PropM::BagFindProp(42, 1), 0);
}

// What waits in memory while the bag is closed is held to a size as well as a count: a server
// pushing large props through a long purge does not fill the memory with them.
TEST_F(BagFixture, LargePropsArrivingWhileTheBagIsClosedWaitWithinASize) {
  PropM::PropBagInitialize();
  PropM::PropBagClose();
  const std::string big = Record("big", 0x40, std::string(3000000, 'x'));
  for (int32_t id = 1; id <= 40; ++id) EXPECT_FALSE(PropM::PropBagWrite(big, id, 7, 0));
  EXPECT_FALSE(PropM::PropBagWrite(Record("small", 0x40, "d"), 99, 7, 0)) << "still closed";
  PropM::PropBagInitialize();
  int32_t kept = 0;
  for (int32_t id = 1; id <= 40; ++id) kept += PropM::BagFindProp(id, 7) >= 0;
  EXPECT_GT(kept, 0);
  EXPECT_LE(int64_t(kept) * int64_t(big.size()), int64_t(64) << 20) << kept << " large props were held";
  EXPECT_GE(PropM::BagFindProp(99, 7), 0) << "a small one still fits under the size";
  // Once written, the room for waiting props is free again.
  PropM::PropBagClose();
  for (int32_t id = 101; id <= 104; ++id) PropM::PropBagWrite(big, id, 7, 0);
  PropM::PropBagInitialize();
  for (int32_t id = 101; id <= 104; ++id) EXPECT_GE(PropM::BagFindProp(id, 7), 0) << id;
}

TEST_F(BagFixture, TheServerGetsAClassicPropCompressedUnderItsOwnChecksumAndNoAdvancedOne) {
  PropM::PropBagInitialize();
  const std::string data(4840, 'z');
  PropM::PropBagWrite(Record("hat", 0x40, data), 11, 5, 0);
  PropM::PropBagWrite(Advanced(10, std::string(10, 'P')), 12, 6, 0);
  ASSERT_TRUE(KeldarSocketHooks::ServeBagProp);
  auto p = KeldarSocketHooks::ServeBagProp(11, 5);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->propId, 11);
  EXPECT_EQ(p->recordHead, Record("hat", 0x40, ""));
  EXPECT_EQ(fw::Compression::Inflate(p->payload), data);
  EXPECT_EQ(p->checksum, PropM::GenerateCRC(p->payload));
  EXPECT_FALSE(KeldarSocketHooks::ServeBagProp(12, 6));
  EXPECT_FALSE(KeldarSocketHooks::ServeBagProp(13, 0));
}

// The debug command's one-shot faults never outlive the bag they were set for.
TEST(PropBagFaultSwitches, AllAreOffOnceTheStoreIsReset) {
  bool* switches[] = {&PropM::simulatePropBagWriteIOOnNext,  &PropM::simulatePropBagReadIOOnNext,
                      &PropM::simulatePropBagCorruptPayloadOnNext, &PropM::simulateFlushTimerIOOnNext,
                      &PropM::simulateGetPropAsPNGIOOnNext,  &PropM::simulateQueryPropRequestIOOnNext,
                      &PropM::simulatePOSTNewIOOnNext,       &PropM::simulateMacroSetIOOnNext,
                      &PropM::simulateMacrosCellIOOnNext};
  for (bool* s : switches) *s = true;
  PropM::ResetBagStore();
  for (bool* s : switches) EXPECT_FALSE(*s);
}
