// Play lengths from compressed sound files' own headers. The files come from servers, so
// every read is a bounded one at an absolute position, every size is checked against the
// file's length before it moves the position, and products are made where they cannot
// overflow.
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "host/MCIsound.h"
#include "platform/base/Exceptions.h"
#include "platform/files/BinaryStream.h"

namespace {

// Path "|" size in bytes -> milliseconds; made on first use, kept for the run. Paths are
// compared exactly: two files differing only in letter case are two files here.
std::optional<std::unordered_map<std::string, int64_t>> gLengthCache;

std::string ReadAt(fw::BinaryStream& s, int64_t pos, int64_t count) {
  s.SetPosition(pos);
  return s.Read(count);
}

uint32_t U32(std::string_view b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

int64_t I64(std::string_view b, size_t at) { return int64_t((uint64_t(U32(b, at)) << 32) | U32(b, at + 4)); }

bool Is(std::string_view b, size_t at, std::string_view tag) {
  return at + tag.size() <= b.size() && b.compare(at, tag.size(), tag) == 0;
}

// duration x 1000 / timescale, truncated; 0 when it is negative or does not fit.
int64_t Millis(int64_t duration, uint32_t timescale) {
  const __int128 ms = __int128(duration) * 1000 / timescale;
  return ms < 0 || ms > INT64_MAX ? 0 : int64_t(ms);
}

constexpr int kMaxBoxes = 1000;

int64_t MovieHeaderMs(fw::BinaryStream& s, int64_t bodyStart, int64_t bodyEnd) {
  int64_t pos = bodyStart;
  // A movie box of a hostile file may hold millions of tiny children before (or without)
  // its header: look at no more of them than of top-level boxes.
  for (int seen = 0; seen < kMaxBoxes; ++seen) {
    if (pos > bodyEnd - 8) return 0;
    const std::string head = ReadAt(s, pos, 8);
    if (head.size() < 8) return 0;
    const uint32_t size = U32(head, 0);
    if (!Is(head, 4, "mvhd")) {
      if (size < 8) return 0;
      pos += size;
      continue;
    }
    const std::string body = ReadAt(s, pos + 8, 32);
    if (body.size() < 20) return 0;
    uint32_t timescale;
    int64_t duration;
    if (body[0] == 1) {
      if (body.size() < 32) return 0;
      timescale = U32(body, 20);
      duration = I64(body, 24);
    } else {
      timescale = U32(body, 12);
      duration = U32(body, 16);
    }
    return timescale == 0 ? 0 : Millis(duration, timescale);
  }
  return 0;
}

// Bit rates in kbit/s by index 1..14 (index 0 unused here).
constexpr std::array<std::array<int, 15>, 5> kBitRates { {
    { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },  // MPEG-1 Layer I
    { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },     // MPEG-1 Layer II
    { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 },      // MPEG-1 Layer III
    { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },     // MPEG-2/2.5 Layer I
    { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 },          // MPEG-2/2.5 Layers II, III
} };
constexpr std::array<int, 3> kSampleRates { 44100, 48000, 32000 };

}  // namespace

void MCIsound::ClearLengthCache() { gLengthCache.reset(); }

int64_t MCIsound::CompressedLengthMs(const fw::FolderItem& file, const std::string& kind) {
  if (file.IsNil() || !file.Exists()) return 0;
  if (!gLengthCache) gLengthCache.emplace();
  const std::string path = file.NativePath();
  const std::string key = path + "|" + std::to_string(file.Length());
  if (auto it = gLengthCache->find(key); it != gLengthCache->end()) return it->second;
  int64_t ms = 0;
  // Only a plain file is opened: a pipe or a device under a sound's name would block the
  // loop on open or never end.
  struct stat st {};
  if ((kind == "mp4" || kind == "mp3") && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    try {
      auto stream = fw::BinaryStream::Open(file);
      stream->SetLittleEndian(false);
      ms = kind == "mp4" ? Mp4LengthMs(*stream) : MpegLengthMs(*stream);
      stream->Close();
    } catch (const fw::RuntimeException&) {
      ms = 0;
    }
  }
  (*gLengthCache)[key] = ms;
  return ms;
}

int64_t MCIsound::Mp4LengthMs(fw::BinaryStream& s) {
  const int64_t length = s.Length();
  int64_t pos = 0;
  for (int seen = 0; seen < kMaxBoxes && pos <= length - 8; ++seen) {
    const std::string head = ReadAt(s, pos, 16);
    if (head.size() < 8) return 0;
    int64_t size = U32(head, 0);
    int64_t header = 8;
    if (size == 1 && head.size() == 16) {
      size = I64(head, 8);
      header = 16;
    } else if (size == 0) {
      size = length - pos;
    }
    if (size < header) return 0;
    // A box past the end of the file ends the walk here rather than wrapping the position.
    const int64_t end = size > length - pos ? length : pos + size;
    if (Is(head, 4, "moov")) return MovieHeaderMs(s, pos + header, end);
    pos = end;
  }
  return 0;
}

int64_t MCIsound::MpegLengthMs(fw::BinaryStream& s) {
  const int64_t length = s.Length();
  int64_t tag = 0;
  if (length > 10) {
    const std::string id3 = ReadAt(s, 0, 10);
    if (id3.size() == 10 && Is(id3, 0, "ID3")) {
      const auto* b = reinterpret_cast<const unsigned char*>(id3.data());
      tag = (b[9] & 127) + (b[8] & 127) * 128 + (b[7] & 127) * 16384 + int64_t(b[6] & 127) * 2097152 + 10;
      if (b[5] & 16) tag += 10;
    }
  }
  if (tag >= length) return 0;
  const std::string block = ReadAt(s, tag, 65536);
  if (block.size() < 4) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(block.data());
  for (size_t i = 0; i + 4 <= block.size(); ++i) {
    if (b[i] != 255 || (b[i + 1] & 224) != 224) continue;
    const int version = (b[i + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (b[i + 1] >> 1) & 3;    // 3 Layer I, 2 Layer II, 1 Layer III
    const int rateIndex = b[i + 2] >> 4;
    const int srIndex = (b[i + 2] >> 2) & 3;
    const bool mono = (b[i + 3] >> 6) == 3;
    if (version == 1 || layer == 0 || rateIndex < 1 || rateIndex > 14 || srIndex > 2) continue;

    const bool mpeg1 = version == 3;
    const int64_t sampleRate = kSampleRates[size_t(srIndex)] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    const size_t table = mpeg1 ? size_t(3 - layer) : layer == 3 ? 3 : 4;
    const int64_t bitRate = kBitRates[table][size_t(rateIndex)];
    const int64_t samples = layer == 3 ? 384 : (layer == 1 && !mpeg1) ? 576 : 1152;

    int64_t frames = 0;
    const size_t xing = i + (mpeg1 ? (mono ? 21 : 36) : (mono ? 13 : 21));
    if (xing + 12 <= block.size() && (Is(block, xing, "Xing") || Is(block, xing, "Info")) &&
        (U32(block, xing + 4) & 1))
      frames = U32(block, xing + 8);
    if (frames == 0 && i + 54 <= block.size() && Is(block, i + 36, "VBRI")) frames = U32(block, i + 50);
    if (frames != 0 && sampleRate > 0) return samples * frames * 1000 / sampleRate;

    int64_t audio = length - (tag + int64_t(i));
    if (length >= 128 && ReadAt(s, length - 128, 3) == "TAG") audio -= 128;
    if (bitRate < 1 || audio < 1) return 0;
    return audio * 8 / bitRate;
  }
  return 0;
}
