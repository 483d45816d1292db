#pragma once
// The colour-key treatment of a still spot picture: the palette colour a room names by
// index, or the bottom-left pixel, becomes transparent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace fw {
class Picture;
}

namespace SpotTransparency {
// The 0xFFRRGGBB colour of a palette entry of a PNG (its PLTE chunk) or GIF (its global
// colour table); none for other files or an index past the palette.
std::optional<uint32_t> PaletteColor(std::string_view fileBytes, int64_t index);
// A copy in which every pixel within tolerance of colour on each channel is clear.
std::shared_ptr<fw::Picture> Keyed(fw::Picture& picture, uint32_t argb, int64_t tolerance);
// True when some pixel is not fully opaque.
bool HasTransparency(fw::Picture& picture);
}  // namespace SpotTransparency
