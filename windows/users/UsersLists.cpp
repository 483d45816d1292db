/*
 * Turns list messages into row data and builds such messages. DeclaredCount guards the header read
 * that ForEach starts from, and the two key functions reduce flag words to small numbers for
 * sorting. Build writes the same layout that ForEach reads.
 */
#include "windows/users/UsersLists.h"

#include <vector>

#include "room/dispatch/RoomText.h"

namespace UsersLists {

int64_t DeclaredCount(const fw::MemoryBlock& message) {
  if (message.IsNil() || message.Size() < 12) return 0;
  return message.Int32Value(8);
}

std::string DecodeName(std::string_view bytes, const std::string& encoding) {
  return RoomText::FromServer(std::string(bytes), encoding);
}

int64_t RankKey(int64_t flags) {
  if (flags & 0x0002) return 5;
  if (flags & 0x0001) return 4;
  if (flags & 0x0100) return 3;
  if (flags & 0x0080) return 2;
  if (flags & 0x1000) return 1;
  return 0;
}

int64_t RoomKey(int64_t flags) {
  if (flags & 0x0008) return 3;
  if (flags & 0x0002) return 2;
  if (flags & 0x0020) return 1;
  return 0;
}

fw::MemoryBlock Build(const std::string& type, const std::vector<Entry>& entries, bool littleEndian, int64_t count) {
  int64_t size = 12;
  // The length has to fit one byte, so a 260-byte name counts as 4. Both loops apply the same
  // mask, so the offsets written below stay inside the size summed here. A 5-byte name takes 16
  // bytes: 9 before it, 5 of text, 2 of padding.
  for (const auto& e : entries) size += Stride(int64_t(e.name.size() & 0xFF));
  fw::MemoryBlock m(size);
  m.SetLittleEndian(littleEndian);
  uint32_t code = 0;  // the four characters as the socket packs a type
  for (size_t i = 0; i < 4; ++i) code = code << 8 | uint8_t(i < type.size() ? type[i] : ' ');
  m.SetUInt32Value(0, code);
  m.SetInt32Value(4, int32_t(size - 12));
  m.SetInt32Value(8, int32_t(count == kEntriesCount ? int64_t(entries.size()) : count));
  int64_t off = 12;
  for (const auto& e : entries) {
    const int64_t len = int64_t(e.name.size() & 0xFF);
    m.SetInt32Value(off, int32_t(e.id));
    m.SetInt16Value(off + 4, int16_t(e.flags));
    m.SetInt16Value(off + 6, int16_t(e.number));
    m.SetUInt8Value(off + 8, uint8_t(len));
    for (int64_t i = 0; i < len; ++i) m.SetUInt8Value(off + 9 + i, uint8_t(e.name[size_t(i)]));
    off += Stride(len);
  }
  return m;
}

}  // namespace UsersLists
