// Any bytes as a room description: the reader either raises the framework's failure or
// gives a room that the writer lays out and the reader gives back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/Exceptions.h"
#include "room/dispatch/RoomDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool little = (data[0] & 1) != 0;
  auto m = fw::MemoryBlock::FromString(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  m.SetLittleEndian(little);
  RoomDescription room;
  try {
    room = RoomDescription::Read(m);
  } catch (const fw::RuntimeException&) {
    return 0;
  }
  std::erase_if(room.strokes, [](const RoomDescription::Stroke& s) { return s.rawData.empty(); });
  // What the read left out of a spot is a note of that read: the spot is written as it came.
  for (auto& s : room.spots) s.cornersLeftOut = 0;
  const std::string written = room.Write(little);
  // Offsets are 16-bit: only a room that fits them comes back whole.
  if (written.size() > 52 + 32767) return 0;
  auto again = fw::MemoryBlock::FromString(written);
  again.SetLittleEndian(little);
  if (!(RoomDescription::Read(again) == room)) std::abort();
  return 0;
}
