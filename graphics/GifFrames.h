#pragma once
// An animated GIF file as full-canvas frames with their delays, for imports: the file's
// own delays (hundredths of a second; below 10 ms counts as 100), and no more frames than
// a WebP animation of that canvas keeps (WebPCodec::FrameLimit), so a GIF of hundreds of
// large frames is never decoded whole.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files/FolderItem.h"

class MyPicture;

namespace GifFrames {
// True for a file whose name ends ".gif" (any letter case).
bool IsGifName(const fw::FolderItem& file);
// The number of images the file's blocks announce (no image decoded); 0 for none.
int64_t Count(const fw::FolderItem& file);
// The frames in order and one delay each; none when the file does not open as a GIF.
std::vector<std::shared_ptr<MyPicture>> Decode(const fw::FolderItem& file, std::vector<int64_t>& delays);
}  // namespace GifFrames
