/*
 * Picks a parser by the file's signature and reads width and height from the offsets that format
 * fixes, or, for JPEG, from the segment that holds them. The byte readers check no bounds, so each
 * parser tests the length before it reads. The result is what the header claims, zero included.
 */
#include "room/media/PictureProbe.h"

namespace PictureProbe {

namespace {

// Bytes go through uint8_t first, so one of 0x80 or more is not sign-extended into the high bits.
uint32_t Be16(std::string_view s, size_t at) { return uint32_t(uint8_t(s[at])) << 8 | uint8_t(s[at + 1]); }
uint32_t Le16(std::string_view s, size_t at) { return uint32_t(uint8_t(s[at + 1])) << 8 | uint8_t(s[at]); }
uint32_t Be32(std::string_view s, size_t at) { return Be16(s, at) << 16 | Be16(s, at + 2); }
uint32_t Le24(std::string_view s, size_t at) { return Le16(s, at) | uint32_t(uint8_t(s[at + 2])) << 16; }
uint32_t Le32(std::string_view s, size_t at) { return Le16(s, at) | Le16(s, at + 2) << 16; }

std::optional<Size> Png(std::string_view s) {
  if (s.size() < 24 || s.substr(12, 4) != "IHDR") return std::nullopt;
  return Size { Be32(s, 16), Be32(s, 20) };
}

// Walks the segments to the first start-of-frame marker, which holds the size.
std::optional<Size> Jpeg(std::string_view s) {
  // Starts past the two-byte start-of-image marker.
  size_t at = 2;
  while (at + 4 <= s.size()) {
    if (uint8_t(s[at]) != 0xFF) return std::nullopt;
    const uint8_t marker = uint8_t(s[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const uint32_t length = Be16(s, at + 2);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie in the frame range but mark Huffman tables, a reserved extension and
    // arithmetic coding settings.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > s.size()) return std::nullopt;
      return Size { Be16(s, at + 7), Be16(s, at + 5) };
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<Size> Gif(std::string_view s) {
  if (s.size() < 10) return std::nullopt;
  return Size { Le16(s, 6), Le16(s, 8) };
}

std::optional<Size> Bmp(std::string_view s) {
  if (s.size() < 26) return std::nullopt;
  if (Le32(s, 14) == 12) return Size { Le16(s, 18), Le16(s, 20) };  // the old core header
  const int64_t w = int32_t(Le32(s, 18)), h = int32_t(Le32(s, 22));
  // A negative height marks rows stored top-down. Negating in 64 bits keeps even the lowest 32-bit
  // value from overflowing.
  return Size { w < 0 ? -w : w, h < 0 ? -h : h };
}

std::optional<Size> WebP(std::string_view s) {
  if (s.size() < 30) return std::nullopt;
  const std::string_view chunk = s.substr(12, 4);
  // VP8X stores each side less one in 24 bits, so 799 means 800.
  if (chunk == "VP8X") return Size { Le24(s, 24) + 1, Le24(s, 27) + 1 };
  if (chunk == "VP8L") {
    // Lossless WebP packs both sides, each less one, into 14 bits apiece after a signature byte.
    const uint32_t bits = Le32(s, 21);
    return Size { (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1 };
  }
  // The upper two bits of each field are a scaling hint, not size.
  if (chunk == "VP8 ") return Size { Le16(s, 26) & 0x3FFF, Le16(s, 28) & 0x3FFF };
  return std::nullopt;
}

}  // namespace

std::optional<Size> Dimensions(std::string_view head) {
  if (head.size() >= 8 && head.substr(0, 8) == "\x89PNG\r\n\x1a\n") return Png(head);
  if (head.size() >= 3 && head.substr(0, 3) == "\xFF\xD8\xFF") return Jpeg(head);
  if (head.size() >= 6 && (head.substr(0, 6) == "GIF87a" || head.substr(0, 6) == "GIF89a")) return Gif(head);
  if (head.size() >= 2 && head.substr(0, 2) == "BM") return Bmp(head);
  if (head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP") return WebP(head);
  return std::nullopt;
}

}  // namespace PictureProbe
