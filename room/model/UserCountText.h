#pragma once
// The room's user count as the chat bar and the title show it: "3/42", the room's users and
// the server's, or "3" while the server has not told its total.
#include <string>

class TheRoomModel;

std::string UserCountText(const TheRoomModel& room);
