// A big animated WebP in a real room, with room media as the program installs it: the
// first visit shows frame 0 at once, decodes the rest in steps and writes the cache file;
// the next visit shows frame 0 from the cache and reads the rest from it.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/AnimatedPictures.h"
#include "graphics/MyPicture.h"
#include "graphics/PicturePlus.h"
#include "graphics/WebPCache.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomMediaHooks.h"
#include "room/media/RoomMediaInstall.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "tests/room/media/MediaTestKit.h"

namespace {

using namespace kc_test;

// The order matters to the tests: entry 0 is how they recognise the first frame, and entry 4 shows
// that playback has reached the end.
const uint32_t kColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u};

std::string Animation() {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t colour : kColours) {
    auto f = MyPicture::New(64, 48);
    uint32_t* px = f->mNativePic->PixelsForWriting();
    std::fill(px, px + 64 * 48, colour);
    frames.push_back(f);
  }
  // The list holds one duration per frame, five for the five colours, so a colour added above
  // needs a duration here too. The tests take an empty result to mean there is no WebP bridge and
  // skip.
  return WebPCodec::EncodeAnimated(frames, {40, 40, 40, 40, 40}, 100, 0);
}

// Reads the pixel at column 10, row 10, so the picture must be more than 10 pixels wide and high.
// A null picture reads as 0.
uint32_t Px(const std::shared_ptr<fw::Picture>& p) { return p ? p->Pixels()[10 * p->Width() + 10] : 0; }
// Compares the three colour bytes and ignores the top one. A difference of up to 40 per byte
// passes: 0xFFF01008 is near 0xFFFF0000 (15, 16 and 8 apart), while red against green is 255 apart
// and fails.
bool Near(uint32_t a, uint32_t b) {
  for (int s : {0, 8, 16})
    if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > 40) return false;
  return true;
}

// Room media with the disk cache switched on, working in a folder of its own. The cache index and
// the model hooks outlive a single test, so the index is reset on both sides and the hooks go back
// to their defaults afterwards.
class MediaWebPCacheTest : public ::testing::Test {
protected:
  MediaFolderScope media{"media-webpcache"};
  void SetUp() override {
    Pref::roomAnimDisabled = false;
    Pref::cacheAnimFramesToDisk = true;
    AnimatedPictures::Install();
    InstallRoomMedia();
    WebPCache::ResetIndexForTests();
    bytes = Animation();
  }
  void TearDown() override {
    RoomModelHooks::Current() = RoomModelHooks{};
    AnimatedPictures::Uninstall();
    WebPCache::ResetIndexForTests();
  }
  // Writes the same encoded animation under the given name in the Srv server folder. The cache
  // file is expected beside it with the extension .kcc, and the index lists it under "Srv".
  fw::FolderItem Source(const std::string& name) {
    return fw::FolderItem(media.Write("Srv/Pictures/" + name, bytes).string());
  }
  std::string bytes;
};

// Visits one file with two rooms in turn. The first must leave a finished cache file behind,
// because the second is expected to start no decoder at all.
TEST_F(MediaWebPCacheTest, ABackgroundPlaysAtOnceAndComesFromTheCacheNextTime) {
  if (bytes.empty()) GTEST_SKIP() << "no WebP bridge beside the tests";
  auto file = Source("bg.webp");
  {
    TheRoom room;
    room.LoadBackgroundPic(MediaFolders::LoadMyPictureSmart(file), false, file);
    ASSERT_TRUE(room.backgroundWebPAnimation);
    ASSERT_TRUE(room.backgroundWebPDecoder) << "the other frames are decoded in steps";
    // Checked before the run loop turns, so no later step can have finished the decoding yet.
    EXPECT_FALSE(room.backgroundWebPDecoder->IsDone());
    EXPECT_TRUE(Near(Px(room.CurrentBG->AsMyPicture()->mNativePic), kColours[0]));
    ASSERT_TRUE(RunLoopUntil([&] { return room.backgroundWebPDecoder->IsDone(); }, 20000));
    // Waited for separately, since a finished decoder does not yet mean that the file is on disk.
    ASSERT_TRUE(RunLoopUntil([&] { return std::filesystem::exists(media.Path("Srv/Pictures/bg.kcc")); }, 20000));
    EXPECT_EQ(WebPCache::EnumByKeldar().count("Srv"), 1u);
    room.Destroy();
  }
  TheRoom room;
  room.LoadBackgroundPic(MediaFolders::LoadMyPictureSmart(file), false, file);
  EXPECT_FALSE(room.backgroundWebPDecoder) << "nothing decoded from the source again";
  ASSERT_TRUE(room.mWebPCacheReader);
  EXPECT_TRUE(Near(Px(room.CurrentBG->AsMyPicture()->mNativePic), kColours[0]));
  ASSERT_TRUE(RunLoopUntil([&] { return room.mWebPCacheReader->IsDone(); }, 20000));
  // Every frame of the cache plays: the background reaches the last colour (stored lossless).
  ASSERT_TRUE(RunLoopUntil([&] { return Near(Px(room.CurrentBG->AsMyPicture()->mNativePic), kColours[4]); }, 20000));
  room.Destroy();
}

