/*
 * Gathers one prop's fields from two reads of the same index, the flags from the record and the
 * offsets and image from its block, giving up if either is too short.
 */
#include "props/BagPropFields.h"

#include "props/PropBag.h"
#include "props/PropBagStore.h"

namespace PropM {

namespace {
// The int16_t cast restores the sign: bytes FF EA give -22, not 65514.
int64_t be16(const std::string& s, size_t at) {
  return int16_t(uint16_t(uint8_t(s[at]) << 8 | uint8_t(s[at + 1])));
}
}  // namespace

std::optional<BagPropFields> ReadBagPropFields(int64_t index) {
  if (index < 0 || index >= int64_t(PBid.size()) || index >= int64_t(PBlen.size())) return std::nullopt;
  const auto record = ReadBagRecord(index);
  if (!record || record->size() < 44) return std::nullopt;
  const auto block = ReadBagBlock(index);
  if (!block || block->size() < 8) return std::nullopt;
  BagPropFields f;
  f.flags = be16(*record, 42);
  f.large = (f.flags & 0x400) || (f.flags & 0x800);
  f.offX = be16(*block, 0);
  f.offY = be16(*block, 2);
  f.data = block->substr(8);
  f.name = Bag().RecordName(index);
  return f;
}

}  // namespace PropM
