// Any bytes as prop data in each form it is stored in: the picture data of every prop
// format (8-bit, 16-bit, 20-bit, S20-bit, 32-bit, PNG, WebP, ghosted or not), a whole
// 'sAst' message from the chat server (compressed or not), and the bag record that message
// files, read back as the bag's block. The decoders answer, never read past the data and
// never allocate what the data merely claims.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Exceptions.h"
#include "platform/base/MemoryBlock.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropM.h"

namespace {

constexpr int64_t kFormats[] = {0, PropM::PropFormat20Bit, PropM::PropFormat16Bit, PropM::PropFormat32Bit,
                                PropM::PropFormatS20Bit, PropM::PropFormatPNG, PropM::PropFormatWebP,
                                PropM::PropFormatPNG | PropM::PropFormatWebP};

void Put16(std::string& s, size_t at, uint16_t v) {
  if (at + 2 > s.size()) return;
  s[at] = char(v >> 8);
  s[at + 1] = char(v);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, uint16_t(v >> 16));
  Put16(s, at + 2, uint16_t(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the format and the ghost flag; the rest is the data.
  const int64_t flags = kFormats[data[0] & 7] | ((data[0] & 8) ? PropM::PropFlagGhost : 0);
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  PropM::SetPropBag(nullptr);
  PropM::ResetPropCache();
  PropM::ResetDecodeGuard();
  PropM::DecodeOffLoop = false;  // the decodes run here, where the fuzzer sees them
  try {
    PropM::DecodePropData(int64_t(body.size()), flags, body, false);
  } catch (const fw::RuntimeException&) {
  }

  // The server's message: header, the prop's id, checksum, offsets and flags, then the data
  // with its length where the message says; the connection's byte order from the first byte.
  std::string message(88, '\0');
  message.replace(0, 4, "sAst");
  Put32(message, 16, 0x1234);
  Put32(message, 20, 0xBEEF);
  Put16(message, 86, uint16_t(flags));
  Put32(message, 40, uint32_t(body.size() + 12));
  if (data[0] & 16) message.replace(44, std::min<size_t>(body.size(), 44), body.substr(0, 44));
  message += body;
  fw::MemoryBlock m = fw::MemoryBlock::FromString(message);
  m.SetLittleEndian(false);
  try {
    PropM::CacheProp(true, -1, &m, true);
  } catch (const fw::RuntimeException&) {
  }
  // What the message filed in the bag, read back as the bag's block.
  PropM::ResetPropCache();
  for (int64_t i = 0, n = PropM::Bag().RecordCount(); i < n; ++i) {
    try {
      PropM::RetrieveBagProp(i, true);
    } catch (const fw::RuntimeException&) {
    }
  }
  PropM::ResetPropCache();
  return 0;
}
