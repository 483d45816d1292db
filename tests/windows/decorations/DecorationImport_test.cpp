// The editor's background import on files made here: the size gates before decoding, the
// 48-frame and 1024-pixel bounds kept while frames are decoded (so a long GIF stays small
// in memory), videos through the video bridge and without it.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "graphics/MyPicture.h"
#include "graphics/libmf.h"
#include "platform/gui/MessageDialog.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"
#include "windows/decorations/DecorationDesign.h"

namespace {

namespace DD = DecorationDesign;
namespace fs = std::filesystem;
using Frames = std::vector<std::shared_ptr<MyPicture>>;
using Delays = std::vector<int64_t>;

// PNG stores its numbers high byte first and GIF low byte first, so each format has its own
// helper.
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string le16(int v) { return {char(v & 255), char(v >> 8)}; }

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// test opens it.
void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A GIF of a full first frame and then one-pixel patches, each shown for delay
// hundredths. Its pixels are stored as plain LZW literals, so the writer stays short.
std::string gif(int w, int h, int frames, int delay) {
  std::string out = "GIF89a" + le16(w) + le16(h) + char(0xF7) + char(0) + char(0);
  // The palette has to hold exactly 256 entries of three bytes, the size the header's flag byte
  // declares; a decoder would otherwise read the next block from the wrong place.
  for (int i = 0; i < 256; ++i) out += {char(i), char(255 - i), char(i * 7)};
  // The length is passed because the block contains zero bytes, where a plain C string would end.
  out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  auto image = [&](int x, int y, int iw, int ih, int colour) {
    out += std::string("\x21\xF9\x04\x04", 4) + le16(delay) + char(0) + char(0);
    out += char(0x2C) + le16(x) + le16(y) + le16(iw) + le16(ih) + char(0);
    out += char(8);
    std::string data;
    uint32_t acc = 0;
    int bits = 0;
    // Packs 9-bit codes low bits first and writes out each full byte, keeping up to 7 bits for the
    // next call. Code 256 gives the byte 0 and leaves one set bit; code 3 then lands above it, acc
    // becomes 7, and the byte 7 goes out with 2 bits left.
    auto code = [&](uint32_t c) {
      acc |= c << bits;
      for (bits += 9; bits >= 8; bits -= 8, acc >>= 8) data += char(acc & 255);
    };
    code(256);
    for (int64_t i = 0, run = 0; i < int64_t(iw) * ih; ++i, ++run) {
      // A decoder adds an entry for each literal after the first, starting at 258, so 250 literals
      // reach entry 506, short of 512, where codes would need 10 bits.
      if (run == 250) code(256), run = 0;  // a clear before the codes grow past 9 bits
      code(uint32_t(colour));
    }
    code(257);
    // The end code rarely finishes on a byte boundary; without this its last bits would be lost.
    if (bits > 0) data += char(acc & 255);
    // GIF image data travels in blocks of at most 255 bytes, each led by its length, and the zero
    // length written after the loop ends the list.
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t n = std::min<size_t>(255, data.size() - at);
      out += char(n) + data.substr(at, n);
    }
    out += char(0);
  };
  image(0, 0, w, h, 3);
  // The patch walks along the rows: with w = 800, frame 799 sits at (799, 0) and frame 800 at (0,
  // 1).
  for (int f = 1; f < frames; ++f) image(f % w, (f / w) % h, 1, 1, f % 256);
  return out + char(0x3B);
}

// The process's peak resident size. Linux reports it in kB, hence the factor of 1024; the result
// is 0 where the line or the file is absent.
int64_t peakBytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

// Message boxes are caught in boxes instead of being shown, and Extract leaves its results in
// frames and delays, so a test that extracts several files sees the last result there.
struct ImportTest : testing::Test {
  fs::path dir = kc_test::FreshFolder("deco-import");
  std::vector<std::string> boxes;
  Frames frames;
  Delays delays;
  void SetUp() override {
    fw::MessageBoxTestHook = [this](const std::string& text) {
      boxes.push_back(text);
      return true;
    };
  }
  // The hook captures this fixture, so it must go before the fixture does. The bridge folder is
  // put back too, or the next test would inherit what WithoutBridge set.
  void TearDown() override {
    fw::MessageBoxTestHook = nullptr;
    libmf::SetFolderForTests("");
    libmf::ResetForTests();
  }
  bool Extract(const fs::path& p) { return DD::extractBaseFrames(fw::FolderItem(p.string()), frames, delays); }
  void WithoutBridge() {
    libmf::SetFolderForTests(kc_test::FreshFolder("deco-no-bridge").string());
    libmf::ResetForTests();
  }
};

