#pragma once
// PNG byte streams assembled in memory: chunks with their CRC-32, and a PNG of straight
// RGBA pixels whose zlib stream holds them in stored (uncompressed) deflate blocks.
#include <cstdint>
#include <string>
#include <string_view>

namespace PngBuild {
uint32_t ComputeCRC32(std::string_view bytes);
uint32_t ComputeAdler32(std::string_view bytes);
void WriteUInt32BE(std::string& out, uint32_t v);
// Appends length, type, data and CRC.
void WriteChunk(std::string& out, std::string_view type, std::string_view data);
// width × height pixels of red, green, blue, alpha, rows top first; empty for a size
// below 1 or pixels too short for it.
std::string BuildPNG(std::string_view rgba, int64_t width, int64_t height);
}  // namespace PngBuild
