// The decoded-animation cache file and its per-server index, on real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCache.h"
#include "graphics/WebPCodec.h"
#include "platform/files/BinaryStream.h"
#include "tests/graphics/GifFixture.h"
#include "tests/graphics/PictureTestSupport.h"
#include "tests/support/CrashRing.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// A substring match over the lines still in the crash ring, so an older line can satisfy it too.
// Tests that repeat a step clear the ring first.
bool Logged(const std::string& part) {
  for (const auto& line : Globals::mCrashRing)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Each pixel holds the same 32-bit word, alpha in the top byte: 0x80FF0000 is red at alpha 0x80.
std::shared_ptr<MyPicture> Solid(int w, int h, uint32_t c) {
  return pictest::Made(w, h, std::vector<uint32_t>(size_t(w * h), c));
}

// A file that can't be opened reads as an empty string, the same as an empty file, so callers that
// compare contents must rule out the empty case themselves.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the low n bytes of v, lowest byte first, as the cache file stores its numbers: Le(300, 2)
// gives the bytes 44 and 1, since 300 = 1 * 256 + 44.
std::string Le(uint64_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 255);
  return out;
}

// Gives each test a fresh data folder with one server folder, "srv", which is also the key its
// cache files get in the index. The source holds 100 'x' bytes and is no real WebP: the cache is
// matched to it by length and modification time, and the frames come from the tests.
class CacheFiles : public ::testing::Test {
protected:
  void SetUp() override {
    dir = kc_test::FreshFolder("webpcache");
    // UserSupport is global, so the old folder is kept here and put back in TearDown; otherwise
    // later tests would work in this test's folder.
    savedSupport = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(dir.string());
    fs::create_directories(dir / "Media" / "srv" / "Pictures");
    source = fw::FolderItem((dir / "Media" / "srv" / "Pictures" / "lobby.webp").string());
    giftest::Write(dir / "Media" / "srv" / "Pictures" / "lobby.webp", std::string(100, 'x'));
    // The index lives in memory between tests. Dropping it after UserSupport has moved makes the
    // next use read from the new folder.
    WebPCache::ResetIndexForTests();
    Pref::cacheAnimFramesToDisk = true;
    kc_test::ClearCrashRing();
  }
  void TearDown() override {
    WebPCache::ResetIndexForTests();
    Globals::App.UserSupport = savedSupport;
    Pref::cacheAnimFramesToDisk = true;
  }
  fs::path CachePath() const { return dir / "Media" / "srv" / "Pictures" / "lobby.kcc"; }
  // Builds the fixed part of a cache file by hand: 4 + 8 + 8 + 2 + 2 + 4 + 4 + 4 = 36 bytes. The
  // frame records start right behind it, which is why the "header only" case below stops at
  // pos=36.
  std::string Header(int64_t len, int64_t time, int w, int h, uint32_t count) const {
    return "KCC2" + Le(uint64_t(len), 8) + Le(uint64_t(time), 8) + Le(w, 2) + Le(h, 2) + Le(count, 4) + Le(0, 4) +
           Le(0, 4);
  }
  // Takes length and time from the source as it is now, so the header counts as fresh only while
  // the source file stays unchanged. The 2x2 canvas fits the frame the refusal test encodes.
  std::string ValidHeader(uint32_t count = 1) const { return Header(source.Length(), source.ModificationTime(), 2, 2, count); }
  // For tests that don't look at canvas size or loop count. On a hit the caller owns an open
  // stream and closes it after reading.
  bool Load(std::shared_ptr<MyPicture>& f0, int64_t& delay, int64_t& remaining, std::shared_ptr<fw::BinaryStream>& s) {
    int64_t w, h, loops;
    return WebPCache::LoadFrame0Only(source, f0, delay, w, h, loops, remaining, s);
  }

  fs::path dir;
  fw::FolderItem savedSupport, source;
};

