#pragma once
// What the authoring window's room page shows of the current room, filled by the room
// model and laid out by the window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RoomInfoPage {
  std::string roomid, roomname, roompict, roomartist;
  bool entrypassVisible { false };
  // "Private", "No Painting Allowed", "No Guests Allowed", "No User Scripts",
  // "Hidden from List", "Wizards Only", "Drop Zone", "No Loose Props"
  std::array<bool, 8> checks {};
  std::vector<std::string> dropRankRows, freezeRankRows;
  int64_t dropRankRow { 0 }, freezeRankRow { 3 };
  bool frozen { false };
  bool dropRankEnabled { false }, freezeRankEnabled { false };
  bool rankRowVisible { false };
  bool lock { false };
};
