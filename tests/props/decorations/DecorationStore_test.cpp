// The store on a temporary data folder: the folder scan, sidecars, order, the box around a
// tag, ids, save and delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "props/decorations/DecorationManager.h"
#include "tests/props/decorations/DecorationTestKit.h"

namespace {

namespace DM = DecorationManager;
using decotest::Png;
using decotest::Store;

// Covers which names the scan accepts, what a record holds with and without a sidecar, how file
// times order the list, and what a repeated scan leaves alone. The parts build on each other:
// later scans add to the registry that the first one filled.
TEST(DecorationStore, TheScanTakesFilesNamedByAnIdAndTheirSidecars) {
  Store store;
  const std::string png = Png(30, 10);
  // The bytes are a good PNG, so only the name can cause a skip: a leading zero, a sign, a point,
  // trailing letters, no digits, the id 0, or an extension that is not a picture's.
  for (const char* skipped : {"0123.png", "-5.png", "1.5.png", "12abc.png", "abc.webp", "0.png", "9.dat", "8.kcdeco"})
    store.Write(skipped, png);
  // A folder with a picture's name, sharing its id with 7.webp below; the record must come from
  // the file, as its format shows later.
  std::filesystem::create_directories(store.Folder() / "7.png");
  store.Write("123.PNG", png);
  // The scan does not decode a WebP, so even these bytes earn a record with a placeholder. The PNG
  // 8 below is decoded at once and fails.
  store.Write("7.webp", "not even a picture");
  store.Write("7.dat", "c0ffee\nwebp\nStar\n99\nann");
  store.Write("8.png", "not a picture");  // skipped with its sidecar
  DM::Init();
  ASSERT_TRUE(DM::mDecos);
  std::vector<int64_t> ids;
  for (const auto& e : *DM::mDecos) ids.push_back(e.first);
  // Compares in the registry's own order, so this also expects it to run by ascending id.
  EXPECT_EQ(ids, (std::vector<int64_t> {7, 123}));

  // Without a sidecar the id serves as the name and the decoration counts as local. The extension
  // was written PNG, yet the format is kept in lower case.
  auto png123 = DM::GetByID(123);
  EXPECT_EQ(png123->Name, "123");
  EXPECT_EQ(png123->format, "png");
  EXPECT_TRUE(png123->isLocal);
  EXPECT_TRUE(png123->hasDiskFile);
  EXPECT_EQ(png123->rawBytes, png);
  EXPECT_EQ(png123->PIC->Width, 30);

  // The sidecar's lines are, in order, checksum, format, name, creation time and uploader. Having
  // one is what makes isLocal false.
  auto star = DM::GetByID(7);
  EXPECT_EQ(star->Name, "Star");
  EXPECT_EQ(star->Uploader, "ann");
  EXPECT_EQ(star->CRC, "c0ffee");
  EXPECT_EQ(star->Created, 99);
  EXPECT_FALSE(star->isLocal);
  EXPECT_EQ(star->format, "webp");
  // The bytes of a WebP are not kept by the scan, unlike those of the PNG above.
  EXPECT_TRUE(star->rawBytes.empty());
  EXPECT_EQ(star->PIC->Width, 1) << "a placeholder until the file is decoded";
  // Seconds since 1970, and so far from the sidecar's 99 that the two times cannot be mixed up.
  EXPECT_GT(star->addedAt, 1.6e9) << "the file's time";

  // Two written within one second keep their order by the fraction: the newer first.
  const auto second = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  // Cut to a whole second first, so that .7 and .2 fall in the same one. From a start at .5 the
  // first would land in the next second, and the fraction would no longer decide the order.
  const auto whole = std::chrono::floor<std::chrono::seconds>(second);
  store.Write("20.png", png);
  store.Write("21.png", png);
  std::filesystem::last_write_time(store.Folder() / "20.png", whole + std::chrono::milliseconds(700));
  std::filesystem::last_write_time(store.Folder() / "21.png", whole + std::chrono::milliseconds(200));
  DM::Init();
  ASSERT_TRUE(DM::GetByID(20) && DM::GetByID(21));
  EXPECT_NEAR(DM::decoAddedAt(20) - DM::decoAddedAt(21), 0.5, 0.01);
  const auto order = DM::AvailableIDs();
  EXPECT_LT(std::find(order.begin(), order.end(), 20), std::find(order.begin(), order.end(), 21));

  // A second scan adds what is new and leaves the rest as it was.
  store.Write("9.png", png);
  DM::Init();
  // The same object and not merely an equal one, so pointers held elsewhere stay good across a
  // scan.
  EXPECT_EQ(DM::GetByID(7), star);
  EXPECT_TRUE(DM::GetByID(9));
  EXPECT_FALSE(DM::GetByID(0));
}

// Two lines are enough for a record, and missing ones read as empty or 0. The checksum is trimmed
// but name and uploader are not, hence the kept spaces and carriage returns. A creation time that
// is no number gives 0, and 12.9 gives 12. The four lines ahead of the long uploader take 3 + 4 +
// 2 + 2 = 11 bytes, so kSidecarCap - 11 more land exactly on the cap.
TEST(DecorationStore, SidecarsReadTheirFiveLines) {
  struct Case {
    const char* name;
    std::string content;
    bool record;
    std::string crc, deco, uploader;
    int64_t created;
  } cases[] = {
      {"no line feed", "abc", false, "", "", "", 0},
      {"two lines", "c1\nwebp", true, "c1", "", "", 0},
      {"spaces", "  c2  \npng\n  Sun  \nx", true, "c2", "  Sun  ", "", 0},
      {"CR LF", "c3\r\nwebp\r\nStar\r\n12\r\nann\r\n", true, "c3", "Star\r", "ann\r", 12},
      {"a fraction", "c4\npng\nN\n12.9\nu", true, "c4", "N", "u", 12},
      {"seven lines", "c5\npng\nN\n3\nu\nsix\nseven", true, "c5", "N", "u", 3},
      // A longer sidecar is not read: it counts as none.
      {"at the cap", "c6\npng\nN\n3\n" + std::string(DM::kSidecarCap - 11, 'u'), true, "c6", "N",
       std::string(DM::kSidecarCap - 11, 'u'), 3},
      {"one byte over", "c7\npng\nN\n3\n" + std::string(DM::kSidecarCap - 10, 'u'), false, "", "", "", 0},
  };
  Store store;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file, so nothing of the one before may be left in it.
    store.Write("1.dat", c.content);
    auto d = DM::parseSidecar(1, nullptr, fw::FolderItem((store.Folder() / "1.dat").string()));
    ASSERT_EQ(bool(d), c.record);
    if (!d) continue;
    EXPECT_EQ(d->CRC, c.crc);
    EXPECT_EQ(d->Name, c.deco);
    EXPECT_EQ(d->Uploader, c.uploader);
    EXPECT_EQ(d->Created, c.created);
    EXPECT_FALSE(d->isLocal);
  }
}

