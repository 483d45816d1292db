// Ids and checksums from a picture's bytes: the MD5 digest, whatever the bytes hold.
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "props/decorations/DecorationManager.h"

namespace DecorationManager {

std::string ComputeCRCFromPNG(std::string_view bytes) {
  if (bytes.empty()) return {};
  return fw::Codec::EncodeHex(fw::Digest::MD5(bytes), true);
}

int64_t ComputeIDFromPNG(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const std::string digest = fw::Digest::MD5(bytes);
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | uint8_t(digest[size_t(i)]);
  const int64_t id = int64_t(v & 0x7FFFFFFFu);
  return id == 0 ? 1 : id;
}

}  // namespace DecorationManager
