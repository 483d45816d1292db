#pragma once
// What the room's pointer handling keeps on the window: the own avatar being dragged and
// the paint stroke being drawn.
#include <cstdint>
#include <vector>

struct MainStateRoomInput {
  bool blegging { false };
  double dragdrawtime { 0 };
  std::vector<int64_t> paintpoints;  // x, y pairs in room pixels
};
