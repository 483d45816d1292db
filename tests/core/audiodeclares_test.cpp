// The sound module against real GStreamer players of files made at test time.
#include "core/audiodeclares.h"

#include <fstream>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WavFile.h"
#include <gtest/gtest.h>

namespace {

// Member initialisers run before SetUp, so savedResources takes the program's own folder before
// SetUp points it at the test's. The log hook captures this fixture and must be cleared in
// TearDown, before the fixture goes.
class AudioTest : public ::testing::Test {
protected:
  std::filesystem::path dir = kc_test::FreshFolder("audiodeclares");
  fw::FolderItem savedResources = Globals::App.ResourceFiles;
  std::vector<std::string> log;
  fw::FolderItem tone, tune;

  void SetUp() override {
    audiodeclares::Reset();
    tick(-1);
    Globals::App.ResourceFiles = fw::FolderItem((dir / "Interface Graphics").string());
    std::filesystem::create_directories(dir / "Interface Graphics");
    Globals::MainDebugEnabled = [] { return true; };
    Globals::DebugConsoleLog = [this](const std::string& text, fw::Color) { log.push_back(text); };
    kc_test::WriteToneWav(dir / "tone.wav", 2);
    // Only the name says MIDI; the content is the same kind of tone as in the WAV file.
    kc_test::WriteToneWav(dir / "tune.mid", 2);
    tone = fw::FolderItem((dir / "tone.wav").string());
    tune = fw::FolderItem((dir / "tune.mid").string());
  }
  void TearDown() override {
    audiodeclares::Reset();
    tick(-1);
    Globals::App.ResourceFiles = savedResources;
    Globals::MainDebugEnabled = nullptr;
    Globals::DebugConsoleLog = nullptr;
  }
  // Answers "none" for a missing player, so a comparison fails with a readable message instead of
  // dereferencing null.
  static std::string uri(const LinuxGStreamer::Player& p) { return p ? p->Uri() : "none"; }
  // The volume menu with only this step ticked (none for -1), as the menu handlers leave it.
  static void tick(int64_t step) {
    // Every step is written, not just the chosen one, so an earlier tick cannot remain beside the
    // new one.
    for (int64_t i = 0; i < Pref::soundVolumeSteps; ++i) Pref::SetMenuChecked("Soundvolume" + std::to_string(i), i == step);
  }
};

TEST_F(AudioTest, TheStepGivesTheLinearVolumeAndNoStepIsFull) {
  EXPECT_EQ(audiodeclares::appVolume(), 11) << "no step chosen";
  struct Case {
    int64_t step;
    double linear;
  } cases[] = {{1, 0.25}, {2, 0.5}, {3, 0.75}, {4, 1.0}, {10, 1.0}, {11, 1.0}};
  // The linear volume is a quarter per step, capped at full: step 3 gives 0.75, and steps 4, 10
  // and 11 all give 1.0.
  for (const auto& c : cases) {
    audiodeclares::play(tone, c.step, "WAV", false);
    ASSERT_TRUE(audiodeclares::mLinuxAudioPlayer) << c.step;
    EXPECT_DOUBLE_EQ(audiodeclares::mLinuxAudioPlayer->Volume(), c.linear) << c.step;
  }
  // The ticked step is read each time; the step last handed to volume() counts for nothing.
  const struct {
    int64_t ticked, handed, read;
  } steps[] = {{3, 7, 3}, {0, 10, 0}, {10, 0, 10}, {-1, 0, 11}};
  // In the last row 0 is handed over with nothing ticked, and the answer is still 11, the value
  // for no chosen step.
  for (const auto& s : steps) {
    audiodeclares::volume(s.handed);
    tick(s.ticked);
    EXPECT_EQ(audiodeclares::appVolume(), s.read) << s.ticked;
  }
  EXPECT_FALSE(audiodeclares::isplaying("sound"));
  EXPECT_FALSE(audiodeclares::midiisplaying());
}

TEST_F(AudioTest, AFilePlaysOnItsPlayerUntilStopped) {
  audiodeclares::play(tone, 10, "WAV", false);
  ASSERT_TRUE(audiodeclares::mLinuxAudioPlayer);
  EXPECT_EQ(uri(audiodeclares::mLinuxAudioPlayer), LinuxGStreamer::FileToURI(tone));
  // A position past 100 ms proves that the file is really playing, which the mere presence of a
  // player does not; the loop has to turn meanwhile.
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return audiodeclares::mLinuxAudioPlayer->PositionMs() > 100; }, 20000));
  audiodeclares::stop();
  EXPECT_EQ(audiodeclares::mLinuxAudioPlayer, nullptr);
}

