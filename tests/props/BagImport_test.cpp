// The two imports on files the tests write: a classic prop file in both byte orders with
// its damaged cases, size limits, a zip bomb and the whole-table walk; an older bag folder
// with duplicates, a 4 GB length and a version-0 category file.
#include <gtest/gtest.h>

#include "core/ProgressGuard.h"
#include "core/Strings.h"
#include "platform/data/Compression.h"
#include "props/BagImport.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/BagFiles.h"
#include "tests/support/ClassicPropFile.h"

namespace {

namespace bf = kc_test::bagfiles;
using kc_test::ClassicFile;
using kc_test::ClassicProp;
namespace fs = std::filesystem;

std::string solid(char c, size_t n) { return std::string(n, c); }

struct ImportFixture : bagtest::BagFixture {
  fs::path file;
  std::vector<int64_t> progress;
  void SetUp() override {
    BagFixture::SetUp();
    bf::WriteBag(bag(), {}, {{"Trash.favs", {}}, {"KeldarChat.favs", {}}});
    reopen();
    PropM::StoreHooks().ProgressValue = [this](int64_t v) { progress.push_back(v); };
    file = data / "Keldar.prp";
  }
  PropM::ImportEnd run(const ClassicFile& f, PropM::ClassicImportOptions o = {}) {
    bagtest::Put(file, f.bytes());
    auto s = fw::BinaryStream::Open(fw::FolderItem(file.string()), false);
    return PropM::ImportClassicPropFile(*s, o);
  }
  std::vector<int32_t> mainIds() { return PropM::PropCatagories[1]->catID; }
  // The record the bag holds for an id, as read back from the data file after a flush.
  std::string stored(int32_t id) {
    flush();
    const int64_t i = PropM::FindBagProp(id, 0);
    if (i < 0) return {};
    return bagtest::Bytes(bag() / "KeldarChat.props").substr(size_t(PropM::PBstart[size_t(i)]), PropM::PBlen[size_t(i)]);
  }
};

TEST_F(ImportFixture, ClassicFileInEitherByteOrder) {
  for (bool little : {true, false}) {
    SetUp();
    ClassicFile f;
    f.little = little;
    const std::string pixels = solid('\x07', 7744);
    f.props = {{10, 0xAAu, "Hat", 0x100, fw::Compression::Compress(pixels)},
               {11, 0xBBu, "", 0, "\x01\x02\x03"},
               {12, 0xCCu, "Skipped", 0, "x"}};
    f.favs = {{10, 0xAAu}, {11, 0xBBu}, {99, 1}};  // 99 names no record
    EXPECT_EQ(run(f), PropM::ImportEnd::Done) << little;
    EXPECT_EQ(mainIds(), (std::vector<int32_t> {11, 10})) << "the list is walked from its end";
    const std::string hat = stored(10);
    ASSERT_EQ(hat.size(), 44u + 7744u);
    EXPECT_EQ(hat.substr(0, 4), std::string("\x03Hat", 4));
    EXPECT_EQ(hat.substr(42, 2), std::string("\x01\x00", 2)) << "the header is big-endian in the bag";
    EXPECT_EQ(hat.substr(44), pixels) << "the image is stored inflated";
    EXPECT_EQ(stored(11).substr(0, 32), std::string(32, '\0')) << "no name position: an empty name field";
    EXPECT_EQ(PropM::FindBagProp(12, 0), -1);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(PropM::CurrentClassicTable().records.empty());
    EXPECT_FALSE(ProgressGuard::Busy());
    // The category reached its file without waiting for another write.
    EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs"), (std::vector<int32_t> {11, 10}));
    TearDown();
  }
}

TEST_F(ImportFixture, DamagedFilesStopBeforeWritingAnything) {
  struct Case {
    const char* what;
    int32_t count, favLength, field0;
  } cases[] = {
      {"no records", 0, INT32_MIN, 0},
      {"a negative count", -3, INT32_MIN, 0},
      {"a count that cannot fit in the file", 0x7FFFFFFF, INT32_MIN, 0},
      {"an empty favourites list", INT32_MIN, 0, 0},
      {"a favourites list past the end", INT32_MIN, 0x7FFFFFF0, 0},
      {"a negative header field", INT32_MIN, INT32_MIN, -1},
  };
  for (const auto& c : cases) {
    boxes.clear();
    ClassicFile f;
    f.props = {{10, 1, "a", 0, "xyz"}};
    f.favs = {{10, 1}};
    f.countOverride = c.count;
    f.favLengthOverride = c.favLength;
    f.headerField0 = c.field0;
    EXPECT_EQ(run(f), PropM::ImportEnd::Damaged) << c.what;
    EXPECT_EQ(boxes, (std::vector<std::string> {Strings::bagImportBadFile()})) << c.what;
    EXPECT_TRUE(PropM::PBid.empty()) << c.what;
  }
  // A file shorter than its header is damaged too, not read past its end.
  bagtest::Put(file, "short");
  auto s = fw::BinaryStream::Open(fw::FolderItem(file.string()), false);
  EXPECT_EQ(PropM::ImportClassicPropFile(*s, {}), PropM::ImportEnd::Damaged);
}

// A name longer than the bag's name field is cut on a character boundary, never inside one.
TEST_F(ImportFixture, LongNamesAreCutWholeCharactersFirst) {
  ClassicFile f;
  const std::string accent = "\xC3\xA9";  // one character, two bytes, at bytes 31 and 32
  f.props = {{1, 1, std::string(30, 'a') + accent + "z", 0, "x"}, {2, 2, std::string(40, 'b'), 0, "x"}};
  f.favs = {{1, 1}, {2, 2}};
  EXPECT_EQ(run(f), PropM::ImportEnd::Done);
  EXPECT_EQ(stored(1).substr(0, 32), char(30) + std::string(30, 'a') + '\0');
  EXPECT_EQ(stored(2).substr(0, 32), char(31) + std::string(31, 'b'));
}

TEST_F(ImportFixture, SizeLimitsAndBlocksThatDoNotInflate) {
  ClassicFile f;
  f.props = {{1, 1, "twelve", 0, ""},
             {2, 2, "thirteen", 0, "x"},
             {3, 3, "7999", 0, solid('y', 7987)},
             {4, 4, "8000", 0, solid('z', 7988)},
             // 1 MiB of zeros in a tiny block: past the 7744 bytes of its format
             {5, 5, "bomb", 0x100, fw::Compression::Compress(std::string(1 << 20, '\0'))},
             {6, 6, "garbage", 0x100, "not zlib at all"},
             // a size field that reaches past the end of the file
             {7, 7, "long", 0, "w", 7000}};
  for (const auto& p : f.props) f.favs.push_back({p.id, p.crc});
  EXPECT_EQ(run(f), PropM::ImportEnd::Done);
  for (int32_t id : {1, 4, 5, 6, 7}) EXPECT_EQ(PropM::FindBagProp(id, 0), -1) << id;
  for (int32_t id : {2, 3}) EXPECT_GE(PropM::FindBagProp(id, 0), 0) << id;
  EXPECT_EQ(mainIds(), (std::vector<int32_t> {3, 2}));
  EXPECT_EQ(progress.size(), 7u) << "every entry advances the progress, skipped or not";
}

TEST_F(ImportFixture, WholeTableWalkAndPropsAlreadyInTheBag) {
  ClassicFile f;
  f.props = {{1, 0x11, "plain", 0, "p"}, {2, 0x22, "packed", 0x100, fw::Compression::Compress(solid('q', 7744))},
             {3, 0x33, "other", 0, "o"}};
  f.favs = {{1, 0x11}};
  PropM::ClassicImportOptions all;
  all.wholeTable = true;
  all.compressedOnly = true;
  EXPECT_EQ(run(f, all), PropM::ImportEnd::Done);
  EXPECT_EQ(mainIds(), (std::vector<int32_t> {2})) << "only the compressed prop, found by its record's id";
  EXPECT_EQ(PropM::PBcrc.back(), 0x22u) << "the checksum at the record's end";
  all.compressedOnly = false;
  const size_t before = PropM::PBid.size();
  EXPECT_EQ(run(f, all), PropM::ImportEnd::Done);
  EXPECT_EQ(mainIds(), (std::vector<int32_t> {2, 3, 1}));
  EXPECT_EQ(PropM::PBid.size(), before + 2) << "prop 2 is in the bag already: not written again";

  // A prop the bag holds but the category does not is entered without a new record.
  PropM::PropCatagories[1]->RemoveProp(0);
  const size_t records = PropM::PBid.size();
  EXPECT_EQ(run(f, all), PropM::ImportEnd::Done);
  EXPECT_EQ(PropM::PBid.size(), records);
  EXPECT_EQ(mainIds().size(), 3u);
}

TEST_F(ImportFixture, CancelKeepsWhatWasDoneAndAPurgeIsRefusedMeanwhile) {
  ClassicFile f;
  for (int i = 1; i <= 4; ++i) f.props.push_back({i, uint32_t(i), "p", 0, "d"});
  for (const auto& p : f.props) f.favs.push_back({p.id, p.crc});
  int asked = 0;
  bool busyInside = false;
  PropM::ClassicImportOptions o;
  o.cancelled = [&] {
    busyInside = ProgressGuard::Busy();
    PropM::purgeprops();  // as a menu command reached through the progress window's events
    return ++asked == 3;
  };
  EXPECT_EQ(run(f, o), PropM::ImportEnd::Cancelled);
  EXPECT_TRUE(busyInside);
  EXPECT_EQ(mainIds(), (std::vector<int32_t> {4, 3})) << "the purge did not run and the two done stay";
  EXPECT_FALSE(fs::exists(data / "PropBag.bundle.purge"));
  EXPECT_FALSE(ProgressGuard::Busy());
}

TEST_F(ImportFixture, OlderBagFolder) {
  const fs::path old = data / "Old" / "PropBag.bundle";
  std::vector<bf::Prop> props = {{"a", 1, 0x1, 10, 10, 10}, {"b", 2, 0x2, 20, 20, 20}, {"c", 3, 0x3, 30, 30, 30}};
  const auto starts = bf::WriteBag(old, props,
                                   {{"Trash.favs", {2}}, {"KeldarChat.favs", {0, 1}}, {"2-Hats.favs", {1}}});
  // One entry claims 4 GB, one lies past the end; a version-0 file of 14-byte records.
  bf::Put(old / "3-Bad.favs", bf::BE32(7) + bf::BE32(7) + bf::BE32(starts[0]) + bf::BE32(0xFFFFFFF0u) +
                                  bf::BE32(8) + bf::BE32(8) + bf::BE32(0x7FFFFFF0u) + bf::BE32(100));
  bf::Put(old / "4-V0.favs", bf::BE32(1) + bf::BE32(1) + bf::BE32(starts[0]) + bf::BE16(7788) +
                                 bf::BE32(2) + bf::BE32(2) + bf::BE32(starts[1]) + bf::BE16(7788));
  const std::string before = bf::Read(old / "KeldarChat.props");
  const auto r = PropM::ImportOlderBagFolder(fw::FolderItem(old.string()));
  EXPECT_EQ(r.end, PropM::ImportEnd::Done);
  EXPECT_EQ(r.written, 3);
  EXPECT_GE(r.rejected, 2);
  EXPECT_EQ(r.entered, 4) << "a prop listed in two older categories gets two entries";
  auto ids = mainIds();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int32_t> {1, 2, 2, 3}));
  EXPECT_EQ(stored(2).substr(0, 2), "\x01"
                                    "b");
  EXPECT_EQ(bf::Read(old / "KeldarChat.props"), before) << "the older folder is never written";
  EXPECT_EQ(bf::FavIds(bag() / "KeldarChat.favs").size(), 4u) << "the category is flushed at the end";

  EXPECT_EQ(PropM::ImportOlderBagFolder(fw::FolderItem((data / "Old").string())).end, PropM::ImportEnd::Damaged);
  EXPECT_EQ(boxes.back(), Strings::bagImportReadFailed());
}

}  // namespace
