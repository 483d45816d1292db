/*
 * Plays sound files and waits on the event loop for the outcome. A generated tone must advance,
 * report its length and finish; a missing file must throw on opening, and a file of plain text
 * must report its error only after Play.
 */
#include "platform/media/Sound.h"

#include <fstream>

#include "platform/base/Exceptions.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WavFile.h"
#include <gtest/gtest.h>

namespace {

using kc_test::WriteToneWav;

TEST(Sound, AGeneratedFilePlaysAndReportsItsPosition) {
  const auto file = kc_test::FreshFolder("sound") / "tone.wav";
  WriteToneWav(file, 0.6);
  auto s = fw::Sound::Open(file.string());
  bool finished = false;
  std::string error;
  s->OnFinished = [&](fw::Sound&) { finished = true; };
  s->OnError = [&](fw::Sound&, const std::string& e) { error = e; };
  s->SetVolume(0);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // An error ends the wait as well, so a failed playback shows its message at once and not after
  // the full 20 seconds.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s->Position() > 0.1 || !error.empty(); }, 20000)) << error;
  EXPECT_EQ(error, "");
  EXPECT_NEAR(s->Duration(), 0.6, 0.05);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return finished || !error.empty(); }, 20000));
  EXPECT_TRUE(finished);
  EXPECT_FALSE(s->IsPlaying());
}

TEST(Sound, MissingOrUndecodableFilesAreErrorsNotCrashes) {
  EXPECT_THROW(fw::Sound::Open("/nonexistent/none.wav"), fw::IOException);
  const auto file = kc_test::FreshFolder("sound") / "bad.wav";
  // The unnamed stream is closed at the end of this statement, so the text is in the file before
  // Open reads it.
  std::ofstream(file) << "this is not a sound at all, only some text in a file";
  auto s = fw::Sound::Open(file.string());
  std::string error;
  s->OnError = [&](fw::Sound&, const std::string& e) { error = e; };
  s->Play();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !error.empty(); }, 20000));
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->LastError(), error);
}

}  // namespace
