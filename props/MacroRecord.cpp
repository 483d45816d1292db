/*
 * Writes one fixed-size avatar macro record in place and files those of its props that the bag
 * holds.
 */
#include "props/MacroRecord.h"

#include "platform/files/BinaryStream.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"

namespace PropM {

void SaveToMacro(fw::BinaryStream& stream, int64_t slot, const std::vector<int64_t>& props, int8_t face,
                 int8_t colour, int64_t decoration) {
  if (slot < 0 || slot >= kMacroSlots) return;
  const int64_t at = slot * kMacroRecordBytes;
  stream.SetPosition(at);
  int64_t written = 0;
  for (int64_t id : props) {
    // A record holds nine: more would run into the next slot.
    if (written == kMacroProps) break;
    stream.WriteInt32(int32_t(id));
    ++written;
    if (const int64_t i = FindBagProp(id, 0); i >= 0 && i < int64_t(PBid.size()))
      PropBagSaveFav(PBid[size_t(i)], PBcrc[size_t(i)], true);
  }
  for (; written < kMacroProps; ++written) stream.WriteInt32(0);
  if (face >= 0) {
    stream.WriteUInt8(uint8_t(face));
    stream.WriteUInt8(uint8_t(colour));
  }
  // Nine ids take 36 bytes, face and colour two more; the jump lands on 38 even when those two
  // were skipped. Slot 2 starts at 84, so its decoration goes to 122.
  stream.SetPosition(at + 38);
  stream.WriteInt32(int32_t(decoration));
  stream.Flush();
}

}  // namespace PropM
