// Decoding decoration bytes, from fixtures made at test time.
#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "graphics/PngBuild.h"
#include "platform/data/Compression.h"
#include "props/decorations/DecorationManager.h"
#include "tests/props/decorations/DecorationTestKit.h"

namespace {

namespace DM = DecorationManager;

// PNG stores its integers big-endian, whatever the machine's own order: 4096 becomes 00 00 10 00.
std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A grey PNG of that size, all zeros: a few bytes whatever its size.
std::string ZeroPng(uint32_t width, uint32_t height) {
  // Each row is one filter byte plus one byte per grey pixel, so 2048 × 4 takes 2049 × 4 = 8196
  // bytes. Filter 0 means the row is stored as it is.
  const std::string raw(size_t(width + 1) * height, '\0');
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // The five bytes after the sizes are bit depth 8, colour type 0 for grey, and the standard
  // compression, filter and no interlace.
  PngBuild::WriteChunk(png, "IHDR", Big32(width) + Big32(height) + std::string {8, 0, 0, 0, 0});
  PngBuild::WriteChunk(png, "IDAT", fw::Compression::Compress(raw, fw::Compression::Format::Zlib, 9));
  PngBuild::WriteChunk(png, "IEND", "");
  return png;
}

// The starting values are ones a decode must change: a call that left animated or format untouched
// would fail the checks below.
struct Result {
  std::shared_ptr<MyPicture> picture;
  bool animated = true;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  std::string format = "unset";
};
Result Decode(const std::string& bytes, bool preview) {
  Result r;
  // What the arrays held before is emptied.
  r.frames = {nullptr};
  r.delays = {42};
  r.picture = DM::decodeImageBytes(bytes, r.animated, r.frames, r.delays, r.format, preview);
  return r;
}

TEST(DecorationDecode, BytesThatAreNoDecorationGiveNothing) {
  std::string corrupt = decotest::Png(20, 20);
  // The signature and the IHDR chunk fill the first 33 bytes, so damage from byte 40 on leaves the
  // header readable and the failure comes later, in the picture data.
  corrupt.replace(40, 30, std::string(30, '\x7F'));
  std::string riff = "RIFF\x10\0\0\0WAVEfmt xxxxxxxx";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"11 bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
      {"a GIF", std::string("GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02D\x01\0;", 43)},
      {"RIFF without WEBP", riff},
      {"a corrupt PNG", corrupt},
  };
  for (const auto& c : cases) {
    for (bool preview : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (preview ? " preview" : " full"));
      Result r = Decode(c.bytes, preview);
      EXPECT_FALSE(r.picture);
      EXPECT_FALSE(r.animated);
      // The format is set to "png" on failure too, so it says nothing about whether a picture came
      // out; only the returned pointer does.
      EXPECT_EQ(r.format, "png");
      EXPECT_TRUE(r.frames.empty());
      EXPECT_TRUE(r.delays.empty());
    }
  }
}

TEST(DecorationDecode, APreviewIsTheMostCompleteFrameAndAFullDecodeHasThemAll) {
  // Frame 0 shows two rows of ten, frame 1 all of them, frame 2 five rows.
  const std::string anim =
      decotest::AnimatedWebP(16, 10, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {60, 70, 80}, {2, 10, 5});
  Result preview = Decode(anim, true);
  ASSERT_TRUE(preview.picture);
  EXPECT_TRUE(preview.animated);
  EXPECT_EQ(preview.format, "webp");
  // A preview reports that the picture is animated but hands out no frames, so a caller that wants
  // to play it needs a full decode.
  EXPECT_TRUE(preview.frames.empty());
  // Column 8 of row 8 in a picture 16 wide. Frames 0 and 2 stop after rows 1 and 4, so only frame
  // 1 has colour there.
  const uint32_t middle = preview.picture->mNativePic->Pixels()[16 * 8 + 8];
  EXPECT_GT((middle >> 8) & 0xFF, 0xC0u) << "frame 1's green, not frame 0";
  EXPECT_EQ(middle >> 24, 0xFFu);

  Result full = Decode(anim, false);
  ASSERT_EQ(full.frames.size(), 3u);
  EXPECT_EQ(full.delays, (std::vector<int64_t> {60, 70, 80}));
  // The very same object, not a copy: a change to the picture also changes the first frame.
  EXPECT_EQ(full.picture, full.frames[0]);
  EXPECT_TRUE(full.animated);

  // A PNG is the same in both modes.
  for (bool mode : {true, false}) {
    Result png = Decode(decotest::Png(7, 3), mode);
    ASSERT_TRUE(png.picture);
    EXPECT_EQ(png.picture->Width, 7);
    EXPECT_FALSE(png.animated);
    EXPECT_TRUE(png.frames.empty());
  }
}

// A server may send any picture: one past 2048 a side is refused from its header.
TEST(DecorationDecode, ACanvasPast2048ASideIsRefusedFromItsHeader) {
  EXPECT_TRUE(Decode(ZeroPng(2048, 4), true).picture) << "2048 is allowed";
  const std::string wide = ZeroPng(4096, 4);
  // The check needs nothing but the encoded bytes, so it can run before any pixels are allocated.
  EXPECT_FALSE(DM::CanvasAllowed(wide));
  EXPECT_FALSE(Decode(wide, true).picture);
  // Height is limited on its own, even though this picture is only 4 wide.
  EXPECT_FALSE(Decode(ZeroPng(4, 4096), false).picture);
  const std::string webp = decotest::AnimatedWebP(4096, 2, {0xFF000000, 0xFFFFFFFF}, {50, 50});
  // An empty string would be refused as well, so the fixture must exist for the checks below to
  // mean anything.
  ASSERT_FALSE(webp.empty());
  EXPECT_FALSE(DM::CanvasAllowed(webp));
  EXPECT_FALSE(Decode(webp, true).picture);
  EXPECT_FALSE(DM::OpenDecoDecoder(webp)) << "nor opened for its frames";
}

}  // namespace
