// The purge: what it keeps (categories, macros, smiley faces), what it drops, how it reports,
// and that a failure or a kill at any moment leaves a whole bag, the old one or the new.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "props/PropRooms.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/ForkedChild.h"

using namespace bagtest;

namespace {

std::string recordFor(int32_t id, uint32_t crc, size_t size = 200) {
  std::string data(size, char('a' + (uint32_t(id) + crc) % 26));
  return Record("p" + std::to_string(id), 0x40, data);
}

struct ShownRoom : PropRoom {
  std::vector<int64_t> none;
  std::vector<std::shared_ptr<PropInfo>> worn;
  std::vector<int64_t> loose { 0 };
  std::vector<std::string> lines;
  int reloads = 0;
  const std::vector<int64_t>& PropOwnIDs() const override { return none; }
  int64_t UserCount() const override { return 0; }
  std::vector<std::shared_ptr<PropInfo>>& WornProps(int64_t) override { return worn; }
  const PropInfo* FaceProp(int64_t) const override { return nullptr; }
  int64_t UserX(int64_t) const override { return 0; }
  int64_t UserY(int64_t) const override { return 0; }
  bool& UserHeadprop(int64_t) override {
    static bool b = false;
    return b;
  }
  void UserInitAnimate(int64_t) override {}
  const std::vector<int64_t>& LoosePropIDs() const override { return loose; }
  int64_t LoosePropX(int64_t) const override { return 0; }
  int64_t LoosePropY(int64_t) const override { return 0; }
  void PropPaintRect(int64_t, int64_t, int64_t, int64_t) override {}
  void PropFlushSoon() override {}
  void PropReloadAll() override { ++reloads; }
  void PropLogLine(const std::string& text, fw::Color) override { lines.push_back(text); }
};
struct OneRoom : PropRooms {
  ShownRoom* room;
  explicit OneRoom(ShownRoom* r) : room(r) {}
  std::vector<PropRoom*> Rooms() override { return { room }; }
  PropRoom* CurrentRoom() override { return room; }
};

struct PurgeFixture : BagFixture {
  ShownRoom room;
  void SetUp() override {
    BagFixture::SetUp();
    PropM::SetPropRooms(std::make_shared<OneRoom>(&room));
  }
  void TearDown() override {
    PropM::SetPropRooms(nullptr);
    BagFixture::TearDown();
  }
  void write(int32_t id, uint32_t crc, size_t size = 200) {
    ASSERT_TRUE(PropM::PropBagWrite(recordFor(id, crc, size), id, crc, 0));
  }
  static std::vector<std::pair<int32_t, uint32_t>> index() {
    std::vector<std::pair<int32_t, uint32_t>> out;
    for (size_t k = 0; k < PropM::PBid.size(); ++k) out.push_back({ PropM::PBid[k], PropM::PBcrc[k] });
    return out;
  }
  // Every entry of every category names a record of its own prop.
  static void categoriesPointAtTheirRecords() {
    for (const auto& c : PropM::PropCatagories)
      for (size_t i = 0; i < c->catID.size(); ++i) {
        const int64_t k = PropM::BagFindProp(c->catID[i], c->catCRC[i]);
        ASSERT_GE(k, 0) << c->name << " " << c->catID[i];
        EXPECT_EQ(c->catStart[i], PropM::PBstart[size_t(k)]);
        EXPECT_EQ(PropM::ReadBagRecord(k), recordFor(c->catID[i], c->catCRC[i], PropM::PBlen[size_t(k)] - 44));
      }
  }
};

std::string macroRecord(std::vector<int32_t> ids) {
  std::string r;
  ids.resize(9, 0);
  for (int32_t id : ids) r += BE32(uint32_t(id));
  return r + std::string(1, '\x02') + std::string(1, '\x03') + BE32(0);
}

}  // namespace

