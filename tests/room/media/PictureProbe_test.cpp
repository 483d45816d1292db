// The size a picture file claims, from its first bytes: what the decoders would allocate.
#include <gtest/gtest.h>

#include "platform/draw/Picture.h"
#include "room/media/PictureProbe.h"

namespace {

// Low byte first: 7000 is 1B58 in hex and becomes the bytes 58 1B.
std::string Le16(uint32_t v) { return {char(v), char(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(v) + Le16(v >> 16); }

std::string Encoded(int64_t w, int64_t h, int64_t format) {
  return fw::Picture::New(w, h, 32)->ToData(format).ToString();
}

// WebP's extended and lossless heads store each side less one, so 6999 means 7000, and 99 with 49
// shifted by 14 bits means 100 by 50. A negative BMP height marks rows stored from the top down,
// and its size is 4000.
TEST(PictureProbe, ReadsTheSizeEachFormatClaims) {
  // A JPEG's size follows its metadata: an application segment stands before the frame.
  std::string jpeg = Encoded(37, 21, fw::Picture::FormatJPEG);
  // The segment goes in after the two-byte start marker. Its length of 10 counts the two length
  // bytes and the eight letters.
  jpeg.insert(2, "\xFF\xE1" + std::string {0, 10} + std::string(8, 'x'));
  const std::string webpHead = "RIFF" + Le32(100) + "WEBP";
  struct Case {
    const char* name;
    std::string head;
    int64_t w, h;
  };
  const Case cases[] = {
    {"PNG", Encoded(300, 7, fw::Picture::FormatPNG), 300, 7},
    {"JPEG", jpeg, 37, 21},
    {"GIF", "GIF89a" + Le16(7000) + Le16(6000) + std::string(4, '\0'), 7000, 6000},
    {"BMP", "BM" + std::string(12, '\0') + Le32(40) + Le32(5000) + Le32(uint32_t(-4000)) + std::string(8, '\0'), 5000, 4000},
    {"WebP extended", webpHead + "VP8X" + Le32(10) + std::string(4, '\0') + Le16(6999) + char(0) + Le16(4999) + char(0) + "..", 7000, 5000},
    {"WebP lossless", webpHead + "VP8L" + Le32(10) + char(0x2F) + Le32(uint32_t(99) | uint32_t(49) << 14) + std::string(5, '\0'), 100, 50},
    {"WebP lossy", webpHead + "VP8 " + Le32(10) + std::string(3, '\0') + "\x9d\x01\x2a" + Le16(640) + Le16(480) + "..", 640, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = PictureProbe::Dimensions(c.head);
    // Stops the test before an empty result is dereferenced.
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, c.w);
    EXPECT_EQ(size->height, c.h);
  }
}

TEST(PictureProbe, GivesNoAnswerForUnknownOrCutHeads) {
  // Twenty bytes of a PNG end after the width, just before the height; the GIF head below ends
  // halfway through its width.
  const std::string png = Encoded(4, 4, fw::Picture::FormatPNG);
  for (const std::string& head : {std::string(), std::string("hello world, no picture"), png.substr(0, 20),
                                  std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), std::string("GIF89a\x01")}) {
    EXPECT_FALSE(PictureProbe::Dimensions(head)) << head.size();
  }
}

}  // namespace
