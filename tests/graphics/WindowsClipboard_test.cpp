/*
 * Puts offers on the display's clipboard and checks what picFromClipboard makes of them, by size,
 * by pixel or by the steps it logs. A paste can come from a framework picture, raw image data,
 * copied files or a path given as text, and the tests cover these routes along with offers that
 * must give nothing. The fixture empties the log and replaces the clipboard's contents before each
 * test, so the logged steps belong to that test's own calls.
 */
#include "graphics/WindowsClipboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Clipboard.h"
#include "tests/graphics/PictureTestSupport.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/TestEnv.h"

namespace {
// The lock is a member, so it is held from before SetUp until the fixture is destroyed, across the
// whole test.
struct ClipboardPaste : testing::Test {
  // Other test programs use the same display's clipboard at the same time.
  kc_test::DisplayClipboardLock lock;
  void SetUp() override {
    Globals::mCrashRingHead = Globals::mCrashRingCount = 0;
    Globals::mCrashShapes.clear();
    fw::Clipboard::SetRawData({{"application/x-nothing", "x"}});  // nothing a paste reads
    dir = kc_test::FreshFolder("clip");
  }
  // Returns the logged clipboard steps in order, without the 7-character "[CLIP] " mark. A repeat
  // count is cut off as well: "raw types (x2)" comes back as "raw types". A last line without a
  // line break runs to the end of the dump.
  std::vector<std::string> steps() {
    std::vector<std::string> out;
    std::string dump = Globals::DumpCrashLog();
    size_t at = 0;
    while ((at = dump.find("[CLIP] ", at)) != std::string::npos) {
      size_t end = dump.find('\n', at);
      std::string line = dump.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
      if (size_t fold = line.find(" (x"); fold != std::string::npos) line.resize(fold);
      out.push_back(line);
      at += 7;
    }
    return out;
  }
  std::string pngOf(uint32_t word, int64_t w = 3, int64_t h = 2) {
    return pictest::Filled(w, h, word)->ToData(fw::Picture::FormatPNG).ToString();
  }
  // The stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before the path is returned.
  std::filesystem::path file(const std::string& name, const std::string& bytes) {
    auto p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::filesystem::path dir;
};
}  // namespace

TEST_F(ClipboardPaste, FrameworkPicture) {
  fw::Clipboard::SetPicture(pictest::Filled(5, 4, 0xFF112233u));
  auto p = WindowsClipboard::picFromClipboard();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width, 5);
  EXPECT_EQ(pictest::At(*p->mNativePic, 1, 1), 0xFF112233u);
  auto lines = steps();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "paste: the framework's picture: found 5x4");
  EXPECT_EQ(lines[2], "paste: a picture of 5x4");
}

// The three pictures are 3, 6 and 7 wide, so the width alone tells which one was pasted. The
// relative path names a file that exists in the test folder and still gives nothing.
TEST_F(ClipboardPaste, RawPngAndFileRoutes) {
  auto jpeg = pictest::Filled(6, 5, 0xFF808080u)->ToData(fw::Picture::FormatJPEG).ToString();
  auto jpegPath = file("photo.jpg", jpeg);
  auto textPath = file("notes.txt", "not a picture");
  auto pngPath = file("pic.png", pngOf(0xFF00FF00u, 7, 3));
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> offer;
    int64_t width;  // 0: nothing pastes
  } cases[] = {
      {"image/png raw data", {{"image/png", pngOf(0xFFFF0000u)}}, 3},
      {"a copied JPEG", {{"x-special/gnome-copied-files", "copy\nfile://" + jpegPath.string()}}, 6},
      {"a text file before a picture", {{"text/uri-list", "file://" + textPath.string() + "\r\nfile://" + pngPath.string()}}, 7},
      {"an absolute path as text", {{"UTF8_STRING", "  " + pngPath.string() + "  "}}, 7},
      {"a path between a form feed and no-break spaces", {{"UTF8_STRING", "\f" + pngPath.string() + "\u00A0\u00A0"}}, 7},
      {"a folder's path", {{"UTF8_STRING", dir.string()}}, 0},
      {"a relative path", {{"UTF8_STRING", "pic.png"}}, 0},
      {"a device", {{"UTF8_STRING", "/dev/zero"}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::Clipboard::SetRawData(c.offer);
    auto p = WindowsClipboard::picFromClipboard();
    EXPECT_EQ(p ? p->Width : 0, c.width);
  }
}

// Opening a FIFO for reading normally waits for a writer, and there is none here, so the paste has
// to turn the file down without waiting on it.
TEST_F(ClipboardPaste, AFifoDoesNotHangThePaste) {
  auto fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fw::Clipboard::SetRawData({{"text/uri-list", "file://" + fifo.string()}});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WindowsClipboard::picFromClipboard(), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ClipboardPaste, EmptyClipboardStepLines) {
  EXPECT_EQ(WindowsClipboard::picFromClipboard(), nullptr);
  auto lines = steps();
  // The first two lines are checked apart from the rest. The min keeps the start inside the list
  // when fewer than two lines were logged.
  std::vector<std::string> tail(lines.begin() + std::min<size_t>(2, lines.size()), lines.end());
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_EQ(tail, (std::vector<std::string>{"GTK: the clipboard", "GTK: is there a picture?", "GTK: no", "raw types",
                                            "copied files", "paste: no picture"}));
  EXPECT_EQ(lines[1], "paste: the framework's picture: nothing");
}

// Copying a null picture or one of zero width must not clear the clipboard: the blue PNG put there
// before still pastes. A real picture afterwards does replace it.
TEST_F(ClipboardPaste, CopyOfNothingLeavesTheClipboard) {
  fw::Clipboard::SetRawData({{"image/png", pngOf(0xFF0000FFu)}});
  WindowsClipboard::picToClipboard(nullptr);
  WindowsClipboard::picToClipboard(MyPicture::New(0, 3));
  auto p = WindowsClipboard::picFromClipboard();
  ASSERT_TRUE(p);
  EXPECT_EQ(pictest::At(*p->mNativePic, 0, 0), 0xFF0000FFu);
  WindowsClipboard::picToClipboard(pictest::Made(2, 2, std::vector<uint32_t>(4, 0xFF445566u)));
  auto back = WindowsClipboard::picFromClipboard();
  ASSERT_TRUE(back);
  EXPECT_EQ(pictest::At(*back->mNativePic, 1, 1), 0xFF445566u);
}

