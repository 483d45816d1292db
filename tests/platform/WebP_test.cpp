/*
 * Checks WebP reading against files made by libwebp itself and against a hand-built header, then
 * checks the picture's pixel access. Probing reads the header alone, so it can succeed on data
 * that decoding goes on to refuse. The last test moves between raw words, drawing and the surface
 * to show that each sees what the others wrote.
 */
#include "platform/draw/WebP.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"

namespace {
// A lossless still WebP of the BGRA bytes.
std::string encodeLossless(const std::vector<uint8_t>& bgra, int w, int h) {
  uint8_t* out = nullptr;
  size_t n = WebPEncodeLosslessBGRA(bgra.data(), w, h, w * 4, &out);
  // The bytes are copied before the buffer, which libwebp allocated, is released.
  std::string bytes(reinterpret_cast<const char*>(out), n);
  WebPFree(out);
  return bytes;
}
}  // namespace

// "RIFF", "WEBP", a VP8X chunk with the animation flag and 24-bit sides minus one.
std::string HeaderClaiming(uint32_t w, uint32_t h) {
  std::string chunk = "VP8X";
  // The chunk's payload length is 10: four flag bytes and two 3-byte sides. The explicit count of
  // 4 keeps the zero bytes, at which a plain literal would stop.
  chunk += std::string("\x0A\x00\x00\x00", 4);
  chunk += std::string("\x02\x00\x00\x00", 4);
  // Low byte first: 20000 is stored as 19999, 0x4E1F, so the bytes are 1F 4E 00.
  for (uint32_t v : {w - 1, h - 1}) chunk += {char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255)};
  std::string bytes = "RIFF";
  // The RIFF size counts what follows it: 4 for "WEBP" plus the 18-byte chunk, 22 in all.
  uint32_t size = uint32_t(4 + chunk.size());
  bytes.append(reinterpret_cast<const char*>(&size), 4);
  return bytes + "WEBP" + chunk;
}

TEST(WebP, LosslessStillDecodesExactly) {
  const int w = 37, h = 11;
  std::vector<uint8_t> bgra;
  for (int i = 0; i < w * h; ++i) {
    // Alpha is 255 or between 40 and 239, so no pixel is fully transparent and its colour must
    // survive exactly.
    uint8_t a = uint8_t(i % 5 == 0 ? 255 : 40 + i % 200);
    bgra.insert(bgra.end(), {uint8_t(i), uint8_t(i * 7), uint8_t(255 - i), a});
  }
  std::string webp = encodeLossless(bgra, w, h);
  fw::WebP::Features f;
  ASSERT_TRUE(fw::WebP::Probe(webp, f));
  EXPECT_EQ(f.width, w);
  EXPECT_EQ(f.height, h);
  EXPECT_FALSE(f.animated);
  for (auto pic : {fw::WebP::DecodeStill(webp), fw::Picture::FromData(webp)}) {
    ASSERT_EQ(pic->Width(), w);
    // A raw comparison works because a word with alpha on top lies in little-endian memory as
    // blue, green, red, alpha.
    EXPECT_EQ(std::memcmp(pic->Pixels(), bgra.data(), bgra.size()), 0);
  }
}

TEST(WebP, StillCutShortIsRefusedNotHalfDecoded) {
  const int w = 64, h = 48;
  std::vector<uint8_t> bgra;
  for (int i = 0; i < w * h; ++i) bgra.insert(bgra.end(), {uint8_t(i * 13), uint8_t(i >> 3), uint8_t(i * 5), 255});
  const std::string webp = encodeLossless(bgra, w, h);
  // Each length keeps a header that still reads as a WebP of that size.
  for (size_t keep : {size_t(30), webp.size() / 2, webp.size() - 8}) {
    SCOPED_TRACE(keep);
    const std::string cut = webp.substr(0, keep);
    fw::WebP::Features f;
    ASSERT_TRUE(fw::WebP::Probe(cut, f));
    EXPECT_THROW(fw::WebP::DecodeStill(cut), fw::UnsupportedFormatException);
  }
}

TEST(WebP, OversizedHeaderIsRefusedBeforeDecoding) {
  // An extended header claiming a 20000 × 20000 animation canvas, and nothing else.
  std::string bytes = HeaderClaiming(20000, 20000);
  fw::WebP::Features f;
  ASSERT_TRUE(fw::WebP::Probe(bytes, f));
  EXPECT_EQ(f.width, 20000);
  EXPECT_THROW(fw::WebP::DecodeStill(bytes), fw::UnsupportedFormatException);
  EXPECT_THROW(fw::Picture::FromData(bytes), fw::UnsupportedFormatException);
  // The outer markers are right, but no known chunk follows them.
  EXPECT_FALSE(fw::WebP::Probe("RIFF....WEBPxxxx", f));
}

TEST(PicturePixels, BulkRowsReadAndWriteTheStraightWords) {
  fw::Picture p(4, 3);
  uint32_t* w = p.PixelsForWriting(1, 1, 2, 1);
  // The pointer addresses the whole picture, not the requested area, so the index is y * 4 + x.
  w[1 * 4 + 1] = 0x80102030u;
  w[1 * 4 + 2] = 0xFF405060u;
  // A colour's fourth part is transparency, the reverse of the word's alpha: 255 - 0x80 = 127.
  EXPECT_EQ(p.RGBSurface()->Pixel(1, 1), fw::Color::RGB(0x10, 0x20, 0x30, 127));
  EXPECT_EQ(p.Pixels()[6], 0xFF405060u);
  // Drawing sees the written words; pixel writes are seen by the bulk reader.
  p.Graphics()->SetForeColor(fw::Color::RGB(255, 0, 0));
  p.Graphics()->FillRect(0, 0, 1, 1);
  EXPECT_EQ(p.Pixels()[0], 0xFFFF0000u);
  EXPECT_EQ(p.Pixels()[6], 0xFF405060u);
  p.RGBSurface()->SetPixel(3, 2, fw::Color::RGB(1, 2, 3));
  // Index 11 is 2 * 4 + 3, and a colour given no transparency is stored with alpha 0xFF.
  EXPECT_EQ(p.Pixels()[11], 0xFF010203u);
}