const char* kTooLarge = "That image is too large for a decoration.";

TEST_F(ImportTest, OversizedFilesAreRefusedBeforeDecoding) {
  // The header alone says 7000 x 6000: no decoder ever sees the rest.
  const std::string png = "\x89PNG\r\n\x1a\n" + be32(13) + "IHDR" + be32(7000) + be32(6000) + std::string(20, '\0');
  write(dir / "huge.png", png);
  int64_t w = 0, h = 0;
  ASSERT_TRUE(DD::peekImageDims(fw::FolderItem((dir / "huge.png").string()), w, h));
  // Both sides are folded into one number, 70006000, so a swap or an error in either one shows.
  EXPECT_EQ(w * 10000 + h, 7000 * 10000 + 6000);
  // The file size limit is 12 MiB inclusive: 12582912 bytes pass the gate and one more is refused.
  // The GIF is tiny on disk and is refused for its declared screen alone.
  struct Case {
    const char* name;
    std::string bytes;
    bool tooLarge;
  } cases[] = {
      {"huge.png", png, true},
      {"long.jpg", std::string(12582913, '\x01'), true},
      {"edge.jpg", std::string(12582912, '\x01'), false},  // passes the gate, then does not decode
      {"short.png", "\x89PNG", false},
      // A few bytes of GIF whose screen is 20000 x 20000: never composed.
      {"screen.gif", "GIF89a" + le16(20000) + le16(20000) + std::string("\xF7\0\0", 3) + std::string(768 + 64, '\0'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    write(dir / c.name, c.bytes);
    EXPECT_FALSE(Extract(dir / c.name));
    // A case that is not too large may still raise another message; what matters is that the first
    // box does not begin with this one.
    EXPECT_EQ(!boxes.empty() && boxes[0].rfind(kTooLarge, 0) == 0, c.tooLarge);
    EXPECT_TRUE(frames.empty());
  }
}

TEST_F(ImportTest, AnimationsKeepFortyEightFramesOfTheSameTotalTimeAndPicturesShrinkTo1024) {
  std::vector<uint32_t> colours;
  Delays source;
  // The delays repeat 30, 40, 50, 60, which makes 2700 ms over 60 frames. Uneven delays show
  // whether a dropped frame's time is added to a kept one.
  for (int i = 0; i < 60; ++i) colours.push_back(0xFF000000u | uint32_t(i * 4) << 16), source.push_back(30 + 10 * (i % 4));
  write(dir / "sixty.webp", decotest::AnimatedWebP(40, 10, colours, source));
  ASSERT_TRUE(Extract(dir / "sixty.webp"));
  EXPECT_EQ(frames.size(), 48u);
  EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), int64_t(0)),
            std::accumulate(source.begin(), source.end(), int64_t(0)));
  write(dir / "wide.png", decotest::Png(2000, 100));
  ASSERT_TRUE(Extract(dir / "wide.png"));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->Width, 1024);
  // 100 * 1024 / 2000 is 51.2, and the fraction is dropped.
  EXPECT_EQ(frames[0]->Height, 51);
  EXPECT_EQ(delays, Delays {0});
  // Sampling a hundred frames keeps the first of each group, pairs but for four triples.
  Frames hundred;
  Delays times(100, 10);
  for (int i = 0; i < 100; ++i) hundred.push_back(MyPicture::New(2, 2));
  const auto first = hundred;
  ASSERT_TRUE(DD::finalizeFrames(hundred, times));
  ASSERT_EQ(hundred.size(), 48u);
  // Kept frame k is source frame k * 100 / 48, rounded down: 11 gives 22 and 12 gives 25. Frame 11
  // therefore stands for sources 22 to 24 and takes their 30 ms. The pointers are compared, so the
  // kept frames must be the same objects.
  EXPECT_EQ(hundred[11], first[22]);
  EXPECT_EQ(hundred[12], first[25]);
  EXPECT_EQ(times[11], 30);
  Frames many(60, MyPicture::New(2, 2));
  Delays short59(59, 10);
  ASSERT_TRUE(DD::finalizeFrames(many, short59));
  EXPECT_EQ(short59, Delays(48, 0)) << "delays that do not match the frames are dropped";
}

