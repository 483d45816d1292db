/*
 * Builds a PNG by hand, without compressing. BuildPNG puts a filter byte before each row, wraps
 * the rows in a zlib stream of stored blocks, then emits the signature and the header, data and
 * end chunks in that order. WriteChunk supplies each chunk's length and CRC, while the Adler-32
 * covers the rows before they are cut into blocks.
 */
#include "graphics/PngBuild.h"

#include <array>

namespace PngBuild {

namespace {
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t {};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}
}  // namespace

uint32_t ComputeCRC32(std::string_view bytes) {
  const auto& t = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = t[(c ^ b) & 255] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t ComputeAdler32(std::string_view bytes) {
  uint32_t a = 1, b = 0;
  for (unsigned char c : bytes) {
    // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
    // result.
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void WriteUInt32BE(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(char((v >> s) & 255));
}

void WriteChunk(std::string& out, std::string_view type, std::string_view data) {
  WriteUInt32BE(out, uint32_t(data.size()));
  // Type and data are joined first because the CRC covers both, but not the length.
  std::string body(type);
  body.append(data);
  out += body;
  WriteUInt32BE(out, ComputeCRC32(body));
}

std::string BuildPNG(std::string_view rgba, int64_t width, int64_t height) {
  if (width < 1 || height < 1 || int64_t(rgba.size()) < width * height * 4) return {};
  std::string raw;
  raw.reserve(size_t(height * (width * 4 + 1)));
  for (int64_t y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.append(rgba.substr(size_t(y * width * 4), size_t(width * 4)));
  }
  std::string z = {char(0x78), char(0x01)};
  size_t at = 0;
  do {
    // A stored block's length has 16 bits. A 200 × 100 picture gives 100 × 801 = 80100 bytes, so
    // one block of 65535 and one of 14565, the second flagged as last.
    size_t u = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + u >= raw.size() ? 1 : 0);
    z.push_back(char(u & 255));
    z.push_back(char(u >> 8));
    z.push_back(char(~u & 255));
    z.push_back(char((~u >> 8) & 255));
    z.append(raw, at, u);
    at += u;
  } while (at < raw.size());
  WriteUInt32BE(z, ComputeAdler32(raw));
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  WriteUInt32BE(ihdr, uint32_t(width));
  WriteUInt32BE(ihdr, uint32_t(height));
  // The explicit length keeps the zero bytes, which would otherwise end the literal.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  WriteChunk(png, "IHDR", ihdr);
  WriteChunk(png, "IDAT", z);
  WriteChunk(png, "IEND", {});
  return png;
}

}  // namespace PngBuild
