#pragma once
// The pixel size a picture file claims, read from its first bytes alone, so a room can
// refuse a picture before a decoder allocates anything for it. PNG, JPEG, GIF, BMP and
// WebP are known; for anything else, or a head too short to tell, there is no answer.
#include <cstdint>
#include <optional>
#include <string_view>

namespace PictureProbe {

struct Size {
  int64_t width { 0 };
  int64_t height { 0 };
  int64_t Pixels() const { return width * height; }
};

// How much of a file the probe may need: a JPEG's size follows its metadata segments.
constexpr int64_t kHeadBytes = 256 * 1024;

std::optional<Size> Dimensions(std::string_view head);

// Room media's budgets: one picture at most 4096 x 4096 pixels, and the background with
// the spot pictures of one room at most three times that.
constexpr int64_t kPicturePixels = 4096LL * 4096LL;
constexpr int64_t kRoomPixels = 3 * kPicturePixels;

}  // namespace PictureProbe