TEST_F(PurgeFixture, ThePurgeKeepsWhatCategoriesMacrosAndFacesUseAndDropsTheRest) {
  PropM::PropBagInitialize();
  write(10, 1);  // in two categories and twice in one
  write(11, 1);  // cached from someone else: dropped
  write(12, 1);  // in the trash: kept
  write(20, 1);  // two checksums of a macro's prop: both kept
  write(20, 2);
  write(30, 1);  // written twice with the same checksum: one record
  write(30, 1);
  // Smiley faces: the newer copy of face 1 is kept; one without the 32-bit bit is dropped.
  auto face = [](int16_t flags, char fill) {
    return Record("face", flags, std::string(7788 - 44, fill));
  };
  PropM::PropBagWrite(face(256, 'o'), -2147483648, 1, 0);
  PropM::PropBagWrite(face(256, 'n'), -2147483648, 1, 0);
  PropM::PropBagWrite(face(0x40, 'x'), -2147483647, 2, 0);
  PropM::PropCatagories.push_back(
      std::make_shared<PropM::PropCatagory>("Hats", PropM::TheBag.Child("2-Hats.favs"), 1, true));
  auto& bagCat = *PropM::PropCatagories[1];
  auto& hats = *PropM::PropCatagories[2];
  bagCat.SaveProp(10, 1, true);
  bagCat.SaveProp(30, 1, true);
  hats.SaveProp(10, 1, true);
  hats.SaveProp(10, 1, true);
  PropM::PropCatagories[0]->SaveProp(12, 1, true);
  PropM::PropBagMacroStream->Write(macroRecord({ 20 }));
  flush();
  const size_t before = PropM::PBid.size();

  PropM::purgeprops();

  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(PropM::BagIsOpen());
  EXPECT_EQ(index(), (std::vector<std::pair<int32_t, uint32_t>> {
                         { 10, 1 }, { 30, 1 }, { 12, 1 }, { 20, 1 }, { 20, 2 }, { -2147483648, 1 } }));
  const int64_t faceAt = PropM::BagFindProp(-2147483648, 1);
  EXPECT_EQ(PropM::ReadBagRecord(faceAt)->substr(44, 3), "nnn");
  ASSERT_EQ(PropM::PropCatagories.size(), 3u);
  EXPECT_EQ(PropM::PropCatagories[2]->catID, (std::vector<int32_t> { 10, 10 }));
  categoriesPointAtTheirRecords();
  EXPECT_EQ(Bytes(bag() / "Version"), std::string(1, '\x01'));
  EXPECT_EQ(Bytes(bag() / "macro"), macroRecord({ 20 }));
  EXPECT_FALSE(fs::exists(data / "PropBag.bundle.purge"));
  EXPECT_FALSE(fs::exists(data / "PropBag.bundle.old"));
  ASSERT_EQ(room.lines.size(), 1u);
  EXPECT_EQ(room.lines[0], std::to_string(before - 6) + " props were purged.");
  EXPECT_EQ(room.reloads, 1);
  // The bag takes new props again, after the rebuilt ones.
  write(40, 1);
  EXPECT_EQ(PropM::PBid.size(), 7u);
}

TEST_F(PurgeFixture, DamagedCategoryEntriesLeaveTheCategoryAndTheUserIsTold) {
  PropM::PropBagInitialize();
  write(10, 1);
  auto& cat = *PropM::PropCatagories[1];
  cat.SaveProp(10, 1, true);
  // An entry of a prop the bag lacks, one with id 0 and one too short to be a prop.
  for (auto e : { std::pair<int32_t, uint32_t> { 99, 9 }, { 0, 1 } }) {
    cat.catID.push_back(e.first);
    cat.catCRC.push_back(e.second);
    cat.catStart.push_back(0);
    cat.catLen.push_back(200);
  }
  cat.Resave();
  PropM::purgeprops();
  EXPECT_EQ(PropM::PropCatagories[1]->catID, (std::vector<int32_t> { 10 }));
  ASSERT_EQ(room.lines.size(), 2u);
  EXPECT_EQ(room.lines[1], "There was an error in your prop bag, some damaged props were removed.");
}

TEST_F(PurgeFixture, AFailedPurgeKeepsTheOldBagOpenAndSaysWhy) {
  PropM::PropBagInitialize();
  write(10, 1);
  write(11, 1);
  PropM::PropCatagories[1]->SaveProp(10, 1, true);
  flush();
  // A category without a file cannot be rebuilt.
  PropM::PropCatagories.push_back(std::make_shared<PropM::PropCatagory>("Lost", fw::FolderItem(), 1, true));
  PropM::purgeprops();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Something went wrong while purging your prop bag (error 100).");
  EXPECT_TRUE(PropM::BagIsOpen());
  EXPECT_EQ(PropM::PBid.size(), 2u) << "nothing dropped";
  EXPECT_FALSE(fs::exists(data / "PropBag.bundle.purge"));
  write(12, 1);
}

TEST_F(PurgeFixture, APurgeWaitsWhileACategoryCouldNotBeRead) {
  PropM::PropBagInitialize();
  write(10, 1);
  PropM::PropCatagories[1]->LoadFailed = true;
  PropM::purgeprops();
  EXPECT_EQ(PropM::PBid.size(), 1u);
  EXPECT_EQ(logged("[PROPBAG] purge skipped: category 'Bag' could not be read at startup"), 1);
  EXPECT_TRUE(PropM::BagIsOpen());
}

