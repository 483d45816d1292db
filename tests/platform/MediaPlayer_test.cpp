/*
 * Runs a player through play, pause and stop on a generated tone at zero volume, then checks
 * volume limits and time conversion. The first test turns the loop while it waits for playback and
 * pause to take effect; the second never starts playback.
 */
#include "platform/media/MediaPlayer.h"

#include "tests/support/TestEnv.h"
#include "tests/support/WavFile.h"
#include <gtest/gtest.h>

namespace {

// The test folders' names need no escaping.
std::string uriOf(const std::filesystem::path& p) { return "file://" + p.string(); }

TEST(MediaPlayer, AGeneratedFilePlaysPausesAndStops) {
  EXPECT_EQ(fw::MediaPlayer::Create(""), nullptr);
  const auto file = kc_test::FreshFolder("mediaplayer") / "tone.wav";
  kc_test::WriteToneWav(file, 3);
  auto a = fw::MediaPlayer::Create(uriOf(file));
  auto b = fw::MediaPlayer::Create(uriOf(file));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "two players of one address are independent";
  EXPECT_EQ(a->PositionMs(), -1) << "not started: no position";
  a->SetVolume(0);
  a->Play();
  EXPECT_STREQ(a->RequestedState(), "playing");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return a->PositionMs() > 100; }, 20000));
  EXPECT_EQ(b->CurrentState(), "null");
  a->Pause();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return a->CurrentState() == "paused"; }, 20000));
  // Read only once the paused state is reported. Over the next 200 ms a player still running would
  // gain about 200, well past the 20 allowed.
  const int64_t at = a->PositionMs();
  fw::DoEvents(200);
  EXPECT_LE(a->PositionMs(), at + 20) << "a paused player does not move on";
  a->Stop();
  EXPECT_EQ(a->CurrentState(), "null");
}

TEST(MediaPlayer, VolumeIsClampedAndPositionsTruncate) {
  auto p = fw::MediaPlayer::Create("file:///nonexistent/none.wav");
  ASSERT_TRUE(p) << "an address is not checked when the player is made";
  struct Case {
    double in, out;
  } cases[] = {{2.5, 1.0}, {-0.5, 0.0}, {0.25, 0.25}, {1.0, 1.0}};
  for (const auto& c : cases) {
    p->SetVolume(c.in);
    EXPECT_DOUBLE_EQ(p->Volume(), c.out) << c.in;
  }
  // 1999999 ns is 1.999999 ms: truncation gives 1 where rounding would give 2.
  EXPECT_EQ(fw::MediaPlayer::NanosToMs(1999999), 1);
  EXPECT_EQ(fw::MediaPlayer::NanosToMs(2000000), 2);
}

}  // namespace
