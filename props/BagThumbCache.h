#pragma once
// One small PNG file per bagged prop in "BagThumbCache" in the data folder, so the bag
// windows draw thumbnails without decoding props every time; and the decoder that makes a
// thumbnail from a prop's record in the bag's data file. Files are named by id and checksum
// as 8 upper-case hexadecimal digits each ("000004D2_00000000.png").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/files/FolderItem.h"

class MyPicture;

namespace BagThumbCache {
fw::FolderItem GetFolder();
std::string HexPad8(int32_t value);
fw::FolderItem CacheFile(int32_t id, int32_t crc);
bool HasOnDisk(int32_t id, int32_t crc);
// A cached file of 1 byte to 4 MiB that decodes; nil on a miss.
std::shared_ptr<MyPicture> Load(int32_t id, int32_t crc);
void Save(int32_t id, int32_t crc, const std::shared_ptr<MyPicture>& picture);
// At full opacity; advanced and non-square pictures fitted into 176 × 176.
std::shared_ptr<MyPicture> DecodeFromBag(int64_t start, int32_t length, int64_t flags);
// --- the pre-cache: every prop of every category, one a tick (16 ms), while the
// progress dialog (above; shown through ShowPreCacheDialog) reads the figures below.
void PreCacheStart();
void PreCacheStartRebuild();  // deletes every cached file first
void PreCacheTick();
void PreCacheArmTimer();
void PreCacheCancel();
void PreCacheStop();
bool PreCacheIsRunning();
int64_t PreCacheTotal();
int64_t PreCacheDone();
double PreCacheProgressFraction();
// "1200 / 5000  (~1m 35s left)"; the counts alone until a rate is known.
std::string PreCacheProgressLabel();
// The window above: the modal progress dialog, and the bag window's forgetting of its
// thumbnails after a rebuild. Do nothing until installed.
extern std::function<void()> ShowPreCacheDialog;
extern std::function<void()> ThumbsRebuilt;
// The microsecond clock of the time-left estimate (tests set it).
extern std::function<double()> Microseconds;

// Forgets the folder found and stops a run (tests, a new data folder).
void Reset();
}  // namespace BagThumbCache