// Only the text after the last dot is replaced, so "sea.night.webp" keeps "sea.night". A name
// without a dot gets the extension added, and a name that is nothing but an extension becomes
// ".kcc". The folder stays the same.
TEST(WebPCacheNaming, TheLastExtensionGivesWayToKcc) {
  struct Case {
    const char* name;
    const char* want;
  } cases[] = {{"lobby.webp", "lobby.kcc"}, {"sea.night.webp", "sea.night.kcc"}, {"banner", "banner.kcc"},
               {".webp", ".kcc"}, {"lobby.WEBP", "lobby.kcc"}};
  for (const Case& c : cases) {
    auto cache = WebPCache::CacheFileForSource(fw::FolderItem("/tmp/x/" + std::string(c.name)));
    ASSERT_TRUE(cache) << c.name;
    EXPECT_EQ(cache.Name(), c.want);
    EXPECT_EQ(cache.Parent().NativePath(), "/tmp/x");
  }
  EXPECT_FALSE(WebPCache::CacheFileForSource(fw::FolderItem("/")));
  EXPECT_FALSE(WebPCache::CacheFileForSource(fw::FolderItem()));
  // 4198 / 1024 is about 4.0996 and shows as one decimal, 4.1; a whole result such as 2048 / 1024
  // shows no decimal at all.
  EXPECT_EQ(WebPCache::KBText(4198), "4.1");
  EXPECT_EQ(WebPCache::KBText(2048), "2");
}

TEST_F(CacheFiles, SavedFramesComeBackExactlyAndTheStreamStandsAtFrameOne) {
  std::vector<std::shared_ptr<MyPicture>> frames = {Solid(3, 2, 0xFF102030u), Solid(3, 2, 0x80FF0000u), nullptr};
  // Two delays for three frames, and the last frame is null: the missing delay is written as 100
  // and the null frame as a record of length 0, so the frame count stays 3.
  WebPCache::Save(source, frames, {5, 200}, 3, 2, 7);
  ASSERT_TRUE(fs::exists(CachePath()));
  EXPECT_FALSE(fs::exists(CachePath().string() + ".tmp"));
  EXPECT_TRUE(Logged("[webp-cache] saved 3 WebP frames -> lobby.kcc ("));
  std::shared_ptr<MyPicture> f0;
  int64_t delay = 0, w = 0, h = 0, loops = 0, remaining = 0;
  std::shared_ptr<fw::BinaryStream> s;
  ASSERT_TRUE(WebPCache::LoadFrame0Only(source, f0, delay, w, h, loops, remaining, s));
  EXPECT_EQ(delay, 10);  // 5 was stored as 10
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(loops, 7);
  EXPECT_EQ(remaining, 2);
  EXPECT_EQ(pictest::At(*f0->mNativePic, 2, 1), 0xFF102030u);  // lossless
  // Frame 1: delay 200 and its bytes; frame 2 (missing): delay 100, length 0.
  EXPECT_EQ(s->ReadUInt32(), 200u);
  // The length must be read before the bytes: each record is delay, length, then that many bytes
  // of WebP data.
  uint32_t len = s->ReadUInt32();
  auto f1 = WebPCodec::Decode(s->Read(len));
  ASSERT_TRUE(f1);
  uint32_t px = pictest::At(*f1->mNativePic, 0, 0);
  EXPECT_EQ(px >> 24, 0x80u);  // alpha survives
  EXPECT_EQ(s->ReadUInt32(), 100u);
  EXPECT_EQ(s->ReadUInt32(), 0u);
  // Reaching the end here shows that nothing follows the third record.
  EXPECT_TRUE(s->EndOfFile());
  s->Close();
  EXPECT_TRUE(Logged("[webp-cache] HIT (frame 0 sync, 2 more async): lobby.kcc"));
  // Both the write and the hit reached the index (the hit found the server already known).
  EXPECT_EQ(WebPCache::EnumByKeldar().at("srv"), std::to_string(fs::file_size(CachePath())) + ",1");
}

