// Videos in a room as the program installs room media: a video background streams its
// frames into the room's background picture and the painted room; a spot video shows on
// its spot and raises LASTFRAME each time it loops; the sound track is cached per server.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoBGPlayer.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"
#include "room/media/RoomMediaInstall.h"
#include "room/media/RoomVideoPlayers.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "graphics/libmf.h"
#include "tests/room/media/MediaTestKit.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"

namespace {

using namespace kc_test;

class MediaVideoTest : public ::testing::Test {
protected:
  MediaFolderScope media{"media-video"};
  std::vector<std::pair<std::string, int64_t>> events;
  TheRoom room;
  bool savedDisabled = Pref::roomAnimDisabled;
  void SetUp() override {
    Pref::roomAnimDisabled = false;
    InstallRoomMedia();
    RoomVideoPlayers::Install();
    room.serverMedia = "Srv";
    RoomModelHooks::Current().triggerHotspotEvent = [this](TheRoomModel&, DoorInfo&, const std::string& e) {
      events.emplace_back(e, room.tempInt);
      return false;
    };
  }
  void TearDown() override {
    room.Destroy();
    RoomModelHooks::Current() = RoomModelHooks{};
    Pref::roomAnimDisabled = savedDisabled;
  }
  std::filesystem::path Video(const std::string& name, VideoKind kind) {
    const auto path = media.Path(std::filesystem::path("Srv") / "Pictures" / name);
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(MakeTestVideo(path, kind, 64, 48, 25, 25));
    return path;
  }
};

TEST_F(MediaVideoTest, AVideoBackgroundPlaysIntoThePaintedRoom) {
  const auto path = Video("bg.mp4", VideoKind::MP4);
  ASSERT_TRUE(room.LoadBackgroundPic(nullptr, true, fw::FolderItem(path.string())));
  ASSERT_TRUE(room.videoBGPlayer);
  ASSERT_TRUE(room.CurrentBG);
  EXPECT_EQ(room.CurrentBG->Width(), 64);
  EXPECT_EQ(room.CurrentBG->Height(), 48);
  auto bg = room.CurrentBG->AsMyPicture()->mNativePic;
  const auto first = bg->ChangeCount();
  std::vector<uint32_t> frame0(bg->Pixels(), bg->Pixels() + 64 * 48);
  // The ball moves: a later frame differs, and the painted room shows it.
  ASSERT_TRUE(RunLoopUntil([&] { return bg->ChangeCount() > first + 5; }, 20000));
  std::vector<uint32_t> later(bg->Pixels(), bg->Pixels() + 64 * 48);
  EXPECT_NE(frame0, later);
  room.PAINTROOMmac();
  ASSERT_TRUE(room.bufferDbl);
  EXPECT_EQ(room.bufferDbl->Width(), 64);
  // A still background lets the video go.
  room.LoadBackgroundPic(MyPicture::New(8, 8), true, fw::FolderItem());
  EXPECT_FALSE(room.videoBGPlayer);
}

TEST_F(MediaVideoTest, ASpotVideoShowsOnItsSpotAndLoops) {
  auto record = std::make_shared<PictureInfo>();
  record->id = 1;
  record->name = record->fullname = "spot.webm";
  room.PICTURES.push_back(record);
  auto spot = std::make_shared<DoorInfo>();
  spot->parentroom = &room;
  spot->id = 1;
  spot->AddStatePic(1, 0, 0, false);
  spot->state = 0;
  room.door.push_back(spot);
  const auto path = Video("spot.webm", VideoKind::WebM);
  room.LoadDoorPic(fw::FolderItem(path.string()), false);
  ASSERT_EQ(room.doorVideoPlayers.size(), 1u);
  ASSERT_TRUE(record->image);
  EXPECT_EQ(record->image->Width(), 64);
  const auto first = record->image->ChangeCount();
  // One second at 25 fps: LASTFRAME with the frame count when it loops.
  ASSERT_TRUE(RunLoopUntil([&] { return !events.empty(); }, 20000));
  EXPECT_EQ(events.front(), (std::pair<std::string, int64_t>{"LASTFRAME", 25}));
  EXPECT_GT(record->image->ChangeCount(), first + 10);
  EXPECT_EQ(record->AlphaNativePic(), record->image);
  auto video = RoomVideoPlayers::VideoOf(room.doorVideoPlayers[0]);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->SpotName(), "spot.webm");
  // Frozen by the preference: LASTFRAME once, 100 ms later.
  events.clear();
  Pref::roomAnimDisabled = true;
  ASSERT_TRUE(RunLoopUntil([&] { return !events.empty(); }, 10000));
  RunLoopUntil([] { return false; }, 200);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_FALSE(video->Enabled());
  room.StopSpotMediaNamed("spot.webm");
  EXPECT_TRUE(room.doorVideoPlayers.empty());
}