// When frame 0 alone cannot be had, the background falls back to decoding the whole file:
// that reads the file whole, so past a picture's byte cap it gives no frames and the still
// picture stands, while a file of a usual size still plays.
TEST_F(MediaWebPCacheTest, TheWholeFileFallbackReadsNoFileLongerThanThePictureCap) {
  if (bytes.empty()) GTEST_SKIP() << "no WebP bridge beside the tests";
  auto& hooks = RoomMediaHooks::Current();
  // A copy, not a reference: it must keep the full set of hooks while the live one is changed
  // below.
  const auto kept = hooks;
  struct Case {
    const char* name;
    int64_t length;  // 0: as encoded
    bool frame0Hooks, plays;
  } cases[] = {{"usual.webp", 0, false, true}, {"over.webp", WebPCodec::kMaxFileBytes + 1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = Source(c.name);
    // Growing the file leaves the encoded bytes at its start and pads the end with zeros, so it
    // still begins as the same animation and differs in length, one byte past the cap.
    if (c.length) std::filesystem::resize_file(file.NativePath(), uintmax_t(c.length));
    if (!c.frame0Hooks) {
      // Both ways to frame 0 must go; with either left in place the load might not reach the
      // whole-file decoding.
      hooks.WebPCacheLoadFrame0Only = nullptr;
      hooks.DecodeAnimatedFirstFrame = nullptr;
    }
    auto still = MyPicture::New(64, 48);
    uint32_t* px = still->mNativePic->PixelsForWriting();
    // Grey 0x80 is at least 127 away from 0 and from 255, so Near cannot mistake an animation
    // frame for the still picture.
    std::fill(px, px + 64 * 48, 0xFF808080u);
    TheRoom room;
    room.LoadBackgroundPic(still, false, file);
    // Restored before the checks, so the next case starts with the full set of hooks.
    hooks = kept;
    EXPECT_EQ(bool(room.backgroundWebPAnimation), c.plays);
    if (!c.plays) {
      EXPECT_TRUE(Near(Px(room.CurrentBG->AsMyPicture()->mNativePic), 0xFF808080u)) << "the still picture stands";
    }
    room.Destroy();
  }
}

TEST_F(MediaWebPCacheTest, ASpotPictureTakesTheSameRoad) {
  if (bytes.empty()) GTEST_SKIP() << "no WebP bridge beside the tests";
  auto file = Source("spot.webp");
  auto load = [&](TheRoom& room) { LoadSpotPicture(room, "spot.webp", file); };
  {
    TheRoom room;
    load(room);
    ASSERT_EQ(room.doorWebPAnimations.size(), 1u);
    ASSERT_EQ(room.doorWebPDecoders.size(), 1u);
    EXPECT_TRUE(room.doorWebPCacheReaders.empty());
    EXPECT_NE(Globals::DumpCrashLog().find(
                  "[webp] animated spot 'spot.webp': sync frame 0 (64x48), async decode started for rest"),
              std::string::npos);
    // The second visit depends on this file; without the wait it could come too early and decode
    // the source again.
    ASSERT_TRUE(RunLoopUntil([&] { return std::filesystem::exists(media.Path("Srv/Pictures/spot.kcc")); }, 20000));
    room.Destroy();
  }
  TheRoom room;
  load(room);
  ASSERT_EQ(room.doorWebPAnimations.size(), 1u);
  EXPECT_TRUE(room.doorWebPDecoders.empty());
  ASSERT_EQ(room.doorWebPCacheReaders.size(), 1u);
  // The counts follow from the five frames: frame 0 is shown at once, which leaves 4 to read.
  EXPECT_NE(Globals::DumpCrashLog().find("[webp] animated spot 'spot.webp' from cache: frame 0 sync + 4 async"),
            std::string::npos);
  ASSERT_TRUE(RunLoopUntil([&] { return room.doorWebPCacheReaders[0]->IsDone(); }, 20000));
  room.Destroy();
}

}  // namespace