// Two kinds of refusal: a wrong magic or a source that no longer matches deletes the cache file,
// while a short, damaged or implausible one is refused but left on disk. The one hit in the table
// shows that the magic is compared without regard to case.
TEST_F(CacheFiles, EachRefusalKeepsOrDeletesTheFileAsItShould) {
  std::string frame0 = WebPCodec::Encode(*Solid(2, 2, 0xFF00FF00u), 100, true);
  ASSERT_FALSE(frame0.empty());
  // One frame record as the file stores it: 8 bytes of delay and length, then the data. The length
  // is taken from the data, so the "past the end" case writes its false 5000 by hand.
  auto record = [&](const std::string& data, uint32_t delay = 50) { return Le(delay, 4) + Le(data.size(), 4) + data; };
  struct Case {
    const char* what;
    std::string bytes;
    bool kept;
    const char* log;
  } cases[] = {
      {"35 bytes", std::string(35, 'K'), true, "file too short 35 bytes"},
      {"wrong magic", "KCC1" + ValidHeader().substr(4) + record(frame0), false, "wrong magic (legacy?) -> dropped"},
      {"stale length", Header(source.Length() + 1, source.ModificationTime(), 2, 2, 1) + record(frame0), false,
       "stale: cached size=101"},
      {"stale time", Header(source.Length(), source.ModificationTime() - 1, 2, 2, 1) + record(frame0), false,
       "-> dropped lobby.kcc"},
      {"count 0", Header(source.Length(), source.ModificationTime(), 2, 2, 0) + record(frame0), true, "bad header"},
      {"count 10001", Header(source.Length(), source.ModificationTime(), 2, 2, 10001), true, "count=10001"},
      {"width 0", Header(source.Length(), source.ModificationTime(), 0, 2, 1), true, "bad header w=0"},
      // More frames than a decode of that canvas keeps: 4000×4000 keeps 2.
      {"budget", Header(source.Length(), source.ModificationTime(), 4000, 4000, 3), true, "bad header w=4000"},
      {"header only", ValidHeader(), true, "truncated at frame 0 metadata pos=36 len=36"},
      {"length 0", ValidHeader() + record(""), true, "bad frame 0 length webpLen=0"},
      {"past the end", ValidHeader() + Le(10, 4) + Le(5000, 4) + "abc", true, "bad frame 0 length webpLen=5000"},
      {"no webp", ValidHeader() + record(std::string(20, 'z')), true, "DecodeAsMyPicture FAILED webpLen=20 mp=nil"},
      {"lower-case magic", "kcc2" + ValidHeader().substr(4) + record(frame0, 5), true, "HIT (frame 0 sync, 0 more"},
  };
  // The file is written anew for each case because the case before may have deleted it, and the
  // ring is cleared so that the log line found belongs to this case.
  for (const Case& c : cases) {
    kc_test::ClearCrashRing();
    giftest::Write(CachePath(), c.bytes);
    std::shared_ptr<MyPicture> f0;
    int64_t delay = 0, remaining = -1;
    std::shared_ptr<fw::BinaryStream> s;
    bool hit = Load(f0, delay, remaining, s);
    EXPECT_EQ(hit, std::string(c.what) == "lower-case magic") << c.what;
    // A stream is handed out on a hit and on no refusal, so a refused load leaves the caller
    // nothing to close.
    EXPECT_EQ(hit, bool(s)) << c.what;
    EXPECT_EQ(fs::exists(CachePath()), c.kept) << c.what;
    EXPECT_TRUE(Logged(c.log)) << c.what;
    if (hit) {
      // The reader and the writer treat a short delay differently: Save turns 5 into 10 before
      // storing it, but a 5 already in the file is read as 100.
      EXPECT_EQ(delay, 100);  // a stored 5 reads as 100
      EXPECT_EQ(remaining, 0);
      EXPECT_TRUE(s->EndOfFile());
      s->Close();
    }
  }
  // No cache file: false and nothing logged; the preference off refuses a good file.
  fs::remove(CachePath());
  kc_test::ClearCrashRing();
  std::shared_ptr<MyPicture> f0;
  int64_t delay, remaining;
  std::shared_ptr<fw::BinaryStream> s;
  EXPECT_FALSE(Load(f0, delay, remaining, s));
  EXPECT_FALSE(Logged("[webp-cache]"));
  giftest::Write(CachePath(), ValidHeader() + record(frame0));
  Pref::cacheAnimFramesToDisk = false;
  EXPECT_FALSE(Load(f0, delay, remaining, s));
  EXPECT_TRUE(Logged("LoadFrame0Only: toggle off"));
  WebPCache::Save(source, {Solid(2, 2, 0xFF000000u)}, {}, 2, 2, 0);
  // Save is refused as well while the preference is off. The size is still that of the hand-made
  // file: 36 header bytes, 8 for delay and length, and the frame.
  EXPECT_EQ(fs::file_size(CachePath()), ValidHeader().size() + 8 + frame0.size());  // untouched
}

