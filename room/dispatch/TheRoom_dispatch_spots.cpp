// One spot's state, location, picture offset and lock from the server, applied to the
// room with the change kept in the spot's saved copy, then noted as the server's value.
// Paint, file data and the room list go on to their readers.
#include "room/dispatch/TheRoomDispatch.h"

void TheRoomDispatch::sSta(const fw::MemoryBlock& m) {
  const int64_t roomId = m.Int16Value(12), spotId = m.Int16Value(14), state = m.Int16Value(16);
  mHooks.setdoorstate(roomId, spotId, state, false, true);
  mHooks.EntrySpotStateEcho();
  mHooks.NoteServerState(roomId, spotId, state);
}

void TheRoomDispatch::coLs(const fw::MemoryBlock& m) {
  const int64_t roomId = m.Int16Value(12), spotId = m.Int16Value(14);
  const int64_t y = m.Int16Value(16), x = m.Int16Value(18);
  mHooks.spotmove(roomId, spotId, x, y, true);
  mHooks.NoteServerLoc(roomId, spotId);
}

void TheRoomDispatch::pLoc(const fw::MemoryBlock& m) {
  const int64_t roomId = m.Int16Value(12), spotId = m.Int16Value(14);
  const int64_t y = m.Int16Value(16), x = m.Int16Value(18);
  mHooks.setpicloc(roomId, spotId, -1, y, x, true);
  mHooks.NoteServerPicLoc(roomId, spotId);
}

namespace {

struct LockMessage {
  int64_t state;
  const char* otherRoomSound;
};

void DoorLock(DispatchHooks& hooks, const fw::MemoryBlock& m, const LockMessage& what) {
  const int64_t roomId = m.Int16Value(12);
  if (roomId != hooks.ROOMINFOid()) {
    hooks.PlayInternalSound(what.otherRoomSound);
    return;
  }
  const int64_t spotId = m.Int16Value(14);
  hooks.setdoorstate(roomId, spotId, what.state, false, true);
  hooks.NoteServerState(roomId, spotId, what.state);
}

}  // namespace

void TheRoomDispatch::lock(const fw::MemoryBlock& m) {
  mHooks.runscriptLOCK();
  DoorLock(mHooks, m, { 1, "DoorClose" });
}

void TheRoomDispatch::unlo(const fw::MemoryBlock& m) {
  mHooks.runscriptUNLOCK();
  DoorLock(mHooks, m, { 0, "DoorOpen" });
}

void TheRoomDispatch::draw(const fw::MemoryBlock& m) { mHooks.drawCMD(m); }

void TheRoomDispatch::sFil(const fw::MemoryBlock& m) { mHooks.FileData(m); }

void TheRoomDispatch::fnfe(const fw::MemoryBlock& m) {
  const std::string name = SafeFileName(m.PString(12));
  if (!name.empty()) mHooks.FileNotFound(name);
}

void TheRoomDispatch::rLst(const fw::MemoryBlock& m) { mHooks.RoomList(m); }
