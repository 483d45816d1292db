// The sounds window's listing and name rule, without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/TestEnv.h"
#include "windows/small/sounds.h"

namespace {

namespace fs = std::filesystem;

// Builds one folder for the server's own sounds and one for the common ones, then lists both. A
// name present in both folders is listed twice, once for each, and a subfolder is listed like a
// file.
TEST(SoundsListing, ServerSoundsFirstWithoutHiddenOrUnfinishedFiles) {
  const fs::path dir = kc_test::FreshFolder("soundslist");
  auto put = [&](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  };
  put(dir / "Media" / "Testbed" / "Sounds" / "bell.wav");
  put(dir / "Media" / "Sounds" / "bell.wav");
  put(dir / "Media" / "Sounds" / ".hidden.wav");
  put(dir / "Media" / "Sounds" / "door.wav.TMP");
  fs::create_directories(dir / "Media" / "Sounds" / "set");
  const fw::FolderItem data(dir.string());
  auto rows = sounds::ListSoundFiles(sounds::SoundFolders(data, "Testbed"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "bell.wav") << "the server's copy first";
  // Only the rows after the first are sorted: the first must stay where the listing put it, while
  // the order within a folder is left open.
  std::sort(rows.begin() + 1, rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"bell.wav", "bell.wav", "set"}));
  // Without the server's folder its bell.wav is gone, leaving the common bell.wav and the set
  // folder: 3 - 1 = 2 rows.
  EXPECT_EQ(sounds::ListSoundFiles(sounds::SoundFolders(data, "")).size(), 2u) << "no server known yet";
  EXPECT_EQ(sounds::ListSoundFiles(sounds::SoundFolders(data, "Elsewhere")).size(), 2u) << "a missing folder";
}

// A space, a slash, a letter outside ASCII and an empty name each make a name unfit, while an
// underscore, a hyphen and digits are allowed.
TEST(SoundsListing, OnlyNamesTheRoomPlaysWholeArePlayedByName) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"bell.wav", true}, {"door_bell-2.ogg", true}, {"door bell.wav", false}, {"a/b.wav", false},
               {"", false},        {"caf\xC3\xA9.wav", false}};
  for (const auto& c : cases) EXPECT_EQ(sounds::PlayableByName(c.name), c.ok) << c.name;
  // The volume is held in steps of ten percent, so 7 reads as 70%.
  EXPECT_EQ(sounds::VolumeText(7), "Volume 70%");
  EXPECT_EQ(sounds::VolumeText(0), "Volume 0%");
}

}  // namespace