// The scan reads a PNG decoration whole: one longer than a picture file may be is skipped
// as unreadable, unread, and one padded out to the cap still comes in.
TEST(DecorationStore, APictureFileLongerThanTheByteCapIsSkipped) {
  Store store;
  const std::string png = Png(30, 10);
  for (const char* name : {"5.png", "6.png"}) store.Write(name, png);
  // Growing a file pads it with zero bytes behind the PNG's end. Both files begin with the same
  // good picture, so the single byte over the cap is the only reason to skip this one.
  std::filesystem::resize_file(store.Folder() / "5.png", uintmax_t(fw::Picture::kMaxFileBytes + 1));
  std::filesystem::resize_file(store.Folder() / "6.png", uintmax_t(fw::Picture::kMaxFileBytes));
  DM::Init();
  EXPECT_FALSE(DM::GetByID(5));
  ASSERT_TRUE(DM::GetByID(6));
  EXPECT_EQ(DM::GetByID(6)->PIC->Width, 30);
  // The padding is kept too: rawBytes is the file as it stands, not just the part that decodes.
  EXPECT_EQ(int64_t(DM::GetByID(6)->rawBytes.size()), fw::Picture::kMaxFileBytes);
}

TEST(DecorationStore, StoredDecorationsAreListedNewestFirst) {
  Store store;
  // Filled by hand and not by a scan, so each entry's time and disk flag are the test's to choose.
  DM::mDecos = std::make_unique<DM::Registry>();
  auto add = [](int64_t id, double at, bool disk) {
    auto d = std::make_shared<NametagDecoration>(id, "", "", nullptr, true);
    d->addedAt = at;
    d->hasDiskFile = disk;
    (*DM::mDecos)[id] = d;
  };
  add(5, 100, true);
  add(9, 100, true);
  add(3, 200, true);
  add(4, 300, false);  // in memory only
  add(2, 50, true);
  // 200 comes first, then the two at 100 with the higher id ahead, then 50. Entry 4 is the newest
  // but has no file, so it is left out.
  EXPECT_EQ(DM::AvailableIDs(), (std::vector<int64_t> {3, 9, 5, 2}));
}