TEST_F(ImportTest, AThousandFrameGifImportsWithoutHoldingItsFrames) {
  WithoutBridge();
  write(dir / "long.gif", gif(800, 600, 1000, 4));
  // Peak memory from here on: a decode that kept every 800 x 600 frame would need 1.9 GB.
  std::ofstream("/proc/self/clear_refs") << "5";
  // Read after the peak has been reset, so that memory used by earlier tests does not hide this
  // decode's own.
  const int64_t before = peakBytes();
  ASSERT_TRUE(Extract(dir / "long.gif"));
  EXPECT_EQ(frames.size(), 48u);
  EXPECT_EQ(frames[0]->Width, 800);
  for (int64_t d : delays) EXPECT_GE(d, 40);
  // The 48 kept frames need about 92 MB at 4 bytes a pixel, so 300 MiB leaves room for working
  // memory yet is far below what holding a thousand frames takes.
  if (kc_test::kResidentSizeMeaningful) { EXPECT_LT(peakBytes() - before, 300LL << 20); }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ImportTest, VideosGoThroughTheBridgeWithinTheirBounds) {
  const fs::path wide = dir / "wide.webm", clip = dir / "clip.webm";
  // The first video is one pixel past the 1920 limit; the second has 200 frames at 25 a second, 8
  // seconds in total.
  if (!kc_test::MakeTestVideo(wide, kc_test::VideoKind::WebM, 1921, 16, 25, 2) ||
      !kc_test::MakeTestVideo(clip, kc_test::VideoKind::WebM, 64, 48, 25, 200))
    GTEST_SKIP() << "GStreamer cannot make the test videos here";
  // The case that needs the bridge comes first, because WithoutBridge stays in force until the
  // folder is reset after the loop.
  struct Case {
    bool bridge;
    fs::path file;
    const char* message;
  } refusals[] = {{true, wide, "This video's resolution is too high"},
                  {false, clip, "Importing video requires the media bridge"}};
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.message);
    if (!c.bridge) WithoutBridge();
    boxes.clear();
    EXPECT_FALSE(Extract(c.file));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(c.message, 0), 0u);
  }
  libmf::SetFolderForTests("");
  libmf::ResetForTests();
  boxes.clear();
  int busy = 0;
  // On adds 1 and off takes 10, so one of each gives -9, while a missing off would leave 1 and a
  // second on -8.
  ASSERT_TRUE(DD::extractBaseFrames(fw::FolderItem(clip.string()), frames, delays, [&](bool on) { busy += on ? 1 : -10; }));
  EXPECT_EQ(busy, -9) << "the wait cursor goes on and off once";
  EXPECT_EQ(frames.size(), 48u);
  const int64_t total = std::accumulate(delays.begin(), delays.end(), int64_t(0));
  EXPECT_GT(total, 4000);
  EXPECT_LE(total, 5100) << "48 frames from the first 5 seconds of 8";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ImportTest, AStoredDecorationBecomesTheBackground) {
  decotest::Store store;
  struct Fresh : DecorationEditorState {
    Fresh() { ResetModel(); }
  } s;
  // Nothing is stored under 77: the call fails and must leave the background mode as it was.
  EXPECT_FALSE(DD::loadBakedAsBackground(s, 77));
  EXPECT_EQ(s.mBgMode, 0);
  const std::string png = decotest::Png(512, 128, 0xFF884422);
  const int64_t id = DecorationManager::ImportPNG("one", png);
  ASSERT_GT(id, 0);
  // Set away from 1 so that the check below proves the load resets the scale.
  s.mBgScale = 3;
  ASSERT_TRUE(DD::loadBakedAsBackground(s, id));
  EXPECT_EQ(s.mBgMode, 3);
  EXPECT_EQ(s.mBgScale, 1.0);
  ASSERT_EQ(s.mBgFrames.size(), 1u);
  EXPECT_EQ(s.mBgDelays, Delays {0});
  EXPECT_EQ(s.mBgPic, DecorationManager::GetByID(id)->PIC) << "the store's own picture, not a copy";
}

}  // namespace