TEST_F(AudioTest, KindsEndOnlyWhatTheyMust) {
  // Nothing has to answer at this address: the checks look only at whether a player exists and
  // which address it holds.
  const std::string stream = "http://127.0.0.1:9/radio";
  // Started first so that it lives through the file, the streams and the missing file below, and
  // only midistop ends it.
  audiodeclares::midiplay(tune, 5, true);
  audiodeclares::streamplay(stream, 5);
  EXPECT_EQ(uri(audiodeclares::mLinuxStreamPlayer), stream);
  audiodeclares::play(tone, 5, "WAV", false);
  EXPECT_EQ(audiodeclares::mLinuxStreamPlayer, nullptr) << "a file ends the stream";
  audiodeclares::streamplay(stream, 5);
  EXPECT_TRUE(audiodeclares::mLinuxAudioPlayer) << "a stream does not end the file";
  EXPECT_TRUE(audiodeclares::mLinuxStreamPlayer);
  // Sound and stream both end although there is nothing to play, so the stopping cannot depend on
  // the file being found.
  audiodeclares::play(fw::FolderItem((dir / "missing.wav").string()), 5, "WAV", false);
  EXPECT_EQ(audiodeclares::mLinuxAudioPlayer, nullptr) << "a missing file still ends the sound";
  EXPECT_EQ(audiodeclares::mLinuxStreamPlayer, nullptr);
  EXPECT_TRUE(audiodeclares::mLinuxMidiPlayer) << "stop leaves MIDI alone";
  audiodeclares::midistop();
  EXPECT_EQ(audiodeclares::mLinuxMidiPlayer, nullptr);

  // No file or stream player is left at this point, so null afterwards means that step 0 started
  // none.
  audiodeclares::play(tone, 0, "WAV", false);
  audiodeclares::streamplay(stream, 0);
  EXPECT_EQ(audiodeclares::mLinuxAudioPlayer, nullptr) << "step 0 plays no file";
  EXPECT_EQ(audiodeclares::mLinuxStreamPlayer, nullptr) << "nor a stream";
  // Unlike the other two kinds, MIDI at step 0 does get a player, with its volume at 0.0.
  audiodeclares::midiplay(tune, 0, false);
  ASSERT_TRUE(audiodeclares::mLinuxMidiPlayer) << "MIDI at 0 starts a silent player";
  EXPECT_DOUBLE_EQ(audiodeclares::mLinuxMidiPlayer->Volume(), 0.0);
}

TEST_F(AudioTest, OnlyWebAddressesStream) {
  for (const char* bad : {"file:///etc/passwd", "/etc/passwd", "rtsp://h/x", "smb://h/x", "http:/x", "http://"}) {
    audiodeclares::streamplay(bad, 5);
    EXPECT_EQ(audiodeclares::mLinuxStreamPlayer, nullptr) << bad;
  }
  // The scheme is matched without regard to case, and the address reaches the player unchanged.
  // Names under .invalid are reserved and never resolve.
  for (const char* good : {"http://h.invalid/live", "HTTPS://h.invalid/live"}) {
    audiodeclares::streamplay(good, 5);
    EXPECT_EQ(uri(audiodeclares::mLinuxStreamPlayer), good);
  }
}

TEST_F(AudioTest, InternalSoundsComeFromTheFolderBesideThePrograms) {
  // A sibling of the "Interface Graphics" folder that SetUp made the resource folder; it is not
  // created yet, so the first check meets a missing folder.
  const auto sounds = dir / "Internal Sounds";
  EXPECT_FALSE(audiodeclares::InternalSoundExists("SignOn")) << "no folder";
  struct Case {
    const char* file;  // made in "Internal Sounds"; empty: none
    bool exists;
    const char* lastLine;
  } cases[] = {
      {"SignOn.wav", true, "SND Sound.Play OK"},
      {"SignOn", true, "SND Sound.Play OK"},
      {"", false, "SND File not found: SignOn"},
  };
  tick(7);
  for (const auto& c : cases) {
    // Each case starts from an empty folder, so a file from the case before cannot answer for this
    // one. The name is found with .wav added or exactly as given.
    std::filesystem::remove_all(sounds);
    std::filesystem::create_directories(sounds);
    if (*c.file) kc_test::WriteToneWav(sounds / c.file, 0.3);
    log.clear();
    EXPECT_EQ(audiodeclares::InternalSoundExists("SignOn"), c.exists) << c.file;
    audiodeclares::PlayInternalSound("SignOn");
    ASSERT_FALSE(log.empty());
    // The log was cleared before the existence check, so this being the first line also shows that
    // the check logs nothing.
    EXPECT_EQ(log.front(), "SND PlayInternal: \"SignOn\" vol=7");
    EXPECT_EQ(log.back(), c.lastLine) << c.file;
    if (c.exists) {
      EXPECT_EQ(log[1], "SND Path: " + (sounds / c.file).string());
      ASSERT_TRUE(audiodeclares::mMacCurrentSound);
      EXPECT_TRUE(audiodeclares::mMacCurrentSound->IsPlaying());
    }
  }
  // The last case left the folder empty, and the checks below need a sound that can be found, so
  // that volume or name alone decides.
  kc_test::WriteToneWav(sounds / "SignOn.wav", 0.3);
  audiodeclares::stop();
  audiodeclares::midistop();
  // The sound held here is still the one from the second case, as the third found no file and did
  // not drop it.
  EXPECT_TRUE(audiodeclares::mMacCurrentSound) << "no stop ends an event sound";
  tick(0);
  log.clear();
  audiodeclares::PlayInternalSound("SignOn");
  // Comparing the whole log shows that step 0 returns before any path is looked up.
  EXPECT_EQ(log, (std::vector<std::string>{"SND PlayInternal: \"SignOn\" vol=0", "SND vol=0, skipped"}));
  tick(5);
  log.clear();
  // Followed as a path, this name would lead to the SignOn.wav written above, yet it is reported
  // as not found.
  audiodeclares::PlayInternalSound("../Internal Sounds/SignOn");
  EXPECT_EQ(log.back(), "SND File not found: ../Internal Sounds/SignOn") << "a name is one file of the folder";
}

}  // namespace
