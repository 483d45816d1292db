// Any bytes as a decoded-animation cache file beside its source (the header's source
// length and time set to the source's, so the input reaches the frame records) and as
// the cache index file: the readers answer, never read past the data and never allocate
// what the file merely claims.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCache.h"
#include "platform/files/BinaryStream.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kc-animcache-fuzz-" + std::to_string(getpid()));
    fs::create_directories(d / "Media" / "srv" / "Pictures");
    std::ofstream(d / "Media" / "srv" / "Pictures" / "a.webp", std::ios::binary) << "source";
    Globals::App.UserSupport = fw::FolderItem(d.string());
    return d;
  }();
  return dir;
}

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void LittleEndian(std::string& out, size_t at, uint64_t v) {
  for (size_t i = 0; i < 8 && at + i < out.size(); ++i) out[at + i] = char((v >> (8 * i)) & 255);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = Folder();
  const fs::path pics = dir / "Media" / "srv" / "Pictures";
  fw::FolderItem source((pics / "a.webp").string());
  std::string bytes(reinterpret_cast<const char*>(data), size);
  LittleEndian(bytes, 4, uint64_t(source.Length()));
  LittleEndian(bytes, 12, uint64_t(source.ModificationTime()));
  Put(pics / "a.kcc", bytes);

  std::shared_ptr<MyPicture> frame0;
  int64_t delay, w, h, loops, remaining;
  std::shared_ptr<fw::BinaryStream> stream;
  if (WebPCache::LoadFrame0Only(source, frame0, delay, w, h, loops, remaining, stream)) {
    if (!frame0 || frame0->Width <= 0 || remaining < 0 || remaining >= WebPCache::kMaxFrames) std::abort();
    // The records after frame 0, walked with the reader's checks.
    for (int64_t i = 0; i < remaining; ++i) {
      if (stream->Length() - stream->Position() < 8) break;
      stream->ReadUInt32();
      int64_t length = stream->ReadUInt32();
      if (length == 0 || length > WebPCache::kMaxFrameBytes || stream->Length() - stream->Position() < length) break;
      if (int64_t(stream->Read(length).size()) != length) std::abort();
    }
    stream->Close();
  }

  Put(dir / "anim_cache_index.dat", std::string(reinterpret_cast<const char*>(data), size));
  WebPCache::ResetIndexForTests();
  WebPCache::TotalSize();
  WebPCache::PaletteCount();
  return 0;
}
