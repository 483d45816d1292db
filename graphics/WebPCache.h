#pragma once
// The decoded-animation cache: beside an animated WebP room picture a ".kcc" file holds
// its frames as lossless WebP stills with their delays, so that a room entered again shows
// frame 0 at once and reads the rest record by record instead of decoding the source. A
// per-server index ("anim_cache_index.dat" in the data folder) keeps the count and bytes
// of each server's cache files for the cache manager and the preferences.
//
// File: 36-byte header ("KCC2", source length i64, source time i64, width u16, height
// u16, frame count u32, loop count u32, 0 u32), then per frame: delay u32, length u32,
// that many bytes of WebP. Little-endian.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"

class MyPicture;
namespace fw {
class BinaryStream;
}

namespace WebPCache {

inline constexpr int64_t kHeaderBytes = 36;
inline constexpr int64_t kMaxFrames = 10000;
inline constexpr int64_t kMaxFrameBytes = 50000000;

// lobby.webp → lobby.kcc in the same folder; nil without a source or its folder.
fw::FolderItem CacheFileForSource(const fw::FolderItem& source);
// The cache file's temporary name while a writer fills it.
fw::FolderItem TempFileFor(const fw::FolderItem& cacheFile);
// The source's modification time in whole seconds since 1970 UTC (0 when it has none).
int64_t SourceTime(const fw::FolderItem& source);
// What a source file was when its frames were read: its length and time. A cache file
// holds the frames of the stamp in its header.
struct SourceStamp {
  int64_t length = 0;
  int64_t time = 0;
  bool operator==(const SourceStamp&) const = default;
};
SourceStamp StampOf(const fw::FolderItem& source);
// The name of the folder two levels above the source (the server's media folder); empty
// when there is none.
std::string ServerKeyFor(const fw::FolderItem& source);

// The header and frame 0 of the source's cache file. True: frame0 is decoded and stream
// stands at frame 1's record with remaining records left; the caller owns the stream. A
// stale file or one with a wrong magic is deleted; other refusals leave it.
bool LoadFrame0Only(const fw::FolderItem& source, std::shared_ptr<MyPicture>& frame0, int64_t& delay,
                    int64_t& width, int64_t& height, int64_t& loopCount, int64_t& remaining,
                    std::shared_ptr<fw::BinaryStream>& stream);
// Writes the whole cache file of the source (to a temporary name, synced, then renamed
// over the old one); a missing delay is 100 ms, a frame that cannot be encoded a record
// of length 0.
void Save(const fw::FolderItem& source, const std::vector<std::shared_ptr<MyPicture>>& frames,
          const std::vector<int64_t>& delays, int64_t width, int64_t height, int64_t loopCount);

// The pieces both writers share.
void WriteHeader(fw::BinaryStream& out, const SourceStamp& source, int64_t frameCount, int64_t width,
                 int64_t height, int64_t loopCount);
// Delay i of the list (100 when missing), at least 10.
int64_t StoredDelay(const std::vector<int64_t>& delays, size_t i);
void WriteFrameRecord(fw::BinaryStream& out, MyPicture* frame, int64_t delay);
// length / 1024 with at most one decimal: 4.1, 12.
std::string KBText(int64_t bytes);

// One writer per cache file: a writer claims its cache file's path while it writes.
bool ClaimWriter(const fw::FolderItem& cacheFile);
void ReleaseWriter(const fw::FolderItem& cacheFile);

// ---- the per-server index
struct CaseBlindLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using Index = std::map<std::string, std::string, CaseBlindLess>;  // server → "bytes,files"

Index& EnumByKeldar();
void OnCacheFileEnsured(const fw::FolderItem& file);
void OnCacheFileWritten(const std::string& serverKey, int64_t length);
fw::FolderItem IndexFilePath();
std::unique_ptr<Index> LoadIndexFromDisk();
void SaveIndexToDisk(const Index* index);
int64_t DeleteByServer(const std::string& serverKey);
int64_t DeleteAll();
int64_t TotalSize();
int64_t PaletteCount();
// Forgets the in-memory index so that the next use loads it again (tests).
void ResetIndexForTests();

}  // namespace WebPCache
