#pragma once
// Bounded reads of server messages in the connection's byte order: a field that lies
// (partly) outside the block reads as 0 and Has tells whether it is there.
#include <cstdint>

#include "platform/base/MemoryBlock.h"

namespace RoomWire {

inline bool Has(const fw::MemoryBlock& m, int64_t offset, int64_t length) {
  return !m.IsNil() && offset >= 0 && length >= 0 && offset <= m.Size() - length;
}

inline uint64_t Unsigned(const fw::MemoryBlock& m, int64_t offset, int width, bool little) {
  if (!Has(m, offset, width)) return 0;
  const uint8_t* p = m.Data() + offset;
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | p[little ? width - 1 - i : i];
  return v;
}

inline uint8_t U8(const fw::MemoryBlock& m, int64_t offset) { return uint8_t(Unsigned(m, offset, 1, false)); }
inline int64_t I16(const fw::MemoryBlock& m, int64_t offset, bool little) {
  return int16_t(uint16_t(Unsigned(m, offset, 2, little)));
}
inline int64_t I32(const fw::MemoryBlock& m, int64_t offset, bool little) {
  return int32_t(uint32_t(Unsigned(m, offset, 4, little)));
}

}  // namespace RoomWire