// The rows fit one rule: the height is 1.3 times the tag's, cut to a whole number, and the width
// is the tag's plus 26 but at least twice the new height, both centred. A 10 x 30 tag gives 39
// high and 78 wide instead of 36, so left is -(78 - 10) / 2 = -34 and top -(39 - 30) / 2 = -4, the
// half dropped.
TEST(DecorationStore, TheBoxAroundATag) {
  struct Case {
    int64_t x, y, w, h, left, top, width, height;
  } cases[] = {
      {100, 50, 40, 14, 87, 48, 66, 18},
      {0, 0, 10, 30, -34, -4, 78, 39},
      {55, 120, 110, 16, 42, 118, 136, 20},
      {0, 0, 10, 10, -13, -1, 36, 13},
      {0, 0, 0, 0, -13, 0, 26, 0},
  };
  for (const auto& c : cases) {
    int64_t l, t, w, h;
    DM::ComputeTargetRect(nullptr, c.x, c.y, c.w, c.h, l, t, w, h);
    EXPECT_EQ((std::vector<int64_t> {l, t, w, h}), (std::vector<int64_t> {c.left, c.top, c.width, c.height}))
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(DecorationStore, IdsAndChecksumsComeFromTheBytes) {
  // The id is the first four bytes of the MD5 digest, high byte first, with the top bit cleared to
  // keep it positive: 90015098 becomes 10015098 in hex, which is 268521624.
  EXPECT_EQ(DM::ComputeIDFromPNG("abc"), 268521624);
  EXPECT_EQ(DM::ComputeCRCFromPNG("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // No bytes give the id 0, which stands for no decoration, and an empty checksum in place of the
  // digest MD5 has for empty input.
  EXPECT_EQ(DM::ComputeIDFromPNG(""), 0);
  EXPECT_EQ(DM::ComputeCRCFromPNG(""), "");
  // The digest of "a" begins with 0c: a top bit already clear; of "b" with 92: cleared.
  EXPECT_EQ(DM::ComputeIDFromPNG("b"), 0x92eb5ffe & 0x7FFFFFFF);
}

TEST(DecorationStore, ASaveWritesBothFilesAndAFailedOneKeepsTheOld) {
  Store store;
  const std::string first = Png(20, 10, 0xFF00FF00), second = Png(22, 10, 0xFF0000FF);
  DM::SaveLocal(5, "crc5", "two\nlines", "ann\r\nb", first, "PNG");
  ASSERT_TRUE(store.Has("5.png"));
  EXPECT_EQ(store.Read("5.png"), first);
  const std::string dat = store.Read("5.dat");
  // Four line feeds part five lines with none at the end. One more would mean that a break inside
  // the name or uploader had got through and shifted the lines after it.
  EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 4) << dat;
  auto saved = DM::GetByID(5);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Name, "two\nlines") << "the store keeps the name as given";
  EXPECT_TRUE(saved->hasDiskFile);
  EXPECT_FALSE(saved->isLocal);

  // Read back by a fresh run: the name stays on its line, the uploader on the fifth.
  DM::ResetForTests();
  DM::Init();
  EXPECT_EQ(DM::GetByID(5)->Name, "two lines");
  // Carriage return and line feed each become a space, hence two between ann and b.
  EXPECT_EQ(DM::GetByID(5)->Uploader, "ann  b");
  EXPECT_EQ(DM::GetByID(5)->CRC, "crc5");

  // A write that cannot finish leaves the old picture, sidecar and record.
  auto before = DM::GetByID(5);
  // A folder where the save puts its temporary file makes the write fail before the old picture is
  // touched.
  std::filesystem::create_directories(store.Folder() / "5.png.tmp");
  DM::SaveLocal(5, "crc6", "other", "", second, "png");
  EXPECT_EQ(store.Read("5.png"), first);
  EXPECT_EQ(store.Read("5.dat"), dat) << "the sidecar is not touched";
  // The record is the same object as before the failed save, so neither name nor checksum has
  // moved on.
  EXPECT_EQ(DM::GetByID(5), before);
}

// A name or uploader from outside, however long, is saved cut at a character's edge: the
// next run still reads the sidecar and knows the decoration as the service's.
TEST(DecorationStore, ALongNameOrUploaderIsSavedCutAndReadBack) {
  // Adds whole copies of s until the length is reached, so the text may run slightly over but
  // never ends inside a character.
  const auto repeat = [](const std::string& s, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += s;
    return out;
  };
  const std::string crc = "900150983cd24fb0d6963f7d28e17f72";
  struct Case {
    std::string name, uploader;
    size_t nameBack, uploaderBack;  // the bytes each keeps
  } cases[] = {
      {std::string(10240, 'n'), "ann", 1024, 3},
      {"a" + repeat("\xC3\xA9", 10240), repeat("\xE2\x82\xAC", 10240), 1023, 1023},
  };
  for (const auto& c : cases) {
    Store store;
    DM::SaveLocal(7, crc, c.name, c.uploader, Png(8, 8), "png");
    ASSERT_TRUE(store.Has("7.dat"));
    DM::ResetForTests();
    DM::Init();
    auto back = DM::GetByID(7);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CRC, crc);
    EXPECT_EQ(back->Name, c.name.substr(0, c.nameBack));
    EXPECT_EQ(back->Uploader, c.uploader.substr(0, c.uploaderBack));
    // Fails if the sidecar was refused, since a picture without one is read back as local.
    EXPECT_FALSE(back->isLocal);
  }
}

TEST(DecorationStore, DeletingTheWornDecorationTakesItOff) {
  Store store;
  decotest::FakeRoom room;
  room.Show();
  DM::SaveLocal(6, "", "six", "", Png(8, 8), "png");
  // Saving the same id in a second format leaves the first file in place, so the delete has two
  // pictures and a sidecar to remove.
  DM::SaveLocal(6, "", "six", "", decotest::AnimatedWebP(8, 8, {0xFF112233, 0xFF445566}, {50, 50}), "webp");
  DM::SaveLocal(8, "", "eight", "", Png(8, 8), "png");
  ASSERT_TRUE(store.Has("6.png") && store.Has("6.webp"));
  Pref::currentDecorationID = 6;
  DM::mLastTouchTime = std::make_unique<std::map<int64_t, int64_t>>();
  (*DM::mLastTouchTime)[6] = 10;
  // Removed first, while 6 is worn, to show that the room is only asked to change when the worn
  // one goes.
  DM::DeleteLocal(8);
  EXPECT_EQ(Pref::currentDecorationID, 6);
  EXPECT_TRUE(room.calls.empty()) << "another decoration is not worn";
  DM::DeleteLocal(6);
  EXPECT_FALSE(store.Has("6.png") || store.Has("6.webp") || store.Has("6.dat"));
  EXPECT_FALSE(DM::GetByID(6));
  // The touch time must go with the record, or the map would keep an entry for an id that no
  // longer exists.
  EXPECT_EQ(DM::mLastTouchTime->count(6), 0u);
  EXPECT_EQ(Pref::currentDecorationID, 0);
  EXPECT_EQ(room.calls, std::vector<std::string> {"wear 0"});
}

TEST(DecorationStore, TheMemoryCacheKeepsWhatDecodes) {
  Store store;
  DM::CacheInMemory(11, "c", "n", "u", Png(12, 6));
  auto d = DM::GetByID(11);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->hasDiskFile);
  // Only decorations with a file are listed, so one that is merely cached can be found by id but
  // is not offered here.
  EXPECT_TRUE(DM::AvailableIDs().empty());
  DM::CacheInMemory(11, "c", "n", "u", "not a picture at all");
  EXPECT_EQ(DM::GetByID(11), d) << "bytes that do not decode leave the entry";
}

}  // namespace
