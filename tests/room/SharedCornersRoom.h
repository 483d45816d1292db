#pragma once
// A room description, as the server's message sends it, whose spots all name one list of
// corners, padded to as many bytes as the spots name corners, which the reader's budget of
// bytes read lets through: read as it stands, it would give the room spots times corners.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "room/dispatch/RoomDescription.h"

namespace kc_test {

// Spots 1 to `spots`, spot k at (20 + 2k, 20 + k) with the script scripts[k - 1] where
// given, all naming one list of `corners` corners round a circle of radius 40; the message
// of that type ('room' or 'sRom'), big-endian.
inline std::string SharedCornersRoom(const char (&type)[5], int64_t roomId, int64_t spots, int64_t corners,
                                     const std::vector<std::string>& scripts = {}) {
  RoomDescription d;
  d.id = roomId;
  d.name = "Crowded";
  d.background = "lobby.png";
  for (int64_t k = 1; k <= spots; ++k) {
    RoomDescription::Spot s;
    s.id = k;
    s.x = 20 + 2 * k;
    s.y = 20 + k;
    s.name = "Spot" + std::to_string(k);
    if (size_t(k - 1) < scripts.size()) s.script = scripts[size_t(k - 1)];
    d.spots.push_back(s);
  }
  std::string bytes = d.Write(false);
  const int64_t listAt = int64_t(bytes.size()) - RoomDescription::kVariableStart;
  fw::MemoryBlock list(4 * corners);
  list.SetLittleEndian(false);
  for (int64_t c = 0; c < corners; ++c) {
    const double a = 6.283185307179586 * double(c) / double(corners);
    list.SetInt16Value(4 * c, int16_t(std::lround(40 * std::sin(a))));
    list.SetInt16Value(4 * c + 2, int16_t(std::lround(40 * std::cos(a))));
  }
  const std::string padding(size_t(std::max<int64_t>(0, spots * corners - int64_t(bytes.size()))), '\0');
  fw::MemoryBlock m = fw::MemoryBlock::FromString(bytes + list.ToString() + padding);
  m.SetLittleEndian(false);
  m.SetStringValue(0, std::string(type, 4));
  m.SetInt32Value(4, int32_t(m.Size() - 12));
  const int64_t table = RoomDescription::kVariableStart + m.Int16Value(32);
  for (int64_t k = 0; k < spots; ++k) {
    m.SetInt16Value(table + RoomDescription::kSpotRecord * k + 24, int16_t(corners));
    m.SetInt16Value(table + RoomDescription::kSpotRecord * k + 26, int16_t(listAt));
  }
  return m.ToString();
}

}  // namespace kc_test
