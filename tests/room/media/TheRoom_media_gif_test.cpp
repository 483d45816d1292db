// An animated GIF spot picture plays on the spot: the room makes its player as the program
// installs room media, the frames reach the spot's picture record and FRAMECHANGE is raised.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Pref.h"
#include "graphics/AnimatedPictures.h"
#include "graphics/GifAnimation.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"
#include "room/media/RoomAnimationPlayers.h"
#include "room/media/RoomMediaInstall.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "tests/graphics/GifFixture.h"
#include "tests/room/media/MediaTestKit.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace kc_test;

// Two 1 × 1 frames, red then blue, 0.1 s each, looping: each frame is one LZW code after a
// clear code (2-bit minimum code size: clear 4, end 5, 3-bit codes).
std::string TwoFrameGif() {
  std::string g = "GIF89a";
  g += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);
  g += std::string("\xFF\x00\x00\x00\x00\xFF", 6);
  g += std::string("\x21\xFF\x0B", 3) + "NETSCAPE2.0" + std::string("\x03\x01\x00\x00\x00", 5);
  for (char data : { '\x44', '\x4C' }) {
    g += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
    g += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    g += std::string("\x02\x02", 2) + data + std::string("\x01\x00", 2);
  }
  return g + ";";
}

class MediaGifTest : public ::testing::Test {
protected:
  MediaFolderScope media { "media-gif" };
  std::vector<std::string> events;
  TheRoom room;
  void SetUp() override {
    Pref::roomAnimDisabled = false;
    AnimatedPictures::Install();
    InstallRoomMedia();
    room.serverMedia = "Srv";
    RoomModelHooks::Current().triggerHotspotEvent = [this](TheRoomModel&, DoorInfo&, const std::string& e) {
      events.push_back(e);
      return false;
    };
  }
  void TearDown() override {
    Pref::roomAnimDisabled = false;
    room.Destroy();
    RoomModelHooks::Current() = RoomModelHooks {};
    RoomMediaHooks::Current().MakeGifAnimation = nullptr;
    RoomMediaHooks::Current().MakeWebPAnimation = nullptr;
    AnimatedPictures::Uninstall();
  }
};

std::shared_ptr<DoorInfo> spotFor(TheRoom& room, const std::string& picture) {
  auto record = std::make_shared<PictureInfo>();
  record->id = int64_t(room.PICTURES.size()) + 1;
  record->name = record->fullname = picture;
  room.PICTURES.push_back(record);
  auto spot = std::make_shared<DoorInfo>();
  spot->parentroom = &room;
  spot->id = int64_t(room.door.size()) + 1;
  spot->AddStatePic(record->id, 0, 0, false);
  spot->state = 0;
  room.door.push_back(spot);
  return spot;
}

TEST_F(MediaGifTest, AnAnimatedWebPSpotPictureStepsThroughItsFrames) {
  spotFor(room, "anim.webp");
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t colour : { 0xFFFF0000u, 0xFF0000FFu }) {
    auto f = MyPicture::New(4, 4);
    uint32_t* px = f->mNativePic->PixelsForWriting();
    std::fill(px, px + 16, colour);
    frames.push_back(f);
  }
  const std::string bytes = WebPCodec::EncodeAnimated(frames, { 100, 100 }, 100, 0);
  if (bytes.empty()) GTEST_SKIP() << "no WebP bridge beside the tests";
  room.LoadDoorPic(fw::FolderItem(media.Write("Srv/Pictures/anim.webp", bytes).string()), false);
  ASSERT_EQ(room.doorWebPAnimations.size(), 1u) << "one WebP player for the spot picture";
  ASSERT_TRUE(RunLoopUntil([&] { return !events.empty(); }, 20000)) << "no frame came";
  EXPECT_EQ(events[0], "FRAMECHANGE");
}

TEST_F(MediaGifTest, AnAnimatedSpotPictureShowsItsFramesOnTheSpot) {
  auto record = std::make_shared<PictureInfo>();
  record->id = 1;
  record->name = record->fullname = "anim.gif";
  room.PICTURES.push_back(record);
  auto spot = std::make_shared<DoorInfo>();
  spot->parentroom = &room;
  spot->id = 1;
  spot->AddStatePic(1, 0, 0, false);
  spot->state = 0;
  room.door.push_back(spot);

  room.LoadDoorPic(fw::FolderItem(media.Write("Srv/Pictures/anim.gif", TwoFrameGif()).string()), false);
  ASSERT_EQ(room.doorAnimations.size(), 1u) << "one GIF player for the spot picture";
  EXPECT_EQ(room.doorAnimations[0]->name, "anim.gif");
  ASSERT_TRUE(RunLoopUntil([&] { return !events.empty(); }, 20000)) << "no frame came";
  EXPECT_EQ(events[0], "FRAMECHANGE");
  // The frame the spot shows now is the player's, and it is blue after the red first one.
  ASSERT_TRUE(RunLoopUntil(
      [&] {
        return record->mAlphaNativePic && (record->mAlphaNativePic->Pixels()[0] & 0xFFFFFF) == 0x0000FF;
      },
      20000));
  EXPECT_EQ(record->mAlphaNativePic, room.doorAnimations[0]->currentPic->mNativePic);

  // The script commands find the player by the spot's picture record, and a pause holds it.
  EXPECT_EQ(room.getGifAnimation(nullptr), nullptr);
  EXPECT_EQ(room.getGifAnimation(room.doorAnimations[0]->currentPic->mNativePic.get()), nullptr);
  auto gif = RoomAnimationPlayers::GifOf(room.getGifAnimation(record->image.get()).get());
  ASSERT_NE(gif, nullptr);
  gif->RequestPause();
  fw::DoEvents(150);  // a frame already due may still come
  events.clear();
  fw::DoEvents(300);
  EXPECT_TRUE(events.empty()) << "frames came while paused";
  gif->RequestResume();
  EXPECT_TRUE(RunLoopUntil([&] { return !events.empty(); }, 20000)) << "no frame after the resume";

  // The room lets go of the player: no more frames.
  room.doorAnimations.clear();
  events.clear();
  fw::DoEvents(300);
  EXPECT_TRUE(events.empty());
}

