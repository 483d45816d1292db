// The script sound commands and the room's event sounds in a real room with the sound
// module installed as the program installs it, playing real files on GStreamer.
#include "host/audio/AudioInstall.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/audiodeclares.h"
#include "room/media/RoomMediaHooks.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WavFile.h"

using namespace kc_test;

namespace {

// Works in a fresh folder: SetUp points the program's two folder globals at it and TearDown puts
// the saved values back, so a later test finds the globals as they were.
class AudioInstallTest : public HostTest {
protected:
  std::filesystem::path data;
  fw::FolderItem savedData, savedResources;

  void SetUp() override {
    HostTest::SetUp();
    RoomMediaHooks::Current() = RoomMediaHooks();
    data = FreshFolder("audio-install");
    savedData = Globals::App.UserSupport;
    savedResources = Globals::App.ResourceFiles;
    Globals::App.UserSupport = fw::FolderItem(data.string());
    Globals::App.ResourceFiles = fw::FolderItem((data / "Interface Graphics").string());
    WriteToneWav(data / "Media" / "Sounds" / "bell.wav", 3);
    // WAV data under a .mid name: the MIDI test looks at which player takes the file, so the
    // content need not be MIDI.
    WriteToneWav(data / "Media" / "Sounds" / "tune.mid", 3);
    WriteToneWav(data / "Internal Sounds" / "DoorOpen.wav", 0.3);
    InstallAudio();
  }
  void TearDown() override {
    // The sound module goes first, while the folder globals still point at the test's folder, in
    // the reverse order of SetUp.
    UninstallAudio();
    RoomMediaHooks::Current() = RoomMediaHooks();
    Globals::App.UserSupport = savedData;
    Globals::App.ResourceFiles = savedResources;
    HostTest::TearDown();
  }
  // Gives the part of the URI after the last slash, or "none" for an empty player, so a missing
  // player fails a comparison instead of being dereferenced. Without a slash, npos + 1 wraps to 0
  // and the whole URI comes back.
  static std::string file(const LinuxGStreamer::Player& p) {
    return p ? p->Uri().substr(p->Uri().rfind('/') + 1) : "none";
  }
};

TEST_F(AudioInstallTest, ScriptSoundsPlayAndStopOnTheirPlayers) {
  runScript("\"bell\" SOUND");
  // Must be an ASSERT, as the wait below dereferences the player.
  ASSERT_EQ(file(audiodeclares::mLinuxAudioPlayer), "bell.wav");
  ASSERT_TRUE(RunLoopUntil([] { return audiodeclares::mLinuxAudioPlayer->PositionMs() > 100; }, 20000))
      << "the sound really plays";
  runScript("\"tune.mid\" MIDIPLAY");
  EXPECT_EQ(file(audiodeclares::mLinuxMidiPlayer), "tune.mid");
  EXPECT_EQ(runScript("ISPLAYINGSOUND SAY"), "talk 0");
  runScript("SOUNDSTOP");
  EXPECT_EQ(audiodeclares::mLinuxAudioPlayer, nullptr);
  EXPECT_EQ(file(audiodeclares::mLinuxMidiPlayer), "tune.mid") << "MIDI plays on";
  runScript("MIDISTOP");
  EXPECT_EQ(audiodeclares::mLinuxMidiPlayer, nullptr);
}

TEST_F(AudioInstallTest, TheLoadedStepReachesTheNextSoundsAndOffPlaysNothing) {
  ASSERT_TRUE(Pref::SetAudioVolume);
  // As the settings load does: the step's menu item ticked, then handed on.
  auto load = [](int64_t step) {
    // Ticks the item whose number equals the step: load(2) leaves item 2 ticked and the others
    // unticked. With -1 no number matches, so all are unticked and nothing is handed on.
    for (int64_t i = 0; i < Pref::soundVolumeSteps; ++i) Pref::SetMenuChecked("Soundvolume" + std::to_string(i), i == step);
    if (step >= 0) Pref::SetAudioVolume(step);
  };
  load(2);
  runScript("\"bell\" SOUND");
  ASSERT_TRUE(audiodeclares::mLinuxAudioPlayer);
  EXPECT_DOUBLE_EQ(audiodeclares::mLinuxAudioPlayer->Volume(), 0.5);
  // Empties the player, so the null check after load(0) shows that the second SOUND made none, not
  // that an old one was left.
  runScript("SOUNDSTOP");
  load(0);
  runScript("\"bell\" SOUND");
  EXPECT_EQ(audiodeclares::mLinuxAudioPlayer, nullptr);
  SessionHooks::Get<SessionHooks::Sounds>().PlayInternalSound("DoorOpen");
  EXPECT_EQ(audiodeclares::mMacCurrentSound, nullptr);
  load(-1);
}

TEST_F(AudioInstallTest, EventSoundsPlayFromTheProgramsFolder) {
  auto& sounds = SessionHooks::Get<SessionHooks::Sounds>();
  EXPECT_TRUE(sounds.InternalSoundExists("DoorOpen"));
  // SetUp wrote DoorOpen.wav and no file for this name.
  EXPECT_FALSE(sounds.InternalSoundExists("SignOnOtherRoom"));
  sounds.PlayInternalSound("DoorOpen");
  ASSERT_TRUE(audiodeclares::mMacCurrentSound);
  EXPECT_TRUE(audiodeclares::mMacCurrentSound->IsPlaying());
}

}  // namespace
