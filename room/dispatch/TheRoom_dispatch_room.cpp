// Room entry, its end, and the reload of a saved room. The description is read whole
// first: a message that breaks off part-way leaves the room as it was.
#include "core/Globals.h"
#include "platform/base/String.h"
#include "room/dispatch/TheRoomDispatch.h"

void TheRoomDispatch::room(const fw::MemoryBlock& m) {
  const RoomDescription next = RoomDescription::Read(m);
  mHooks.RoomDescIn();
  mHooks.BeginEntryHold();
  mHooks.sendBlowInfo();
  Globals::StallMark("room desc: clearroom in");
  mHooks.clearroom(true);
  Globals::StallMark("room desc: memory line in");
  Globals::LogMemory("room");
  Globals::StallMark("room desc: clearroom out");
  mHooks.UpdateRoomHistory(next.id);
  mHooks.roomdata(next, true);
}

void TheRoomDispatch::endr(const fw::MemoryBlock&) { mHooks.EndOfRoom(); }

void TheRoomDispatch::sRom(const fw::MemoryBlock& m) { mHooks.RoomSet(RoomDescription::Read(m)); }

bool TheRoomDispatch::SaveRoomHistory(std::vector<std::string>& history, int64_t& index, const std::string& key) {
  if (history.empty()) history.push_back({});
  while (index >= 0 && index < static_cast<int64_t>(history.size()) - 1) history.pop_back();
  // A host written in other letter case is the same server: the same room again.
  if (fw::String::Equals(history.back(), key)) return false;
  history.push_back(key);
  // The oldest rooms go past the last kRoomHistoryLength; the placeholder at 0 stays.
  if (static_cast<int64_t>(history.size()) - 1 > kRoomHistoryLength)
    history.erase(history.begin() + 1, history.end() - kRoomHistoryLength);
  index = static_cast<int64_t>(history.size()) - 1;
  return true;
}