TEST_F(MediaVideoTest, TheSoundTrackIsCachedPerServer) {
  const auto path = Video("clip.webm", VideoKind::WebM);
  const fw::FolderItem video(path.string());
  EXPECT_FALSE(RoomVideoPlayers::AudioCacheFor(video, "Srv", false));
  EXPECT_FALSE(RoomVideoPlayers::AudioCacheFor(video, "", true));  // written on a worker
  const auto cached = RoomVideoPlayers::AudioCacheFile(video, "");
  ASSERT_TRUE(cached);
  ASSERT_TRUE(RunLoopUntil([&] { return cached.Exists(); }, 20000));
  EXPECT_EQ(cached.NativePath(), media.Path(std::filesystem::path("_unknown_") / "VideoAudioCache" /
                                            ("clip.webm_" + std::to_string(std::filesystem::file_size(path)) + ".m4a"))
                                     .string());
  EXPECT_TRUE(cached.Exists());
  // The hook the preload calls writes the track on a worker and returns at once.
  auto& hook = RoomMediaHooks::Current().AudioCacheFor;
  EXPECT_FALSE(hook(video, "Srv", true));
  const auto srv = RoomVideoPlayers::AudioCacheFile(video, "Srv");
  EXPECT_TRUE(RunLoopUntil([&] { return srv.Exists(); }, 20000));
  EXPECT_EQ(hook(video, "Srv", true).NativePath(), srv.NativePath());
  EXPECT_FALSE(RoomVideoPlayers::AudioCacheFile(video, ".."));
}

// The sound track lines of the debug log, in order, without their time and category.
std::vector<std::string> VideoAudioLines() {
  std::vector<std::string> out;
  const size_t n = Globals::mCrashRing.size();
  for (size_t i = 0; i < size_t(Globals::mCrashRingCount); ++i) {
    const std::string& shape = Globals::mCrashShapeAt[(size_t(Globals::mCrashRingHead) + n - Globals::mCrashRingCount + i) % n];
    const auto at = shape.find("[VideoAudio]");
    if (at != std::string::npos) out.push_back(shape.substr(at));
  }
  return out;
}

