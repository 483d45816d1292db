#pragma once
// Animated PNG files as full-canvas frames: each frame's compressed data is wrapped in a
// stand-alone PNG that the platform decodes, then composed on the canvas as its frame
// control says (blend, dispose). Canvas and frames are checked against the decoders'
// size limits, and no more frames are kept than a WebP animation of that canvas keeps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MyPicture;
namespace fw {
class FolderItem;
}

namespace APNGCodec {
bool IsAPNGFile(const fw::FolderItem& file);
// A PNG signature and an acTL chunk before the first IDAT.
bool IsAPNGData(std::string_view bytes);
// Never fails outward: a file that cannot be read or decoded gives no frames.
std::vector<std::shared_ptr<MyPicture>> DecodeAPNGFile(const fw::FolderItem& file, std::vector<int64_t>& delays,
                                                       int64_t& loopCount);
std::vector<std::shared_ptr<MyPicture>> DecodeAPNG(std::string_view bytes, std::vector<int64_t>& delays,
                                                   int64_t& loopCount);
// One frame's data as a still PNG: the source header with the frame's size, PLTE and
// tRNS when given, one IDAT, IEND. Empty for a header shorter than 13 bytes or a size
// below 1.
std::string BuildSyntheticPNG(std::string_view header, std::string_view palette, std::string_view transparency,
                              std::string_view data, int64_t width, int64_t height);
// The delay in ms of delay_num / delay_den seconds (den 0: hundredths); below 10 → 100.
int64_t DelayMs(uint16_t num, uint16_t den);
}  // namespace APNGCodec
