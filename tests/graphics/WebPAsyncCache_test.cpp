// The stepwise cache reader and writer of the WebP player, on real files and the real loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/AnimationRoom.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPAsyncCacheReader.h"
#include "graphics/WebPAsyncCacheWriter.h"
#include "graphics/WebPCache.h"
#include "graphics/WebPCodec.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"
#include "tests/graphics/GifFixture.h"
#include "tests/graphics/PictureTestSupport.h"
#include "tests/support/CrashRing.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// Runs the stepwise cache writer and reader on real files in a fresh folder, turning the real loop
// until a weak pointer to the worker expires, which is how a test sees that it has finished. The
// fixture points the support folder there, resets the cache index and the log ring, and builds
// frames, players and record streams. Writer tests read the resulting file back as bytes; reader
// tests feed a player from a saved cache or from records built by hand. This room gives fixed
// answers, so a player can run with no screen behind it.
struct QuietRoom : AnimationRoom {
  std::vector<std::shared_ptr<DoorInfo>> SpotsShowing(const MyPicture&) override { return {}; }
  bool SpotShows(const DoorInfo&, const MyPicture&) override { return false; }
  void ShowFrameOnSpot(DoorInfo&, const MyPicture&, bool) override {}
  void RaiseSpotEvent(DoorInfo&, const std::string&, int64_t) override {}
  bool IsShown() override { return true; }
  void RepaintWhole() override {}
  void StartPaintFlushTimer() override {}
  bool EditModePaused() override { return false; }
};

// Finds a part of any line still in the ring. Lines of earlier steps count too, so a test clears
// the ring before it checks that something was not logged.
bool Logged(const std::string& part) {
  for (const auto& line : Globals::mCrashRing)
    if (line.find(part) != std::string::npos) return true;
  return false;
}
// A file that cannot be opened reads as an empty string. The test that kills a writer relies on
// this while it polls for a temporary file that may not exist yet.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Lowest byte first, the order of the cache records: Le(10, 4) gives 0A 00 00 00.
std::string Le(uint64_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 255);
  return out;
}
// Needs four bytes from at onwards. The cast to uint8_t keeps bytes of 0x80 and above from being
// sign-extended into the higher bits: 88 13 00 00 reads as 0x1388, which is 5000.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
  return v;
}
std::shared_ptr<MyPicture> Solid(int w, int h, uint32_t c) {
  return pictest::Made(w, h, std::vector<uint32_t>(size_t(w * h), c));
}

class AsyncCache : public ::testing::Test {
protected:
  void SetUp() override {
    dir = kc_test::FreshFolder("asynccache");
    savedSupport = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(dir.string());
    // The folder name srv is also the key under which the cache index reports these files.
    pics = dir / "Media" / "srv" / "Pictures";
    fs::create_directories(pics);
    // The source need not be a real picture, because these tests hand their frames over from
    // memory; its path and its stamp are what count.
    giftest::Write(pics / "bg.webp", std::string(64, 'w'));
    source = fw::FolderItem((pics / "bg.webp").string());
    WebPCache::ResetIndexForTests();
    Pref::cacheAnimFramesToDisk = true;
    room = std::make_shared<QuietRoom>();
    kc_test::ClearCrashRing();
  }
  void TearDown() override {
    // Lets work still queued on the loop run while the support folder still points at this test's
    // files.
    fw::DoEvents(1);
    WebPCache::ResetIndexForTests();
    Globals::App.UserSupport = savedSupport;
  }
  using Frames = WebPAsyncCacheWriter::Frames;
  Frames List(std::vector<std::shared_ptr<MyPicture>> f) {
    return std::make_shared<std::vector<std::shared_ptr<MyPicture>>>(std::move(f));
  }
  // Runs a writer to its end.
  void Write(Frames frames, std::vector<int64_t> delays, int64_t w, int64_t h) {
    // The shared pointer from Start dies with this statement, so expiry means the writer has let
    // go of itself. Holding a shared pointer here would keep expired() false until the wait timed
    // out.
    std::weak_ptr<WebPAsyncCacheWriter> writer =
        WebPAsyncCacheWriter::Start(source, frames, std::make_shared<std::vector<int64_t>>(delays), w, h, 0, WebPCache::StampOf(source));
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_FALSE(writer.expired());
    ASSERT_TRUE(fw::RunLoopUntil([&] { return writer.expired(); }, 20000));
  }
  // Starts with one black frame of delay 100, so the frame counts checked after a read include
  // that one.
  std::shared_ptr<WebPAnimation> Player() {
    return WebPAnimation::New(room, List({Solid(2, 2, 0xFF000000u)}), std::make_shared<std::vector<int64_t>>(1, 100),
                              MyPicture::New(2, 2));
  }
  // Each call rewrites the same file, so be done with one stream before making the next. The byte
  // order is set to match Le.
  std::shared_ptr<fw::BinaryStream> StreamOf(const std::string& bytes) {
    giftest::Write(pics / "records.bin", bytes);
    auto s = fw::BinaryStream::Open(fw::FolderItem((pics / "records.bin").string()));
    s->SetLittleEndian(true);
    return s;
  }