// What the preload's hook logs on the way to a video's sound track: a cache hit, the
// extraction, and its failure with the bridge's code, or -1 when the bridge is missing.
TEST_F(MediaVideoTest, TheSoundTrackHookLogsEachStep) {
  const std::string tail = " (Mac/Linux libavformat; Windows stub returns -99)";
  struct Case {
    const char* name;
    VideoKind kind;
    bool bridge;
    bool extracts;
  } cases[] = {{"clip.webm", VideoKind::WebM, true, true},
               {"silent.mp4", VideoKind::MP4Silent, true, false},
               {"nobridge.webm", VideoKind::WebM, false, false}};
  auto& hook = RoomMediaHooks::Current().AudioCacheFor;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fw::FolderItem video(Video(c.name, c.kind).string());
    const auto cache = RoomVideoPlayers::AudioCacheFile(video, "Srv");
    ASSERT_TRUE(cache);
    if (!c.bridge) {
      libmf::SetFolderForTests(media.Path("no-bridge-here").string());
      libmf::ResetForTests();
    }
    ClearCrashRing();
    EXPECT_FALSE(hook(video, "Srv", true));
    const std::string extracting = "[VideoAudio] extracting: " + std::string(c.name) + " -> " + cache.Name();
    std::vector<std::string> lines;
    ASSERT_TRUE(RunLoopUntil([&] { return (lines = VideoAudioLines()).size() >= 2 || cache.Exists(); }, 20000));
    if (c.extracts) {
      EXPECT_EQ(lines, std::vector<std::string>{extracting});
      ClearCrashRing();
      EXPECT_EQ(hook(video, "Srv", true).NativePath(), cache.NativePath());
      EXPECT_EQ(VideoAudioLines(), std::vector<std::string>{"[VideoAudio] cache hit: " + cache.NativePath()});
    } else {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0], extracting);
      if (c.bridge) {
        const std::string head = "[VideoAudio] extract failed code=";
        EXPECT_EQ(lines[1].substr(0, head.size()), head);
        ASSERT_GT(lines[1].size(), head.size() + tail.size());
        EXPECT_EQ(lines[1].substr(lines[1].size() - tail.size()), tail);
        EXPECT_NE(lines[1], head + "0" + tail);
      } else {
        EXPECT_EQ(lines[1], "[VideoAudio] extract failed code=-1" + tail);
      }
      EXPECT_FALSE(cache.Exists());
    }
    libmf::SetFolderForTests("");
    libmf::ResetForTests();
  }
}

// Switching room animations off stops the background and spot videos at once, not at
// their next tick; switching them on again starts both, and their frames move again.
TEST_F(MediaVideoTest, SwitchingAnimationsStopsAndRestartsTheVideoTimers) {
  ASSERT_TRUE(room.LoadBackgroundPic(nullptr, true, fw::FolderItem(Video("bg.webm", VideoKind::WebM).string())));
  auto record = std::make_shared<PictureInfo>();
  record->id = 1;
  record->name = record->fullname = "spot.webm";
  room.PICTURES.push_back(record);
  auto spot = std::make_shared<DoorInfo>();
  spot->parentroom = &room;
  spot->id = 1;
  spot->AddStatePic(1, 0, 0, false);
  spot->state = 0;
  room.door.push_back(spot);
  room.LoadDoorPic(fw::FolderItem(Video("spot.webm", VideoKind::WebM).string()), false);
  ASSERT_EQ(room.doorVideoPlayers.size(), 1u);
  auto bg = RoomVideoPlayers::VideoOf(room.videoBGPlayer);
  auto door = RoomVideoPlayers::VideoOf(room.doorVideoPlayers[0]);
  ASSERT_TRUE(bg && door);
  ASSERT_TRUE(bg->Enabled() && door->Enabled());

  Pref::roomAnimDisabled = true;
  room.SetAnimationTimersRunning(false);
  EXPECT_FALSE(bg->Enabled());
  EXPECT_FALSE(door->Enabled());
  const uint64_t frozen = room.CurrentBG->AsMyPicture()->mNativePic->ChangeCount();
  RunLoopUntil([] { return false; }, 200);
  EXPECT_EQ(room.CurrentBG->AsMyPicture()->mNativePic->ChangeCount(), frozen);

  Pref::roomAnimDisabled = false;
  room.SetAnimationTimersRunning(true);
  EXPECT_TRUE(bg->Enabled());
  EXPECT_TRUE(door->Enabled());
  EXPECT_TRUE(RunLoopUntil([&] { return room.CurrentBG->AsMyPicture()->mNativePic->ChangeCount() > frozen + 3; }, 20000));
  const int64_t doorFrame = door->CurrentFrame();
  EXPECT_TRUE(RunLoopUntil([&] { return door->CurrentFrame() != doorFrame; }, 20000));
}

}  // namespace
