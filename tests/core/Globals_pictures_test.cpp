/*
 * Covers sound type detection, the loading of interface icons, the picture shown while dragging,
 * and the dialog that picks a picture's file name. Files are written to fresh folders or copied
 * from the shipped graphics, and the dialog and the picture model are replaced by hooks. The icon
 * and dialog tests point Globals::App at their own folders and reset it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "core/Globals.h"
#include "platform/gui/Application.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/FileDialogs.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

using namespace std::string_literals;

// The table marks the edges: a MIDI header of 10 bytes is not recognised and one of 11 is, any
// RIFF start counts as WAV even for a WebP picture, and ID3 needs version byte 3. The RIFF entries
// need the s suffix, because a plain literal would end at its first NUL.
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
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before whatFormat reads them.
    std::ofstream(root / c.name, std::ios::binary) << c.bytes;
    EXPECT_EQ(Globals::whatFormat(fw::FolderItem((root / c.name).string())), c.format) << c.name;
  }
  EXPECT_EQ(Globals::whatFormat(fw::FolderItem((root / "missing.wav").string())), "");
  EXPECT_EQ(Globals::whatFormat(fw::FolderItem()), "");
  EXPECT_EQ(Globals::whatFormat(fw::FolderItem(root.string())), "") << "a folder";
}

// The picture model's type stands above this layer; here it only needs to hold a picture.
class MyPicture {
public:
  std::shared_ptr<fw::Picture> picture;  // none when the file did not decode
};

TEST(GlobalsPictures, InterfacePicturesFromTheResourceFolder) {
  Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");

  Globals::InitInterfaceResources();
  ASSERT_TRUE(Globals::bookmark) << "the program ships its bookmark icon";
  EXPECT_GT(Globals::bookmark->Width(), 0);
  EXPECT_EQ(Globals::iconCache.size(), 17u) << "and all seventeen toolbar icons";
  for (const char* name : Globals::kInterfaceIconNames) {
    ASSERT_TRUE(Globals::iconCache.count(name)) << name;
    ASSERT_TRUE(Globals::iconCache[name]) << name << " decodes";
    EXPECT_GT(Globals::iconCache[name]->Width(), 0) << name;
  }

  // A folder with door.png and bookmark.png missing and a damaged back.png.
  auto root = kc_test::FreshFolder("resources");
  fs::path shipped = Globals::App.ResourceFiles.NativePath();
  // The bookmark is not among these names, so copying by the list leaves it out without a special
  // case.
  for (std::string name : Globals::kInterfaceIconNames)
    if (name != "door") fs::copy_file(shipped / (name + ".png"), root / (name + ".png"));
  std::ofstream(root / "back.png", std::ios::binary | std::ios::trunc) << "not a picture";
  Globals::App.ResourceFiles = fw::FolderItem(root.string());
  // This second load runs over the results of the first, so it also shows that an old bookmark and
  // an old door icon do not linger.
  Globals::InitInterfaceResources();
  EXPECT_FALSE(Globals::bookmark);
  // Seventeen names less the missing door make 16; the damaged back icon still has its entry, but
  // with no picture in it.
  EXPECT_EQ(Globals::iconCache.size(), 16u);
  EXPECT_FALSE(Globals::iconCache.count("door"));
  ASSERT_TRUE(Globals::iconCache.count("back"));
  EXPECT_FALSE(Globals::iconCache["back"]) << "kept as an empty entry";

  Globals::iconCache.clear();
  Globals::App = Globals::ApplicationData();
}

TEST(GlobalsPictures, DragPictureIsThePictureAtItsOwnSizeWhateverTheZoom) {
  Globals::MyPictureFramework = [](const MyPicture& p) { return p.picture; };
  MyPicture prop{fw::Picture::New(44, 44)};
  // Comparing shared pointers asks for the very same picture object, so a scaled or copied one
  // would fail at any of these zooms.
  for (double zoom : {0.5, 1.0, 2.0, 1.05, 0.01})
    EXPECT_EQ(Globals::DragPictureAtZoom(&prop, zoom), prop.picture) << zoom;
  // A model without a picture and a null model both give an empty result rather than an error.
  MyPicture empty;
  EXPECT_FALSE(Globals::DragPictureAtZoom(&empty, 1));
  EXPECT_FALSE(Globals::DragPictureAtZoom(nullptr, 1));
  Globals::MyPictureFramework = nullptr;
}

TEST(GlobalsPictures, PictureNameFromTheServersMediaFolder) {
  fw::Application::StartForTests();
  auto root = kc_test::FreshFolder("media");
  fs::create_directories(root / "Media" / "example" / "Pictures");
  Globals::App.UserSupport = fw::FolderItem(root.string());
  std::string answer, folder, title;
  // Answers in place of the user and notes what the dialog was set up with; folder and title are
  // overwritten on each call.
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    folder = d.InitialFolder;
    title = d.Title;
    EXPECT_TRUE(d.Filter.empty());
    return answer;
  };
  // The test does not create this file: just the last part of the chosen path is used.
  answer = "/tmp/x.png";
  EXPECT_EQ(Globals::GetPictureName("example"), "x.png");
  EXPECT_EQ(folder, (root / "Media" / "example" / "Pictures").string());
  EXPECT_EQ(title, "Select a file to use its filename.");
  answer = "";
  EXPECT_EQ(Globals::GetPictureName("example"), "");
  answer = "/tmp/y.png";
  // The folder noted by the earlier calls must be replaced by an empty one here, while the chosen
  // name is still returned.
  EXPECT_EQ(Globals::GetPictureName("../.."), "y.png");
  EXPECT_EQ(folder, "") << "a media name that leaves the media folder names no start folder";
  fw::FileDialog::TestHook = nullptr;
  Globals::App = Globals::ApplicationData();
}