  fs::path dir, pics;
  fw::FolderItem savedSupport, source;
  std::shared_ptr<QuietRoom> room;
};

TEST_F(AsyncCache, TheWriterStoresTheHeaderAndEveryRecordThenRenames) {
  auto f = Solid(300, 200, 0xFF336699u);
  std::vector<std::shared_ptr<MyPicture>> twelve(12, f);
  Write(List(twelve), {}, 300, 200);
  std::string bytes = ReadAll(pics / "bg.kcc");
  // The first 36 bytes come before the records; the last 16 of them are compared below.
  ASSERT_GE(bytes.size(), 36u);
  // Low byte first: 2C 01 is the width 300, C8 00 the height 200 and 0C the 12 frames.
  const unsigned char want[16] = {0x2C, 0x01, 0xC8, 0x00, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(bytes.substr(20, 16), std::string(reinterpret_cast<const char*>(want), 16));
  EXPECT_TRUE(Logged("[webp-cache-write] start bg.kcc frames=12 300x200"));
  EXPECT_TRUE(Logged("[webp-cache-write] done 12 frames in "));
  EXPECT_TRUE(Logged(" exists=yes"));
  EXPECT_EQ(WebPCache::EnumByKeldar().at("srv"), std::to_string(bytes.size()) + ",1");

  // Delays 0, 9, 10, 5000 and one missing → 10, 10, 10, 5000, 100; a missing frame is a
  // record of length 0 with the next one right after it.
  auto small = Solid(2, 2, 0xFF00FF00u);
  Write(List({small, nullptr, small, small, small}), {0, 9, 10, 5000}, 2, 2);
  bytes = ReadAll(pics / "bg.kcc");
  std::vector<uint32_t> delays, lengths;
  // Each record is a head of 8 bytes, delay then length, followed by that many bytes of data. The
  // step uses the length just pushed by the body, so a record of length 0 moves on by 8 bytes
  // only.
  for (size_t at = 36; at + 8 <= bytes.size(); at += 8 + lengths.back()) {
    delays.push_back(U32(bytes, at));
    lengths.push_back(U32(bytes, at + 4));
  }
  EXPECT_EQ(delays, (std::vector<uint32_t>{10, 10, 10, 5000, 100}));
  // Checked before the indexing below, which would run past the end if the walk had found fewer
  // records.
  ASSERT_EQ(lengths.size(), 5u);
  EXPECT_EQ(lengths[1], 0u);
  EXPECT_GT(lengths[2], 0u);
  EXPECT_FALSE(fs::exists(pics / "bg.kcc.tmp"));
}

TEST_F(AsyncCache, OneWriterPerFileAndTheOldCacheStaysUntilTheRename) {
  // An empty list is refused before the disk is touched, hence no temporary file.
  EXPECT_FALSE(WebPAsyncCacheWriter::Start(source, List({}), nullptr, 2, 2, 0, WebPCache::StampOf(source)));
  EXPECT_FALSE(fs::exists(pics / "bg.kcc.tmp"));
  giftest::Write(pics / "bg.kcc", "old cache");
  giftest::Write(pics / "bg.kcc.tmp", "stale tmp of an earlier run");
  auto frames = List({Solid(2, 2, 0xFF0000FFu), Solid(2, 2, 0xFF0000FFu)});
  std::weak_ptr<WebPAsyncCacheWriter> first = WebPAsyncCacheWriter::Start(source, frames, nullptr, 2, 2, 0, WebPCache::StampOf(source));
  ASSERT_FALSE(first.expired());
  // Start itself has already begun the new file: the test has not turned the loop since.
  EXPECT_EQ(ReadAll(pics / "bg.kcc.tmp").substr(0, 4), "KCC2");  // the stale one went
  EXPECT_FALSE(WebPAsyncCacheWriter::Start(source, frames, nullptr, 2, 2, 0, WebPCache::StampOf(source)));  // a second start does nothing
  // Gives the writer some turns of the loop; the old cache must still be whole, because the new
  // one takes its name only at the end.
  fw::DoEvents(60);
  EXPECT_EQ(ReadAll(pics / "bg.kcc"), "old cache");
  ASSERT_TRUE(fw::RunLoopUntil([&] { return first.expired(); }, 20000));
  EXPECT_EQ(ReadAll(pics / "bg.kcc").substr(0, 4), "KCC2");
  // Once done the file may be written again.
  std::weak_ptr<WebPAsyncCacheWriter> again = WebPAsyncCacheWriter::Start(source, frames, nullptr, 2, 2, 0, WebPCache::StampOf(source));
  EXPECT_FALSE(again.expired());
  ASSERT_TRUE(fw::RunLoopUntil([&] { return again.expired(); }, 20000));
}

// Frames read from a file that has been replaced since (before the writer starts, or while
// it writes) are not that file's: no cache file takes them.
TEST_F(AsyncCache, FramesOfAFileReplacedSinceTheyWereReadAreNotCached) {
  auto frames = List({Solid(2, 2, 0xFF0000FFu), Solid(2, 2, 0xFF0000FFu)});
  for (const bool whileWriting : {false, true}) {
    SCOPED_TRACE(whileWriting ? "while it writes" : "before it starts");
    // Puts the first content back, so the second pass does not start from the file the first pass
    // replaced.
    giftest::Write(pics / "bg.webp", std::string(64, 'w'));
    // Taken before the replacement, this stamp stands for the file the frames were read from.
    const auto read = WebPCache::StampOf(source);
    if (!whileWriting) {
      // The new content also differs in length, 80 bytes against 64, so the change does not rest
      // on the file time alone.
      giftest::Write(pics / "bg.webp", std::string(80, 'n'));
      EXPECT_FALSE(WebPAsyncCacheWriter::Start(source, frames, nullptr, 2, 2, 0, read));
    } else {
      std::weak_ptr<WebPAsyncCacheWriter> writer = WebPAsyncCacheWriter::Start(source, frames, nullptr, 2, 2, 0, read);
      ASSERT_FALSE(writer.expired());
      // The loop has not turned since Start, so the replacement comes before the writer can
      // finish.
      giftest::Write(pics / "bg.webp", std::string(80, 'n'));
      ASSERT_TRUE(fw::RunLoopUntil([&] { return writer.expired(); }, 20000));
    }
    EXPECT_FALSE(fs::exists(pics / "bg.kcc"));
    EXPECT_FALSE(fs::exists(pics / "bg.kcc.tmp"));
  }
}

// A rename that fails (here a folder holds the cache file's name, and one inside it the
// temporary file's) leaves no temporary file
// behind and adds nothing to the index.
TEST_F(AsyncCache, AFailedRenameLeavesNoTemporaryFileAndNoIndexEntry) {
  // A file cannot be renamed onto a folder, and the filled folder with the temporary file's name
  // also blocks a move into it.
  fs::create_directories(pics / "bg.kcc" / "bg.kcc.tmp" / "inside");
  Write(List({Solid(2, 2, 0xFF0000FFu)}), {100}, 2, 2);
  EXPECT_TRUE(Logged("[webp-cache-write] rename tmp->final failed: "));
  EXPECT_FALSE(fs::exists(pics / "bg.kcc.tmp"));
  EXPECT_EQ(WebPCache::EnumByKeldar().count("srv"), 0u);
}

TEST_F(AsyncCache, AWriterKilledMidFileLeavesTheOldCacheWhole) {
  // A complete cache comes first, so there is something the killed writer could damage.
  Write(List({Solid(2, 2, 0xFFFF0000u)}), {100}, 2, 2);
  const std::string old = ReadAll(pics / "bg.kcc");
  // The writer runs in a process of its own, since a kill in the middle of a write would otherwise
  // end the test program too.
  kc_test::ForkedChild child([&] {
    std::vector<std::shared_ptr<MyPicture>> many(40, Solid(64, 64, 0xFF00FF00u));
    auto w = WebPAsyncCacheWriter::Start(source, List(many), nullptr, 64, 64, 0, WebPCache::StampOf(source));
    // Dropping this pointer does not stop the writer; it goes on as long as the loop turns.
    w.reset();
    fw::DoEvents(20000);  // killed long before this ends, once the frames are being written
  });
  // Killed once it has started writing frames.
  for (int i = 0; i < 500 && ReadAll(pics / "bg.kcc.tmp").size() <= 36; ++i) usleep(20000);  // up to 10 s when loaded
  child.Kill();
  // Once the child is gone, the files read below can no longer change.
  child.Wait();
  // Shows that the kill came after the 36 bytes of header, with part of the records written.
  // Without this the next check could pass with nothing having been interrupted.
  EXPECT_GT(ReadAll(pics / "bg.kcc.tmp").size(), 36u);
  EXPECT_EQ(ReadAll(pics / "bg.kcc"), old);
  std::shared_ptr<MyPicture> f0;
  int64_t delay, w, h, loops, remaining;
  std::shared_ptr<fw::BinaryStream> s;
  // The old cache must also still load, with the unfinished temporary file lying beside it.
  EXPECT_TRUE(WebPCache::LoadFrame0Only(source, f0, delay, w, h, loops, remaining, s));
  if (s) s->Close();
}

TEST_F(AsyncCache, TheReaderFeedsTheRestOfACachedAnimationStepByStep) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}) frames.push_back(Solid(2, 2, c));
  // Saves all four frames at once; the second delay, 0, is there to show the stored minimum.
  WebPCache::Save(source, frames, {100, 0, 300, 400}, 2, 2, 0);
  kc_test::ClearCrashRing();
  std::shared_ptr<MyPicture> f0;
  int64_t delay, w, h, loops, remaining;
  std::shared_ptr<fw::BinaryStream> s;
  // Takes the first frame and leaves the stream open for the others: 4 stored less 1 read gives 3
  // remaining.
  ASSERT_TRUE(WebPCache::LoadFrame0Only(source, f0, delay, w, h, loops, remaining, s));
  ASSERT_EQ(remaining, 3);
  auto target = MyPicture::New(2, 2);
  auto player = WebPAnimation::New(room, List({f0}), std::make_shared<std::vector<int64_t>>(1, delay), target);
  std::weak_ptr<WebPAsyncCacheReader> reader = WebPAsyncCacheReader::New(player, s, remaining);
  // Set as soon as the reader is made, before the loop has turned.
  EXPECT_TRUE(player->asyncDecoding);
  EXPECT_TRUE(Logged("[webp-cache-read] start remaining=3"));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return reader.expired(); }, 20000));
  EXPECT_FALSE(player->asyncDecoding);
  EXPECT_TRUE(s->IsClosed());
  EXPECT_TRUE(Logged(" ms (lazy decode at paint)"));
  EXPECT_EQ(*player->frameDelays, (std::vector<int64_t>{100, 10, 300, 400}));  // the writer stored 0 as 10
  // Out of order on purpose: a frame must be decodable without the one before it having been
  // shown. Ending on index 2 leaves blue in the target.
  for (int64_t i : {1, 3, 2}) player->SetFrame(i);
  EXPECT_EQ(pictest::At(*target->mNativePic, 1, 1), 0xFF0000FFu);
  // Frame by frame the player's decodes write no line: the crash ring keeps its room.
  EXPECT_FALSE(Logged("[webp] Decode(mb)"));

  // Nothing to read: done at once, nothing logged.
  kc_test::ClearCrashRing();
  // Both ways of having nothing to read, no stream and no remaining frames, are done without a
  // turn of the loop.
  EXPECT_TRUE(WebPAsyncCacheReader::New(player, nullptr, 3)->IsDone());
  EXPECT_TRUE(WebPAsyncCacheReader::New(player, StreamOf("x"), 0)->IsDone());
  EXPECT_FALSE(Logged("[webp-cache-read]"));
}

