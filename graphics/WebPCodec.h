#pragma once
// WebP pictures as MyPictures: still decoding, and animations decoded to full-canvas
// frames with their delays and loop count.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MyPicture;
namespace fw {
class FolderItem;
}

namespace WebPCodec {

// The raw pixels of the kept frames of one animation stay within this.
inline constexpr int64_t kFrameBudgetBytes = 50331648;  // 48 MiB
// How many frames of a canvas of w × h are kept: the budget's worth, at most 180 and at
// least 2 (or the same for another budget).
int64_t FrameLimit(int64_t width, int64_t height, int64_t budgetBytes = kFrameBudgetBytes);

// True for a WebP whose header says it is an animation.
bool IsAnimated(std::string_view bytes);
// The still picture (an animation's first canvas); nil when the bytes do not decode.
std::shared_ptr<MyPicture> Decode(std::string_view bytes);
// The same picture without a line for each decode (only the first RGBA fallback of the
// run and a picture that cannot be made are logged): for the frames of a player.
std::shared_ptr<MyPicture> DecodeAsMyPicture(std::string_view bytes);
// The frames with one delay each in milliseconds (a delay below 10 counts as 100); the
// delays and loop count are set once the animation's header has been read. No frames
// for bytes that are no WebP animation.
std::vector<std::shared_ptr<MyPicture>> DecodeAnimated(std::string_view bytes, std::vector<int64_t>& delays,
                                                       int64_t& loopCount, int64_t budgetBytes = kFrameBudgetBytes);
// The first canvas of an animation alone; nil when the bytes do not open as one.
std::shared_ptr<MyPicture> DecodeAnimatedFrame0(std::string_view bytes);
// The most complete canvas of an animation (the most pixels of every fourth with an alpha
// above 16; the earliest of equals), looking at its first 301 frames and holding two canvases
// at a time; nil when the bytes do not open as an animation or its canvas has more pixels
// than kPreviewMaxPixels.
inline constexpr int64_t kPreviewMaxPixels = 2048 * 2048;
std::shared_ptr<MyPicture> DecodeAnimatedPreviewFrame(std::string_view bytes);


// A file read whole for decoding is refused above this, before it is read.
inline constexpr int64_t kMaxFileBytes = 64LL * 1024 * 1024;
// The file's bytes; empty when it is missing, unreadable or above kMaxFileBytes.
std::string ReadFileCapped(const fw::FolderItem& file);
bool IsAnimatedFile(const fw::FolderItem& file);
// An animation's canvas size from its container's header, no frame decoded; false
// (width and height untouched) when the file is missing or does not open as an animation.
bool GetAnimatedSize(const fw::FolderItem& file, int64_t& width, int64_t& height);
bool GetAnimatedSize(std::string_view bytes, int64_t& width, int64_t& height);
// Frame 0 of an animated WebP file alone, with its delay in ms (below 10 counts as 100)
// and the animation's canvas; nil when it does not decode.
std::shared_ptr<MyPicture> DecodeAnimatedFirstFrame(const fw::FolderItem& file, int64_t& delayMs, int64_t& canvasW,
                                                    int64_t& canvasH);
std::vector<std::shared_ptr<MyPicture>> DecodeAnimatedFile(const fw::FolderItem& file, std::vector<int64_t>& delays,
                                                           int64_t& loopCount);

}  // namespace WebPCodec

namespace WebPCodec {
// A still WebP of the picture: lossy at quality 0..100, or lossless. Empty when the
// encoder refuses the picture.
std::string Encode(MyPicture& picture, float quality, bool lossless);
// An animated WebP of equally sized frames with their delays (a missing one is 100 ms);
// empty when the encoder fails.
std::string EncodeAnimated(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                           float quality, int64_t loopCount);
}  // namespace WebPCodec
