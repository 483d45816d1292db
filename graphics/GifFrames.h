#pragma once
// An animated GIF file as full-canvas frames with their delays, built one at a time from
// the file for imports of a GIF too large to decode whole (a streamed one): no more frames
// than a budget of decoded bytes holds.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files/FolderItem.h"

class MyPicture;

namespace GifFrames {
// What a streamed GIF's export holds at most: as much as one picture ever keeps of its
// frames.
inline constexpr int64_t kExportBudgetBytes = 268435456;  // 256 MiB
// True for a file whose name ends ".gif" (any letter case).
bool IsGifName(const fw::FolderItem& file);
// The number of images the file's blocks announce (no image decoded); 0 for none.
int64_t Count(const fw::FolderItem& file);
// The frames in order, as many as budgetBytes holds at 4 bytes a pixel, and the delay of
// each in milliseconds (the file's hundredths × 10); a frame that cannot be built is a nil
// entry. None when the file does not open as a GIF.
std::vector<std::shared_ptr<MyPicture>> Decode(const fw::FolderItem& file, std::vector<int64_t>& delays,
                                               int64_t budgetBytes = kExportBudgetBytes);
}  // namespace GifFrames