// Save must replace the cache in one step: whenever the process dies, a reader finds the old file
// or the complete new one.
TEST_F(CacheFiles, AWriterKilledHalfWayNeverLeavesATornFile) {
  WebPCache::Save(source, {Solid(2, 2, 0xFF0000FFu)}, {100}, 2, 2, 0);
  const std::string old = ReadAll(CachePath());
  ASSERT_FALSE(old.empty());
  std::vector<std::shared_ptr<MyPicture>> many;
  // Sixty large frames give the writer enough work to be interrupted. The highest colour offset is
  // 59 * 977 = 57643, far below the alpha byte, so all frames stay opaque.
  for (int i = 0; i < 60; ++i) many.push_back(Solid(300, 300, 0xFF000000u | uint32_t(i * 977)));
  for (int delayMs : {5, 40, 120}) {
    kc_test::ForkedChild child([&] { WebPCache::Save(source, many, {}, 300, 300, 0); });
    usleep(useconds_t(delayMs * 1000));
    child.Kill();
    child.Wait();
    // Either the old cache whole, or a new one whose every record is there.
    std::string now = ReadAll(CachePath());
    // A missing or empty file also differs from the old contents, so it lands here and fails at
    // Load.
    if (now != old) {
      std::shared_ptr<MyPicture> f0;
      int64_t delay, remaining;
      std::shared_ptr<fw::BinaryStream> s;
      ASSERT_TRUE(Load(f0, delay, remaining, s)) << delayMs;
      // Walks the records frame 0 left behind: skip the delay, read the length, skip that many
      // bytes. A torn record would keep the walk from ending exactly at the end of the file.
      for (int64_t i = 0; i < remaining; ++i) {
        s->ReadUInt32();
        s->Read(s->ReadUInt32());
      }
      EXPECT_TRUE(s->EndOfFile());
      s->Close();
    }
  }
}

// The first line must be the magic, in either case; another version gives an empty index. "a|1"
// has too few fields and is skipped, "a|10|2|x" loses its extra field, and an empty key is
// accepted. The order expected is case-blind too: "a" comes before "B".
TEST_F(CacheFiles, TheIndexFileReadsItsLinesAsTheyStand) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> want;
  } cases[] = {
      {"kcidx1\n123\na|1\na|10|2|x\n\n|5|1\nB|7|1\n", {{"", "5,1"}, {"a", "10,2"}, {"B", "7,1"}}},
      {"KCIDX1\n1\n", {}},
      {"KCIDX2\n1\na|1|1\n", {}},
  };
  for (const Case& c : cases) {
    WebPCache::ResetIndexForTests();
    giftest::Write(dir / "anim_cache_index.dat", c.text);
    const auto& index = WebPCache::EnumByKeldar();
    std::vector<std::pair<std::string, std::string>> got(index.begin(), index.end());
    EXPECT_EQ(got, c.want) << c.text;
  }
  // Keys compare case-blind: "b" is the entry of "B".
  WebPCache::ResetIndexForTests();
  giftest::Write(dir / "anim_cache_index.dat", "KCIDX1\n1\nB|7|1\n");
  // Adds to the entry already there: 7 + 3 = 10 bytes and 1 + 1 = 2 files, under the spelling "B".
  // PaletteCount then answers 1, the number of entries and not of files.
  WebPCache::OnCacheFileWritten("b", 3);
  EXPECT_EQ(WebPCache::EnumByKeldar().at("B"), "10,2");
  EXPECT_EQ(WebPCache::PaletteCount(), 1);
}