TEST_F(AsyncCache, TheReaderStopsAtABadRecordAndKeepsWhatCameBefore) {
  std::string good = WebPCodec::Encode(*Solid(2, 2, 0xFF00FF00u), 100, true);
  // One whole record with a delay of 0, put in front of the damaged ones to show that it is kept.
  std::string rec = Le(0, 4) + Le(good.size(), 4) + good;
  // The expected count is the player's first frame plus the whole records before the damage, so a
  // good record followed by a cut one gives 2. The last two cases sit on either side of the limit:
  // 50,000,000 bytes are taken, although they are only zeros, because nothing is decoded while
  // reading; one byte more is refused.
  struct Case {
    const char* what;
    std::string bytes;
    int64_t remaining;
    int64_t frames;  // the player's frames afterwards
    std::string log;
  } cases[] = {
      {"cut in a head", rec + Le(10, 4) + "ab", 3, 2, "[webp-cache-read] truncated at frame metadata"},
      {"cut in the data", rec + Le(10, 4) + Le(good.size(), 4) + good.substr(0, 5), 3, 2,
       "[webp-cache-read] bad frame length " + std::to_string(good.size()) + " -- aborting"},
      {"length 0", Le(10, 4) + Le(0, 4), 3, 1, "bad frame length 0 -- aborting"},
      {"50,000,001", Le(10, 4) + Le(50000001, 4) + std::string(50000001, '\0'), 3, 1, "bad frame length 50000001 -- aborting"},
      {"50,000,000", Le(10, 4) + Le(50000000, 4) + std::string(50000000, '\0'), 1, 2, "ms (lazy decode at paint)"},
  };
  for (const Case& c : cases) {
    kc_test::ClearCrashRing();
    auto player = Player();
    auto s = StreamOf(c.bytes);
    std::weak_ptr<WebPAsyncCacheReader> reader = WebPAsyncCacheReader::New(player, s, c.remaining);
    // Good or bad, each input must end the reader by itself.
    ASSERT_TRUE(fw::RunLoopUntil([&] { return reader.expired(); }, 20000)) << c.what;
    EXPECT_EQ(player->FrameCount(), c.frames) << c.what;
    EXPECT_FALSE(player->asyncDecoding) << c.what;
    EXPECT_TRUE(s->IsClosed()) << c.what;
    EXPECT_TRUE(Logged(c.log)) << c.what;
  }
  // A stored delay of 0 reaches the player as 0.
  auto player = Player();
  // Raising short delays to 10 belongs to the writing side; the reader passes on what is stored.
  std::weak_ptr<WebPAsyncCacheReader> reader = WebPAsyncCacheReader::New(player, StreamOf(rec), 1);
  ASSERT_TRUE(fw::RunLoopUntil([&] { return reader.expired(); }, 20000));
  EXPECT_EQ(player->frameDelays->back(), 0);
}

