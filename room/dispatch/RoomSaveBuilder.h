#pragma once
// The room save an operator's client sends after changing a room: the room's description
// as an 'sRom' message, held to the server's limits. More than 128 paint strokes go
// without the paint; a save over the size limit is tried again without the paint and
// refused when it still does not fit.
#include <cstdint>
#include <functional>
#include <string>

#include "room/dispatch/RoomDescription.h"

class RoomSaveBuilder {
public:
  static constexpr int64_t kMaxStrokes = 128;
  static constexpr int64_t kMaxBytes = 15984;
  static constexpr int64_t kMaxBigBytes = 24000;  // when the server announced big room data

  struct Room {
    int64_t id = 0;
    bool littleEndian = false;
    bool bigRoomData = false;
    // Takes the client-only content out of the room (not when only measuring).
    std::function<void()> roomdataDeleteTemp;
    // The room as it stands now.
    std::function<RoomDescription()> describe;
    // One line in the room's chat log.
    std::function<void(const std::string&)> logmsg;
  };

  // The whole message, or "" when the save is refused.
  static std::string roomdataSEND(const Room& room, bool measureOnly, bool withPaint);
  // The size a save would have with all the current paint.
  static int64_t PaintBytesUsed(const Room& room);

  // 1234567 as "1,234,567".
  static std::string Grouped(int64_t value);
};
