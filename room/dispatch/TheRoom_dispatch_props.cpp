// Prop pictures, loose props, the room's prop ranks and the server's request for a prop.
#include "core/Globals.h"
#include "platform/base/OutOfMemoryException.h"
#include "room/dispatch/TheRoomDispatch.h"

void TheRoomDispatch::sAst(const fw::MemoryBlock& m) {
  const int64_t size = m.Size();
  try {
    if (const auto id = mHooks.CacheProp(m))
      Globals::DebugLogCat(Globals::WEB,
                           "[PROP] protocol prop OK id=" + std::to_string(*id) + " (" + std::to_string(size) + " bytes)",
                           fw::Color::RGB(0, 136, 0));
  } catch (const std::exception& e) {
    // Only memory running out ends here; every other fault goes on to the dispatcher.
    if (!fw::IsOutOfMemory(e)) throw;
    Globals::DebugLogCat(Globals::WEB,
                         "[PROP] protocol prop DECODE OOM (" + std::to_string(size) +
                             " bytes) -- out of memory, avatar will not show",
                         fw::Color::RGB(204, 0, 0));
  }
}

void TheRoomDispatch::nPrp(const fw::MemoryBlock& m) {
  const int64_t id = m.Int32Value(12);
  const auto crc = static_cast<uint32_t>(m.Int32Value(16));
  const int64_t y = m.Int16Value(20), x = m.Int16Value(22);
  mHooks.LOOSEpropADD(y, x, id, crc, false);
}

void TheRoomDispatch::mPrp(const fw::MemoryBlock& m) {
  const int64_t index = m.Int32Value(12);
  const int64_t y = m.Int16Value(16), x = m.Int16Value(18);
  mHooks.LOOSEpropMOVE(y, x, index + 1);
}

void TheRoomDispatch::dPrp(const fw::MemoryBlock& m) { mHooks.LOOSEpropDELETE(m.Int32Value(12)); }

void TheRoomDispatch::rPrk(const fw::MemoryBlock& m) {
  const int64_t drop = m.Int16Value(16);
  // A message cut off before the freeze rank still leaves its drop rank stored.
  if (m.Size() < 20) mHooks.PropDropRank(drop);
  const int64_t freeze = m.Int16Value(18);
  mHooks.PropRanks(drop, freeze);
}

void TheRoomDispatch::qAst(const fw::MemoryBlock& m) {
  const int64_t id = m.Int32Value(16);
  if (id <= -2147483440) return;
  mHooks.sendBagProp(id, static_cast<uint32_t>(m.Int32Value(20)));
}
