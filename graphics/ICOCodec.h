#pragma once
// Windows icon files: recognised by their content, one entry (PNG or uncompressed bitmap
// with its transparency mask) chosen for a requested size and decoded.
#include <cstdint>
#include <memory>
#include <string_view>

namespace fw {
class FolderItem;
class Picture;
}  // namespace fw

namespace ICOCodec {
inline constexpr int64_t kMaxFileBytes = 4194304;
bool IsICOFile(const fw::FolderItem& file);
// The entry best suited to size pixels; nil when the file or that entry does not decode.
std::shared_ptr<fw::Picture> Decode(const fw::FolderItem& file, int64_t size);
std::shared_ptr<fw::Picture> DecodeEntry(std::string_view bytes, int64_t offset, int64_t size);
}  // namespace ICOCodec