TEST_F(AsyncCache, CancellingTheTargetStopsTheReaderWithoutAppending) {
  std::string good = WebPCodec::Encode(*Solid(2, 2, 0xFF00FF00u), 100, true);
  auto player = Player(), other = Player();
  auto s = StreamOf(Le(50, 4) + Le(good.size(), 4) + good);
  // Held by a shared pointer here, because the test asks it for IsDone between the two cancels.
  auto reader = WebPAsyncCacheReader::New(player, s, 1);
  // A cancel meant for another player must leave this reader running.
  reader->CancelFor(other.get());
  EXPECT_FALSE(reader->IsDone());
  reader->CancelFor(player.get());
  EXPECT_TRUE(reader->IsDone());
  // Drops the line logged at the start, so the last check sees only what comes after the cancel.
  kc_test::ClearCrashRing();
  std::weak_ptr<WebPAsyncCacheReader> weak = reader;
  // The test's own hold has to go, or the weak pointer could never expire.
  reader.reset();
  ASSERT_TRUE(fw::RunLoopUntil([&] { return weak.expired(); }, 20000));
  // A cancelled reader still closes the stream it was given.
  EXPECT_TRUE(s->IsClosed());
  EXPECT_EQ(player->FrameCount(), 1);
  EXPECT_FALSE(Logged("[webp-cache-read]"));
}

}  // namespace
