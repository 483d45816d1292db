// The media file checks as tables: which names may be fetched into which folder, which
// are videos, and whether a file's first bytes are what its extension says.
#include <gtest/gtest.h>

#include "room/TheRoom.h"
#include "room/media/MediaPreload.h"
#include "tests/room/media/MediaTestKit.h"

namespace {

// Surrounding blanks and letter case do not matter, and videos go to Pictures along with the
// images. An empty folder means refused: path separators, a colon, wildcards, control characters,
// a leading dot, a double dot, or an extension that is unknown or absent.
TEST(MediaPreloadTest, FolderForSortsNamesByKindAndRefusesUnsafeOnes) {
  // 116 letters and ".png" make 120 characters, a length that is still accepted.
  const std::string long120 = std::string(116, 'a') + ".png";
  struct Case {
    std::string name, folder;
  } cases[] = {
      {"  photo.PNG  ", "Pictures"}, {"song.MID", "Sounds"}, {"clip.mov", "Pictures"}, {"a.webm", "Pictures"},
      {"x.flac", "Sounds"},          {long120, "Pictures"},   {long120 + "x", ""},      {".hidden.png", ""},
      {"a..png", ""},                {"a/b.png", ""},         {"a\\b.png", ""},         {"c:x.png", ""},
      {"a*.png", ""},                {"a\tb.png", ""},        {"notes.txt", ""},        {"readme", ""},
      {"", ""},                      {"http://h/x.png", ""},  {"q?.png", ""},           {"a|b.ogg", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaPreload::FolderFor(c.name), c.folder) << "'" << c.name << "'";
}

// One trailing ".tmp" is taken off before the extension is read, so a half-fetched "CLIP.MP4.tmp"
// counts as a video. A second ".tmp" is not taken off, and "mp4" without a dot has no extension.
TEST(MediaPreloadTest, VideoNamesByExtensionAlone) {
  struct Case {
    const char* name;
    bool video;
  } cases[] = {{"CLIP.MP4.tmp", true}, {"mp4", false}, {"a.mp4x", false}, {"x.webm", true},
               {"x.M4V", true},        {"x.mov", true}, {"x.png", false}, {"x.mp4.tmp.tmp", false}};
  for (const auto& c : cases) EXPECT_EQ(MediaPreload::IsVideoName(c.name), c.video) << c.name;
}

// The extension picks the signature, so real PNG bytes under a .gif name fail. An MP3 frame needs
// three set bits after FF: FB has them, C0 does not. For AAC, F1 and F9 differ only in the version
// bit, while F2 sets a layer bit that must be zero. Byte strings with zeros carry their length,
// and "\x18" stands apart from "ftyp" because the hex escape would swallow the "f".
TEST(MediaPreloadTest, ContentMatchesTheSignatureOfTheNamesExtension) {
  kc_test::MediaFolderScope media("media-content");
  const std::string html = "<html>404</html>";
  struct Case {
    const char* name;
    std::string bytes;
    bool matches;
  } cases[] = {
      {"pic.png.tmp", std::string("\x89PNG\r\n\x1a\n", 8), true},
      {"pic2.png.tmp", html, false},
      {"x.bmp", std::string("BM\0\0", 4), true},
      {"y.bmp", std::string("BM\0", 3), false},  // three bytes never match
      {"x.webp", std::string("RIFF\0\0\0\0", 8), false},
      {"z.webp", std::string("RIFF\0\0\0\0WEBPVP8 ", 16), true},
      {"a.mp3", std::string("\xFF\xFB\x90\x00", 4), true},
      {"b.mp3", std::string("\xFF\xC0\x90\x00", 4), false},
      {"a.aac", "\xFF\xF1\x50\x80", true},
      {"b.aac", "\xFF\xF9\x50\x80", true},
      {"c.aac", "\xFF\xF2\x50\x80", false},
      {"a.mov", std::string("\0\0\0\x14wide", 8), true},
      {"a.m4v", std::string("\0\0\0\x14moov", 8), false},
      {"a.mp4", std::string("\0\0\0\x18" "ftypisom", 12), true},
      {"png.gif", std::string("\x89PNG\r\n\x1a\n", 8), false},
      {"x.avi", std::string("RIFF\0\0\0\0AVI ", 12), false},
      {"w.webm", "\x1a\x45\xdf\xa3", true},
      {"s.ogg", std::string("OggS\0\0", 6), true},
  };
  for (const auto& c : cases) {
    const auto path = media.Write(c.name, c.bytes);
    EXPECT_EQ(MediaPreload::ContentMatches(fw::FolderItem(path.string())), c.matches) << c.name;
  }
  // A file that does not exist is an ordinary no, not an error.
  EXPECT_FALSE(MediaPreload::ContentMatches(fw::FolderItem((media.root / "none.png").string())));
}

// The name plays no part here: a .png holding an "ftyp" box is a video, in capitals too. At least
// twelve bytes are needed, so the same signatures cut to eleven are refused.
TEST(MediaPreloadTest, VideoFilesAreToldByTheirContent) {
  kc_test::MediaFolderScope media("media-video");
  struct Case {
    const char* name;
    std::string bytes;
    bool video;
  } cases[] = {
      {"still.png", std::string("\0\0\0\x18" "ftypmp42", 12), true},
      {"caps.bin", std::string("\0\0\0\x18" "FTYPmp42", 12), true},
      {"m.webm", std::string("\x1a\x45\xdf\xa3", 4) + std::string(8, '\0'), true},
      {"short.mp4", std::string("\0\0\0\x18" "ftypmp4", 11), false},
      {"short.webm", std::string("\x1a\x45\xdf\xa3", 4) + std::string(7, '\0'), false},
      {"p.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\0", 12), false},
      {"empty.mp4", "", false},
  };
  for (const auto& c : cases) {
    const auto path = media.Write(c.name, c.bytes);
    EXPECT_EQ(TheRoom::IsVideoFile(fw::FolderItem(path.string())), c.video) << c.name;
  }
  // An empty relative path gives the Media folder itself, which exists by now because Write made
  // it.
  EXPECT_FALSE(TheRoom::IsVideoFile(fw::FolderItem(media.Path("").string())));  // a folder
}

}  // namespace
