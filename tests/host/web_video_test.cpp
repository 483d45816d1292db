// SETSPOTVIDEOAUDIO and VIDEOVOLUME on the video a spot's current picture shows: the
// first player of that picture, only for scripts of the spot's kind, with the log lines of
// VIDEOVOLUME's refusals.
#include "tests/host/HostTestSupport.h"

#include <algorithm>

#include "host/ScriptMediaHooks.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "tests/support/CrashRing.h"

using namespace kc_test;

namespace {

// Scripts change the sound of fake players, and the tests read the result from the players' fields
// and from the log. A command goes from the spot to its current state's picture id, from there to
// the picture's name, and then to the first player of that name in the list the media hook
// returns. Spots 1 and 2 supply a picture with and without a player, while spot 3 has no picture
// and carries the code that roomRun executes as a room script.
struct Player : ScriptVideoPlayer {
  std::string name;
  bool audio = false;
  int64_t volume = 100;
  int64_t starts = 0;
  std::string SpotName() override { return name; }
  void EnableAudio() override {
    if (!audio) ++starts;
    audio = true;
  }
  void DisableAudio() override { audio = false; }
  // The limit is applied here, so 150 ends as 100 and -5 as 0 even if the command passes them on
  // unchanged.
  void SetVolume(int64_t v) override { volume = std::clamp<int64_t>(v, 0, 100); }
};
struct Players : ScriptMediaHooks {
  std::vector<std::shared_ptr<ScriptVideoPlayer>> list;
  std::vector<std::shared_ptr<ScriptVideoPlayer>> VideoPlayers(TheRoom&) override { return list; }
};

class VideoSound : public HostTest {
protected:
  std::shared_ptr<Players> media = std::make_shared<Players>();
  std::shared_ptr<Player> clip = std::make_shared<Player>(), other = std::make_shared<Player>();
  void SetUp() override {
    HostTest::SetUp();
    ClearCrashRing();
    ScriptMediaHooks::Install(media);
    // Differs in case from the picture's clip.mp4, so the match has to ignore case; the exact
    // spelling comes later in the list and must not win.
    clip->name = "Clip.MP4";
    other->name = "clip.mp4";  // a second player of the same name is never touched
    // The empty first entry has to be skipped on the way to clip.
    media->list = {nullptr, clip, other};
    room->doorVideoPlayers.resize(3);
    for (auto [id, name] : {std::pair<int64_t, const char*>{7, "clip.mp4"}, {8, "still.png"}}) {
      auto p = std::make_shared<PictureInfo>();
      p->id = id;
      p->name = name;
      room->PICTURES.push_back(p);
    }
    auto video = addSpot(1, "");
    video->stateInfos = {std::make_shared<DoorStateInfo>(7, 0, 0, false)};
    auto still = addSpot(2, "");
    still->stateInfos = {std::make_shared<DoorStateInfo>(8, 0, 0, false)};
    addSpot(3, "");
  }
  void TearDown() override {
    ScriptMediaHooks::Install(nullptr);
    HostTest::TearDown();
  }
  void roomRun(const std::string& code) {
    room->RETURNdoorINDEX(3)->script = "ON SIGNAL { " + code + " }";
    kc().triggerHotspotEvent(3, "SIGNAL");
  }
};

TEST_F(VideoSound, RoomScriptsSwitchAndSetTheSoundOfTheSpotsVideo) {
  // 2 and -1 both switch the audio on, so the value need not be exactly 1.
  roomRun("40 1 VIDEOVOLUME 2 1 SETSPOTVIDEOAUDIO -1 1 SETSPOTVIDEOAUDIO");
  EXPECT_TRUE(clip->audio);
  EXPECT_EQ(clip->starts, 1) << "on twice starts it once";
  EXPECT_EQ(clip->volume, 40);
  EXPECT_FALSE(other->audio);
  roomRun("150 1 VIDEOVOLUME");
  EXPECT_EQ(clip->volume, 100);
  roomRun("-5 1 VIDEOVOLUME 0 1 SETSPOTVIDEOAUDIO");
  EXPECT_EQ(clip->volume, 0);
  EXPECT_FALSE(clip->audio);
}

TEST_F(VideoSound, EveryRefusalIsSilentForTheScriptAndVideoVolumeSaysWhy) {
  runScript("1 1 SETSPOTVIDEOAUDIO 30 1 VIDEOVOLUME");
  EXPECT_FALSE(clip->audio);
  EXPECT_EQ(clip->volume, 100);
  // Spot 2 shows a picture without a player, spot 99 does not exist and spot 3 has no state; the
  // final SAY proves that the script runs on after all four refusals.
  roomRun("30 2 VIDEOVOLUME 30 99 VIDEOVOLUME 30 3 VIDEOVOLUME 1 99 SETSPOTVIDEOAUDIO \"on\" SAY");
  EXPECT_EQ(Joined(room->sent), "talk on");
  const std::string ring = Globals::DumpCrashLog();
  for (const char* line : {"[VideoVol] bail: permission (isRoomScript=False door.roomGenerated=True)",
                           "[VideoVol] NO player matched pic.name='still.png' among 3 players",
                           "[VideoVol] bail: door 99 not found", "[VideoVol] bail: no state pic (door 3 state 0)"})
    EXPECT_NE(ring.find(line), std::string::npos) << line;
}

}  // namespace
