#include "platform/media/Sound.h"

#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/base/Exceptions.h"
#include "tests/support/TestEnv.h"
#include <gtest/gtest.h>

namespace {

// A mono 16-bit PCM WAV file of a tone.
void writeWav(const std::filesystem::path& path, double seconds) {
  const uint32_t rate = 8000, samples = uint32_t(rate * seconds), bytes = samples * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.put(char(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { f.put(char(v)); f.put(char(v >> 8)); };
  f << "RIFF";
  u32(36 + bytes);
  f << "WAVEfmt ";
  u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  f << "data";
  u32(bytes);
  for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

TEST(Sound, AGeneratedFilePlaysAndReportsItsPosition) {
  const auto file = kc_test::FreshFolder("sound") / "tone.wav";
  writeWav(file, 0.6);
  auto s = fw::Sound::Open(file.string());
  bool finished = false;
  std::string error;
  s->OnFinished = [&](fw::Sound&) { finished = true; };
  s->OnError = [&](fw::Sound&, const std::string& e) { error = e; };
  s->SetVolume(0);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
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
