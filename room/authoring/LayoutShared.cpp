/*
 * Holds the grid snapping, the cross-hair cursor and the pin list of the layout helper. The pins
 * are two parallel lists of x and y, tied to one room object through a weak pointer and to the
 * room id it had. Edits mark the pins' boxes dirty while their positions are still listed, and ask
 * the room to paint once the lists have changed.
 */
#include "room/authoring/LayoutShared.h"

#include <cmath>

#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Cursor.h"
#include "room/TheRoom.h"

namespace Globals {

int64_t LayoutSnap(int64_t value, int64_t step) {
  if (step <= 0) return value;
  // With a step of 20, 30 is 1.5 steps and goes to 40, and -30 to -40.
  return int64_t(std::llround(double(value) / double(step))) * step;
}

// The 0 makes LayoutSnap hand values back unchanged.
int64_t LayoutSnapStep() { return LayoutHelperWin ? LayoutGridStep : 0; }

std::shared_ptr<fw::MouseCursor> LayoutCursor() {
  if (mLayoutCursor) return mLayoutCursor;
  auto pic = fw::Picture::New(31, 31, 32);
  uint32_t* px = pic->PixelsForOverwrite();
  // The boxes cover only the arms, so the rest must be made transparent first.
  for (int i = 0; i < 31 * 31; ++i) px[i] = 0;
  struct Box {
    uint32_t argb;
    int l, t, w, h;
  } const boxes[] = {
      {0xFFFFFFFF, 0, 14, 13, 3},  {0xFFFFFFFF, 18, 14, 13, 3}, {0xFFFFFFFF, 14, 0, 3, 13},
      {0xFFFFFFFF, 14, 18, 3, 13}, {0xFF000000, 1, 15, 11, 1},  {0xFF000000, 19, 15, 11, 1},
      {0xFF000000, 15, 1, 1, 11},  {0xFF000000, 15, 19, 1, 11},
  };
  // Order matters: the black lines come after the white arms and lie one pixel inside them,
  // leaving a white edge that shows on dark backgrounds.
  for (const auto& b : boxes)
    for (int y = b.t; y < b.t + b.h; ++y)
      for (int x = b.l; x < b.l + b.w; ++x) px[y * 31 + x] = b.argb;
  mLayoutCursor = fw::MouseCursor::FromPicture(pic, 15, 15);
  return mLayoutCursor;
}

// The id is compared too, since one room object can move on to another room, where the old pins
// don't belong.
bool LayoutPinsIn(const TheRoom& room) {
  return !LayoutPinsX.empty() && LayoutPinsRoom.lock().get() == &room && room.ROOMINFOid == LayoutPinsRoomId;
}

namespace {
void dirtyAll(TheRoom& room) {
  for (size_t k = 0; k < LayoutPinsX.size() && k < LayoutPinsY.size(); ++k) room.LayoutPinDirty(LayoutPinsX[k], LayoutPinsY[k]);
}
}  // namespace

void LayoutAddPin(TheRoom& room, int64_t x, int64_t y) {
  auto held = std::static_pointer_cast<TheRoom>(room.weak_from_this().lock());
  const auto pinned = LayoutPinsRoom.lock();
  if (pinned.get() != &room || LayoutPinsRoomId != room.ROOMINFOid) {
    // The old pins are marked before the lists are emptied, and only if their room still shows
    // them.
    if (pinned && LayoutPinsIn(*pinned)) dirtyAll(*pinned);
    LayoutPinsX.clear();
    LayoutPinsY.clear();
  }
  LayoutPinsRoom = held;
  LayoutPinsRoomId = room.ROOMINFOid;
  LayoutPinsX.push_back(x);
  LayoutPinsY.push_back(y);
  room.LayoutPinDirty(x, y);
  room.PAINTnow();
}

void LayoutRemovePin(int64_t index) {
  if (index < 0 || index >= int64_t(LayoutPinsX.size()) || index >= int64_t(LayoutPinsY.size())) return;
  auto room = LayoutPinsRoom.lock();
  // All pins are marked, not just the removed one, because the later ones change number.
  if (room) dirtyAll(*room);
  LayoutPinsX.erase(LayoutPinsX.begin() + index);
  LayoutPinsY.erase(LayoutPinsY.begin() + index);
  if (room) room->PAINTnow();
}

void LayoutClearPins() {
  auto room = LayoutPinsRoom.lock();
  // Worked out before clearing, as LayoutPinsIn is false for an empty list.
  const bool here = room && LayoutPinsIn(*room);
  if (here) dirtyAll(*room);
  LayoutPinsX.clear();
  LayoutPinsY.clear();
  LayoutPinsRoom.reset();
  if (here) room->PAINTnow();
}

}  // namespace Globals