TEST_F(PurgeFixture, OpeningFinishesOrUndoesACutFolderSwap) {
  struct Case {
    const char* what;
    bool liveThere, stagingThere, stagingComplete, oldThere;
    const char* expect;  // whose bag opens
    const char* staging = "PropBag.bundle.purge";
  } cases[] = {
      { "cut between the two renames, new bag complete", false, true, true, true, "new" },
      { "cut between the two renames, new bag not marked", false, true, false, true, "old" },
      { "cut before the old bag was deleted", true, false, false, true, "live" },
      { "cut while the new bag was being built", true, true, false, false, "live" },
      { "a restore cut between its renames", false, true, true, true, "new", "PropBag.bundle.restore" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PropM::ResetBagStore();
    hooks();
    PropM::InstallDiskPropBag();
    for (const char* f : { "PropBag.bundle", "PropBag.bundle.purge", "PropBag.bundle.restore", "PropBag.bundle.old" })
      fs::remove_all(data / f);
    auto makeBag = [&](const char* folder, int32_t id) {
      fs::create_directories(data / folder);
      for (const char* f : { "macro", "KeldarChat.favs", "Trash.favs" }) Put(data / folder / f, "");
      Put(data / folder / "KeldarChat.props", recordFor(id, 1));
      Put(data / folder / "KeldarChat.pids", Entry(id, 1, 0, uint32_t(recordFor(id, 1).size())));
    };
    if (c.liveThere) makeBag("PropBag.bundle", 1);
    if (c.stagingThere) makeBag(c.staging, 2);
    if (c.stagingComplete) Put(data / c.staging / "complete", "1");
    if (c.oldThere) makeBag("PropBag.bundle.old", 3);
    PropM::PropBagInitialize();
    ASSERT_EQ(PropM::PBid.size(), 1u);
    const int32_t want = std::string(c.expect) == "new" ? 2 : std::string(c.expect) == "old" ? 3 : 1;
    EXPECT_EQ(PropM::PBid[0], want);
    EXPECT_FALSE(fs::exists(data / c.staging));
    EXPECT_FALSE(fs::exists(data / "PropBag.bundle.old"));
    EXPECT_FALSE(fs::exists(bag() / "complete"));
  }
}

TEST_F(PurgeFixture, MacrosAreSearchedRecordByRecordFromTheEnd) {
  const std::string two = macroRecord({ 5, 6 }) + macroRecord({ 7 });
  EXPECT_TRUE(PropM::searchMacros(two, 6));
  EXPECT_TRUE(PropM::searchMacros(two, 7));
  EXPECT_FALSE(PropM::searchMacros(two, 8));
  EXPECT_FALSE(PropM::searchMacros("", 5));
  // A size that is no multiple of 42: the bytes before the last whole records are not read.
  EXPECT_FALSE(PropM::searchMacros(BE32(9) + macroRecord({ 1 }), 9));
}

// A child purges a bag of a few thousand props and is killed at a random moment; the next
// opening has the whole old set or the whole new one, and every category entry reads back.
TEST_F(PurgeFixture, KilledDuringAPurgeTheBagOpensWithAllTheOldSetOrAllTheNew) {
  Pref::disableZirnPropNames = true;
  std::mt19937 random(7);
  int64_t sawOld = 0, sawNew = 0, spanUs = 0, firstSpanUs = 0;
  // A loaded machine may purge slower or faster than in the first round: while one outcome is
  // still missing, more rounds follow and the span of kill times stretches or shrinks.
  for (int round = 0; round < 50 || ((sawOld == 0 || sawNew == 0) && round < 250); ++round) {
    SCOPED_TRACE(round);
    if (round >= 20 && round % 10 == 0) {
      if (sawNew == 0) spanUs = std::min(firstSpanUs * 20, spanUs * 3 / 2);
      else if (sawOld == 0) spanUs = std::max<int64_t>(1000, spanUs * 2 / 3);
    }
    PropM::ResetBagStore();
    hooks();
    PropM::InstallDiskPropBag();
    for (const char* f : { "PropBag.bundle", "PropBag.bundle.purge", "PropBag.bundle.old" }) fs::remove_all(data / f);
    PropM::PropBagInitialize();
    for (int32_t id = 1; id <= 1500; ++id) {
      PropM::PropBagWrite(recordFor(id, 1, 2000), id, 1, 0);
      if (id % 2) PropM::PropCatagories[1]->SaveProp(id, 1, false);
    }
    flush();
    PropM::PropCatagories[1]->PropStream->Flush();
    PropM::PropBagClose();

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    kc_test::ForkedChild child([&] {
      close(fds[0]);
      PropM::ResetBagStore();
      hooks();
      PropM::InstallDiskPropBag();
      PropM::PropBagInitialize();
      (void)!::write(fds[1], "s", 1);
      PropM::purgeprops();
    });
    close(fds[1]);
    char started;
    (void)!::read(fds[0], &started, 1);
    close(fds[0]);
    const auto begun = std::chrono::steady_clock::now();
    if (round == 0) {
      // the first purge runs to its end: its length spreads the later kills over the
      // whole purge and a little past it, however fast this machine is just now
      ASSERT_TRUE(child.Wait());
      const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
      spanUs = firstSpanUs = std::max<int64_t>(1000, took.count() * 5 / 4);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, spanUs)(random)));
      child.Kill();
      child.Wait();
    }

    reopen();
    const size_t n = PropM::PBid.size();
    ASSERT_TRUE(n == 1500 || n == 750) << n << " props";
    if (round == 0) ASSERT_EQ(n, 750u) << "an unkilled purge ends with the new set";
    else (n == 1500 ? sawOld : sawNew)++;
    ASSERT_EQ(PropM::PropCatagories[1]->catID.size(), 750u);
    categoriesPointAtTheirRecords();
  }
  EXPECT_GT(sawOld, 0) << "kills spread over " << spanUs << " us";
  EXPECT_GT(sawNew, 0) << "kills spread over " << spanUs << " us";
  Pref::disableZirnPropNames = false;
}
