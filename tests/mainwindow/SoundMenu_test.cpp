// The main window's volume steps and mute item acting on the sound module's real players.
#include "core/audiodeclares.h"
#include "mainwindow/menus/SoundMenu.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/WavFile.h"

using namespace kc_test;

namespace {

// The sound module's state is global, so it is reset both before and after each test; otherwise a
// player or volume left by one test would reach the next.
class SoundMenuTest : public MainWindowTest {
protected:
  fw::FolderItem tone;
  void SetUp() override {
    MainWindowTest::SetUp();
    audiodeclares::Reset();
    const auto path = FreshFolder("soundmenu") / "tone.wav";
    WriteToneWav(path, 2);
    tone = fw::FolderItem(path.string());
  }
  void TearDown() override {
    audiodeclares::Reset();
    MainWindowTest::TearDown();
  }
  bool choose(int64_t step) { return w->HandleMenu(*w->Soundvolume(step)); }
  bool mute() { return w->HandleMenu(*w->MenuBar()->Find("OptionsMuteSounds")); }
  // Gives the checked step from 0 to 10, or -2 when none or several are checked, so comparing it
  // with a step also proves that the old check mark was removed.
  int64_t checked() {
    int64_t found = -1, count = 0;
    for (int64_t i = 0; i <= 10; ++i)
      if (w->Soundvolume(i)->Checked()) found = i, ++count;
    return count == 1 ? found : -2;
  }
};

TEST_F(SoundMenuTest, AStepReachesTheNextSoundsAndOffStopsThePlayingOnes) {
  ASSERT_TRUE(choose(7));
  EXPECT_EQ(checked(), 7);
  EXPECT_EQ(audiodeclares::appVolume(), 7);
  audiodeclares::play(tone, audiodeclares::appVolume(), "WAV", false);
  audiodeclares::midiplay(tone, audiodeclares::appVolume(), false);
  ASSERT_TRUE(choose(2));
  EXPECT_TRUE(audiodeclares::mLinuxAudioPlayer) << "a playing sound goes on";
  EXPECT_DOUBLE_EQ(audiodeclares::mLinuxAudioPlayer->Volume(), 1.0) << "at its own volume";
  ASSERT_TRUE(choose(0));
  EXPECT_EQ(checked(), 0);
  EXPECT_EQ(audiodeclares::mLinuxAudioPlayer, nullptr);
  EXPECT_EQ(audiodeclares::mLinuxMidiPlayer, nullptr);
  EXPECT_EQ(audiodeclares::appVolume(), 0);
}

// Only muting stores a step; choosing one by hand does not. In the last run 6 is stored by the
// mute, 2 and 0 are then chosen from the menu, and the next mute, finding the volume at 0, brings
// back 6.
TEST_F(SoundMenuTest, MuteRemembersTheStepItLeft) {
  ASSERT_TRUE(choose(0));
  // At step 0 the mute item works as unmute.
  ASSERT_TRUE(mute());
  EXPECT_EQ(checked(), 10) << "off with nothing remembered gives full volume";
  ASSERT_TRUE(choose(4));
  audiodeclares::play(tone, 4, "WAV", false);
  ASSERT_TRUE(mute());
  EXPECT_EQ(checked(), 0);
  EXPECT_EQ(audiodeclares::mLinuxAudioPlayer, nullptr) << "muting stops the sound";
  ASSERT_TRUE(mute());
  EXPECT_EQ(checked(), 4);
  ASSERT_TRUE(choose(6));
  ASSERT_TRUE(mute());
  ASSERT_TRUE(choose(2));
  ASSERT_TRUE(choose(0));
  ASSERT_TRUE(mute());
  EXPECT_EQ(checked(), 6) << "the step that was muted, not the ones chosen by hand";
  EXPECT_EQ(audiodeclares::appVolume(), 6);
}

}  // namespace