// Switching room animations off stops the GIF and WebP spot players at once; on again,
// both run and their frames come again.
TEST_F(MediaGifTest, SwitchingAnimationsStopsAndRestartsTheGifAndWebPTimers) {
  spotFor(room, "anim.gif");
  spotFor(room, "anim.webp");
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t colour : { 0xFFFF0000u, 0xFF0000FFu }) {
    auto f = MyPicture::New(4, 4);
    uint32_t* px = f->mNativePic->PixelsForWriting();
    std::fill(px, px + 16, colour);
    frames.push_back(f);
  }
  const std::string webp = WebPCodec::EncodeAnimated(frames, { 100, 100 }, 100, 0);
  if (webp.empty()) GTEST_SKIP() << "no WebP bridge beside the tests";
  room.LoadDoorPic(fw::FolderItem(media.Write("Srv/Pictures/anim.gif", TwoFrameGif()).string()), false);
  room.LoadDoorPic(fw::FolderItem(media.Write("Srv/Pictures/anim.webp", webp).string()), false);
  auto gif = RoomAnimationPlayers::GifOf(room.getGifAnimation(room.PICTURES[0]->image.get()).get());
  auto web = RoomAnimationPlayers::WebPOf(room.getWebPAnimation(room.PICTURES[1]->image.get()).get());
  ASSERT_TRUE(gif && web);
  ASSERT_TRUE(RunLoopUntil([&] { return gif->Enabled() && web->Enabled(); }, 20000));

  Pref::roomAnimDisabled = true;
  room.SetAnimationTimersRunning(false);
  EXPECT_FALSE(gif->Enabled());
  EXPECT_FALSE(web->Enabled());
  fw::DoEvents(50);
  events.clear();
  fw::DoEvents(300);
  for (const auto& e : events) EXPECT_NE(e, "FRAMECHANGE") << "frames came while switched off";

  Pref::roomAnimDisabled = false;
  room.SetAnimationTimersRunning(true);
  EXPECT_TRUE(gif->Enabled());
  EXPECT_TRUE(web->Enabled());
  events.clear();
  EXPECT_TRUE(RunLoopUntil([&] { return std::count(events.begin(), events.end(), "FRAMECHANGE") >= 2; }, 20000));
}

// A paused player set to a frame the stepwise decode has not reached yet: the spot takes
// that frame once it is decoded, and no FRAMECHANGE comes with it.
TEST_F(MediaGifTest, APausedSpotShowsTheFrameSetOnceItIsDecoded) {
  std::vector<giftest::Frame> frames(30, giftest::Frame {0, 10});
  frames[20].colour = 2;  // blue among red
  spotFor(room, "paused.gif");
  room.LoadDoorPic(fw::FolderItem(media.Write("Srv/Pictures/paused.gif", giftest::Bytes(4, 4, frames)).string()), false);
  const auto record = room.PICTURES[0];
  auto gif = RoomAnimationPlayers::GifOf(room.getGifAnimation(record->image.get()).get());
  ASSERT_TRUE(gif);
  ASSERT_FALSE(gif->currentPic->GetMaxDecodedFrame() >= 20) << "decoded before the test could set its frame";
  gif->RequestPause();
  gif->currentFrame = 20;
  gif->updateGifDisplay();
  events.clear();
  ASSERT_TRUE(RunLoopUntil([&] { return !gif->currentPic->IsAsyncDecoding() && gif->currentPic->GetMaxDecodedFrame() == 29; },
                           20000));
  ASSERT_TRUE(record->mAlphaNativePic);
  EXPECT_EQ(record->mAlphaNativePic->Pixels()[5], giftest::kColours[2]) << "the spot does not show frame 20";
  EXPECT_EQ(gif->currentFrame, 20);
  EXPECT_TRUE(events.empty()) << events.front();
}

}  // namespace
