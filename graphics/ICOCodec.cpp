/*
 * Reads an icon file into memory, picks one directory entry and turns it into a picture. An entry
 * that holds a PNG goes straight to the picture loader; a bitmap is unpacked to RGBA pixels,
 * wrapped as a PNG and loaded the same way. The file's own sizes and offsets are checked against
 * the bytes read before they are used, and a failed check gives nil.
 */
#include "graphics/ICOCodec.h"

#include "graphics/PngBuild.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"

namespace ICOCodec {

namespace {
// Neither reader checks bounds: the caller makes sure that the 2 or 4 bytes from at exist.
uint32_t U16(std::string_view b, int64_t at) { return uint8_t(b[size_t(at)]) | uint32_t(uint8_t(b[size_t(at + 1)])) << 8; }
uint32_t U32(std::string_view b, int64_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

std::string ReadHead(const fw::FolderItem& file, int64_t maxLength, bool whole) {
  if (!file || !file.Exists() || file.IsFolder()) return {};
  std::shared_ptr<fw::BinaryStream> s;
  try {
    s = fw::BinaryStream::Open(file);
    if (!s) return {};
    int64_t n = s->Length();
    // 22 bytes are the 6-byte header and one 16-byte directory entry, the least an icon can have.
    if (n < 22 || n > maxLength) {
      s->Close();
      return {};
    }
    std::string bytes = s->Read(whole ? n : 6);
    s->Close();
    return bytes;
  } catch (const fw::RuntimeException&) {
    if (s) s->Close();
    return {};
  }
}

bool HeaderOk(std::string_view b) { return b.size() >= 6 && U16(b, 0) == 0 && U16(b, 2) == 1 && U16(b, 4) != 0; }

std::shared_ptr<fw::Picture> FromPNG(std::string_view png) {
  try {
    return fw::Picture::FromData(png);
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}
}  // namespace

bool IsICOFile(const fw::FolderItem& file) { return HeaderOk(ReadHead(file, INT64_MAX, false)); }

std::shared_ptr<fw::Picture> Decode(const fw::FolderItem& file, int64_t size) {
  std::string b = ReadHead(file, kMaxFileBytes, true);
  if (!HeaderOk(b)) return nullptr;
  int64_t count = U16(b, 4), length = int64_t(b.size());
  if (length < 6 + 16 * count) return nullptr;
  int64_t best = -1, bestScore = -1, bestBpp = -1;
  for (int64_t i = 0; i < count; ++i) {
    int64_t e = 6 + 16 * i;
    int64_t w = uint8_t(b[size_t(e)]);
    if (w == 0) w = 256;
    int64_t bpp = U16(b, e + 6), dataSize = U32(b, e + 8), offset = U32(b, e + 12);
    if (dataSize <= 0 || offset <= 0 || offset + dataSize > length) continue;
    // Widths that reach size score 1000 less the excess; smaller ones score just their width. For
    // size 32, entries of 16, 48 and 64 score 16, 984 and 968, so 48 wins. Equal scores go to the
    // higher bit depth.
    int64_t score = w >= size ? 1000 - (w - size) : w;
    if (score > bestScore || (score == bestScore && bpp > bestBpp)) best = i, bestScore = score, bestBpp = bpp;
  }
  if (best < 0) return nullptr;
  int64_t e = 6 + 16 * best;
  return DecodeEntry(b, U32(b, e + 12), U32(b, e + 8));
}

std::shared_ptr<fw::Picture> DecodeEntry(std::string_view b, int64_t o, int64_t s) {
  if (s < 8 || o < 0 || o + s > int64_t(b.size())) return nullptr;
  if (uint8_t(b[size_t(o)]) == 137 && b[size_t(o + 1)] == 'P' && b[size_t(o + 2)] == 'N' && b[size_t(o + 3)] == 'G')
    return FromPNG(b.substr(size_t(o), size_t(s)));
  if (s < 40) return nullptr;
  int64_t header = U32(b, o);
  if (header < 40 || header > s) return nullptr;
  // The stored height counts the colour rows and the mask rows together, so a 32-pixel icon says
  // 64.
  int64_t W = int32_t(U32(b, o + 4)), H = int32_t(U32(b, o + 8)) / 2;
  int64_t B = U16(b, o + 14);
  if (U32(b, o + 16) != 0 || W <= 0 || H <= 0 || W > 512 || H > 512) return nullptr;
  if (B != 8 && B != 24 && B != 32) return nullptr;
  int64_t used = U32(b, o + 32);
  int64_t P = B == 8 ? (used >= 1 && used <= 255 ? used : 256) : 0;
  // Rows are padded to 4 bytes: 17 pixels at 24 bits take 51 bytes, stored as 52, and their mask
  // row takes 4.
  int64_t palette = o + header, colour = palette + 4 * P, R = (W * B + 31) / 32 * 4;
  int64_t maskStart = colour + R * H, M = (W + 31) / 32 * 4, end = o + s;
  if (maskStart > end) return nullptr;
  // Colour rows that do not fit reject the entry, but a mask cut short is merely ignored.
  bool mask = maskStart + M * H <= end;
  auto masked = [&](int64_t stored, int64_t x) {
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of the row's byte 1.
    return (uint8_t(b[size_t(maskStart + stored * M + x / 8)]) >> (7 - x % 8)) & 1;
  };
  std::string px(size_t(W * H * 4), '\0');
  bool anyAlpha = false;
  for (int64_t y = 0; y < H; ++y) {
    // Rows are stored bottom first, so output row 0 comes from stored row H − 1.
    int64_t stored = H - 1 - y, row = colour + stored * R;
    for (int64_t x = 0; x < W; ++x) {
      uint8_t r = 0, g = 0, bl = 0, a = 255;
      if (B == 32) {
        bl = b[size_t(row + 4 * x)], g = b[size_t(row + 4 * x + 1)], r = b[size_t(row + 4 * x + 2)];
        a = b[size_t(row + 4 * x + 3)];
        anyAlpha = anyAlpha || a != 0;
      } else if (B == 24) {
        bl = b[size_t(row + 3 * x)], g = b[size_t(row + 3 * x + 1)], r = b[size_t(row + 3 * x + 2)];
      } else {
        int64_t at = palette + 4 * int64_t(uint8_t(b[size_t(row + x)]));
        // An index past the palette reads the bytes after it, as the format's readers do;
        // one past the file's bytes is black, never a read beyond them.
        if (at + 3 < int64_t(b.size())) bl = b[size_t(at)], g = b[size_t(at + 1)], r = b[size_t(at + 2)];
      }
      if (B != 32 && mask && masked(stored, x)) a = 0;
      size_t d = size_t((y * W + x) * 4);
      px[d] = char(r), px[d + 1] = char(g), px[d + 2] = char(bl), px[d + 3] = char(a);
    }
  }
  // A 32-bit image whose alpha bytes are all 0 would be wholly invisible; its alpha is taken from
  // the mask instead, or is opaque without one.
  if (B == 32 && !anyAlpha) {
    for (int64_t y = 0; y < H; ++y)
      for (int64_t x = 0; x < W; ++x) px[size_t((y * W + x) * 4 + 3)] = char(mask && masked(H - 1 - y, x) ? 0 : 255);
  }
  std::string png = PngBuild::BuildPNG(px, W, H);
  return png.empty() ? nullptr : FromPNG(png);
}

}  // namespace ICOCodec