TEST_F(CacheFiles, WritesAddUpAndDiscoveryCountsTheCacheFilesOfANewServer) {
  // Nothing on disk: empty index, no file made.
  EXPECT_EQ(WebPCache::TotalSize(), 0);
  EXPECT_EQ(WebPCache::PaletteCount(), 0);
  // All of these are ignored: an empty key, a size of zero or less, and keys holding '|' or a line
  // break, which separate fields and lines in the index file.
  for (auto [key, len] : std::vector<std::pair<std::string, int64_t>>{{"", 5}, {"s", 0}, {"s", -1}, {"a|b", 5}, {"a\nb", 5}})
    WebPCache::OnCacheFileWritten(key, len);
  EXPECT_FALSE(fs::exists(dir / "anim_cache_index.dat"));
  WebPCache::OnCacheFileWritten("new", 100);
  WebPCache::OnCacheFileWritten("new", 50);
  EXPECT_EQ(WebPCache::EnumByKeldar().at("new"), "150,2");
  EXPECT_NE(ReadAll(dir / "anim_cache_index.dat").find("\nnew|150|2\n"), std::string::npos);
  // EnumByKeldar hands out the live map, so this plants a value that isn't "size,count". The next
  // write starts that entry over at 9,1.
  WebPCache::EnumByKeldar()["odd"] = "abc";
  WebPCache::OnCacheFileWritten("odd", 9);
  EXPECT_EQ(WebPCache::EnumByKeldar().at("odd"), "9,1");

  // a.KCC (10 bytes), b.kcc (0 bytes), a folder c.kcc and a leftover a.kcc.tmp: 10,2.
  fs::path pics = dir / "Media" / "srv" / "Pictures";
  giftest::Write(pics / "a.KCC", std::string(10, 'k'));
  giftest::Write(pics / "b.kcc", "");
  giftest::Write(pics / "a.kcc.tmp", "tmp");
  fs::create_directories(pics / "c.kcc");
  // "srv" isn't in the index yet, so its folder is scanned. The extension matches in either case
  // and an empty file still counts as one; the folder and the .tmp file don't.
  WebPCache::OnCacheFileEnsured(source);
  EXPECT_EQ(WebPCache::EnumByKeldar().at("srv"), "10,2");
  // A known server is not scanned again.
  giftest::Write(pics / "d.kcc", "dd");
  WebPCache::OnCacheFileEnsured(source);
  EXPECT_EQ(WebPCache::EnumByKeldar().at("srv"), "10,2");
  EXPECT_EQ(WebPCache::TotalSize(), 150 + 9 + 10);
  // The file holds what memory holds.
  WebPCache::ResetIndexForTests();
  EXPECT_EQ(WebPCache::EnumByKeldar().at("srv"), "10,2");
  EXPECT_EQ(WebPCache::EnumByKeldar().at("new"), "150,2");
}

// Deleting returns the number of files removed. An index entry goes when files of its server were
// deleted; "empty" has none, so it answers 0 and its entry stays, even after DeleteAll.
TEST_F(CacheFiles, DeletingTakesOnlyTheCacheFilesOfTheServersPictures) {
  fs::path pics = dir / "Media" / "srv" / "Pictures";
  for (const char* name : {"a.kcc", "B.KCC", "a.webp", "kcc", "a.kcc.tmp"}) giftest::Write(pics / name, "x");
  fs::create_directories(dir / "Media" / "empty" / "Pictures");
  WebPCache::OnCacheFileWritten("srv", 2);
  WebPCache::OnCacheFileWritten("empty", 5);
  EXPECT_EQ(WebPCache::DeleteByServer("empty"), 0);
  EXPECT_EQ(WebPCache::EnumByKeldar().count("empty"), 1u);
  EXPECT_EQ(WebPCache::DeleteAll(), 2);
  for (const char* name : {"a.webp", "kcc", "a.kcc.tmp", "lobby.webp"}) EXPECT_TRUE(fs::exists(pics / name)) << name;
  EXPECT_FALSE(fs::exists(pics / "a.kcc"));
  EXPECT_FALSE(fs::exists(pics / "B.KCC"));
  EXPECT_EQ(WebPCache::EnumByKeldar().count("srv"), 0u);
  EXPECT_EQ(WebPCache::EnumByKeldar().count("empty"), 1u);
  // Without a data folder nothing is deleted.
  Globals::App.UserSupport = fw::FolderItem();
  EXPECT_EQ(WebPCache::DeleteByServer("empty"), 0);
}

}  // namespace
