#include <gtest/gtest.h>

#include <fstream>

#include "core/Globals.h"
#include "tests/support/TestEnv.h"

using namespace std::string_literals;

TEST(GlobalsPictures, SoundFormatByFirstBytes) {
  auto root = kc_test::FreshFolder("sounds");
  struct Case {
    const char* name;
    std::string bytes;
    const char* format;
  } cases[] = {
      {"short.mid", std::string("MThd") + std::string(6, '\0'), ""},
      {"song.mid", std::string("MThd") + std::string(7, '\0'), "MID"},
      {"ding.wav", "RIFF\x10\0\0\0WAVEfmt "s, "WAV"},
      {"pic.webp", "RIFF\x10\0\0\0WEBPVP8 "s, "WAV"},
      {"v3.mp3", std::string("ID3\x03") + std::string(10, '\0'), "MP3"},
      {"v4.mp3", std::string("ID3\x04") + std::string(10, '\0'), ""},
      {"text.txt", "just some words", ""},
  };
  for (const Case& c : cases) {
    std::ofstream(root / c.name, std::ios::binary) << c.bytes;
    EXPECT_EQ(Globals::whatFormat(fw::FolderItem((root / c.name).string())), c.format) << c.name;
  }
  EXPECT_EQ(Globals::whatFormat(fw::FolderItem((root / "missing.wav").string())), "");
  EXPECT_EQ(Globals::whatFormat(fw::FolderItem()), "");
  EXPECT_EQ(Globals::whatFormat(fw::FolderItem(root.string())), "") << "a folder";
}
