// The edit pause of a room being authored: the background animation holds its frame while
// a spot's animation plays on, and the background goes on when the pause ends.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "graphics/AnimatedPictures.h"
#include "graphics/MyPicture.h"
#include "graphics/PicturePlus.h"
#include "graphics/WebPCodec.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomVideoPlayers.h"
#include "room/media/RoomMediaInstall.h"
#include "room/model/PictureInfo.h"
#include "tests/room/media/MediaTestKit.h"
#include "tests/support/VideoFixture.h"

namespace {

using namespace kc_test;

// Encodes one 32 x 24 frame for each colour, filled with that colour alone, so a single pixel
// tells which frame is on show. Every frame gets the same delay of 40. The tests take an empty
// result to mean that encoding is not possible here, and skip.
std::string Animation(std::initializer_list<uint32_t> colours) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  for (uint32_t colour : colours) {
    auto f = MyPicture::New(32, 24);
    uint32_t* px = f->mNativePic->PixelsForWriting();
    std::fill(px, px + 32 * 24, colour);
    frames.push_back(f);
    delays.push_back(40);
  }
  return WebPCodec::EncodeAnimated(frames, delays, 100, 0);
}
// Samples the pixel at (5, 5) without its alpha byte as the mark of the frame on show. A null
// picture gives 0, which is also what a black frame gives.
uint32_t Px(const std::shared_ptr<fw::Picture>& p) { return p ? p->Pixels()[5 * p->Width() + 5] & 0xFFFFFF : 0; }

class MediaEditPauseTest : public ::testing::Test {
protected:
  MediaFolderScope media {"media-editpause"};
  // Read when the fixture is constructed, before SetUp overwrites the preference, so TearDown can
  // put the old value back.
  bool savedCache = Pref::cacheAnimFramesToDisk;
  void SetUp() override {
    Pref::roomAnimDisabled = false;
    Pref::cacheAnimFramesToDisk = false;
    AnimatedPictures::Install();
    InstallRoomMedia();
    RoomVideoPlayers::Install();
  }
  void TearDown() override {
    // The hooks outlive a single test, so an empty set replaces whatever was put there before the
    // next fixture starts.
    RoomModelHooks::Current() = RoomModelHooks {};
    AnimatedPictures::Uninstall();
    Pref::cacheAnimFramesToDisk = savedCache;
  }
};

TEST_F(MediaEditPauseTest, TheBackgroundHoldsWhileASpotAnimationRunsOn) {
  // Neighbouring colours differ, the last and the first included, so each step to the next frame
  // changes what Px returns.
  const std::string bg = Animation({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
  if (bg.empty()) GTEST_SKIP() << "no WebP bridge beside the tests";
  const fw::FolderItem bgFile(media.Write("Srv/Pictures/bg.webp", bg).string());
  const fw::FolderItem spotFile(
      media.Write("Srv/Pictures/spot.webp", Animation({0xFFFFFFFFu, 0xFF000000u, 0xFF808080u})).string());
  TheRoom room;
  room.serverMedia = "Srv";
  room.LoadBackgroundPic(MediaFolders::LoadMyPictureSmart(bgFile), false, bgFile);
  ASSERT_TRUE(room.backgroundWebPAnimation);
  LoadSpotPicture(room, "spot.webp", spotFile);
  ASSERT_EQ(room.doorWebPAnimations.size(), 1u);
  // Looks up CurrentBG and its picture on each call, so it also follows a background whose picture
  // object is swapped between frames.
  auto background = [&] { return Px(room.CurrentBG->AsMyPicture()->mNativePic); };
  auto spotPlayer = room.doorWebPAnimations[0];
  ASSERT_TRUE(spotPlayer->currentPic);
  auto spotFrame = [&] { return Px(spotPlayer->currentPic->mNativePic); };
  // Both play before the pause.
  const uint32_t first = background();
  ASSERT_TRUE(RunLoopUntil([&] { return background() != first; }));

  room.SetEditModePaused(true);
  EXPECT_TRUE(room.editModePaused);
  // Taken after the pause is set, so a step made between the last wait and the call does not count
  // against it.
  const uint32_t held = background();
  // The spot goes through its frames meanwhile.
  for (int change = 0; change < 3; ++change) {
    // Each wait is measured from the frame shown just before it. Three changes take a three-frame
    // animation once round, for example white, black, grey and white again.
    const uint32_t now = spotFrame();
    ASSERT_TRUE(RunLoopUntil([&] { return spotFrame() != now; })) << "the spot's animation stopped too";
  }
  EXPECT_EQ(background(), held) << "the background moved on during the pause";

  room.SetEditModePaused(false);
  EXPECT_TRUE(RunLoopUntil([&] { return background() != held; })) << "the background did not go on";
  room.Destroy();
}

TEST_F(MediaEditPauseTest, TheBackgroundVideoHoldsToo) {
  const std::string spotBytes = Animation({0xFFFFFFFFu, 0xFF000000u, 0xFF808080u});
  if (spotBytes.empty()) GTEST_SKIP() << "no WebP bridge beside the tests";
  const auto video = media.Path("Srv/Pictures/bg.mp4");
  std::filesystem::create_directories(video.parent_path());
  ASSERT_TRUE(MakeTestVideo(video, VideoKind::MP4Silent, 64, 48, 25, 200));
  TheRoom room;
  room.serverMedia = "Srv";
  ASSERT_TRUE(room.LoadBackgroundPic(nullptr, true, fw::FolderItem(video.string())));
  ASSERT_TRUE(room.videoBGPlayer);
  LoadSpotPicture(room, "spot.webp", fw::FolderItem(media.Write("Srv/Pictures/spot.webp", spotBytes).string()));
  ASSERT_EQ(room.doorWebPAnimations.size(), 1u);
  auto spotPlayer = room.doorWebPAnimations[0];
  auto spotFrame = [&] { return Px(spotPlayer->currentPic->mNativePic); };
  // Keeps one picture object and watches its change counter, so the test relies on the video
  // drawing into that same picture; putting a new object in CurrentBG would leave this counter
  // still.
  auto bg = room.CurrentBG->AsMyPicture()->mNativePic;
  const auto start = bg->ChangeCount();
  ASSERT_TRUE(RunLoopUntil([&] { return bg->ChangeCount() > start + 2; })) << "the video does not play";

  room.SetEditModePaused(true);
  const auto held = bg->ChangeCount();
  for (int change = 0; change < 3; ++change) {
    const uint32_t now = spotFrame();
    ASSERT_TRUE(RunLoopUntil([&] { return spotFrame() != now; }));
  }
  EXPECT_LE(bg->ChangeCount(), held + 1) << "the video went on during the pause";  // one frame under way may land
  room.SetEditModePaused(false);
  // Counts afresh from the resume: with 10 here the wait needs 13, so the one late frame allowed
  // above cannot pass for a video that plays.
  const auto resumed = bg->ChangeCount();
  EXPECT_TRUE(RunLoopUntil([&] { return bg->ChangeCount() > resumed + 2; })) << "the video did not go on";
  room.Destroy();
}

}  // namespace
