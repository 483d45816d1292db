#pragma once
// A room description as the server sends it, whose spots (by id, from 1) carry the scripts given.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "tests/wire/WireMessages.h"

namespace kc_test {

inline std::string SpotScriptsRoom(bool little, int32_t roomId, const std::vector<std::string>& scripts) {
  RoomDescription d;
  d.id = roomId;
  d.name = "Lobby";
  for (size_t i = 0; i < scripts.size(); ++i) {
    RoomDescription::Spot s;
    s.id = int64_t(i) + 1;
    s.name = "Spot" + std::to_string(i + 1);
    s.type = DoorInfo::kNormal;
    s.Points = {0, 0, 0, 40, 0, 40, 40, 0, 40};
    s.script = scripts[i];
    d.spots.push_back(s);
  }
  auto m = fw::MemoryBlock::FromString(d.Write(little));
  m.SetLittleEndian(little);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

}  // namespace kc_test
