#pragma once
// What the authoring window's spot page shows of one spot of the current room, filled by
// the room's spot authoring and laid out by the window.
#include <array>
#include <cstdint>
#include <string>

struct SpotInfoPage {
  int64_t doorindex { -1 };  // the spot's index in the room's spot list
  std::string doorid, doordest, doorname, state, points;
  int64_t doorType { 0 };  // the type row, within the six rows
  // "Don't move here", "Show name", "Draw frame", "Shadow", "Forbidden", "Mandatory",
  // "Landing pad" (flags 2, 8, 16, 32, 128, 256, 512)
  std::array<bool, 7> options {};
  // The picture layer row: 2 props (flag 4), 1 name tags (64), 3 all (1), tested in that
  // order; -1 when none is set (the popup keeps its row).
  int64_t imageLayerRow { -1 };
  bool deadBolt { false };  // the destination list holds the room's spots, not its rooms
  int64_t page { 0 };       // 0 the spot page, 2 its pictures, 3 its script
  int64_t width { 300 }, height { 413 };  // 0: left as they are (the pictures page)
};
