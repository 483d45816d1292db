// The selected spot's place in the drawing order, and its outline turned by 10 degrees;
// each saves the whole room. They rely on the selection alone, read afresh.
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"

using namespace Authoring;

namespace {
// The room as it now stands, written to the connection at once as every spot save is; the
// change stays when the save cannot go out.
void saveRoom(TheRoom& room) {
  const std::string save = room.roomdataSEND(false, true);
  if (!save.empty()) WriteSave(room, save);
}

// Moves the selected spot to the index `to` gives (from the selection and the last index)
// when `acts` allows; saves and redraws the spot.
template <class Acts, class To>
void layerMove(TheRoom& room, Acts acts, To to) {
  const int64_t s = Selected(), last = int64_t(room.door.size()) - 1;
  if (!acts(s, last)) return;
  auto spot = room.door[size_t(s)];
  room.door.erase(room.door.begin() + s);
  const int64_t at = to(s, last);
  room.door.insert(room.door.begin() + at, spot);
  Hooks().SetAuthoringSpot(at);
  saveRoom(room);
  if (spot) spot->prepDraw(false);
  room.PAINTnow();
}

void rotate(TheRoom& room, double degrees) {
  const int64_t s = Selected();
  if (s < 0 || s >= int64_t(room.door.size()) || !room.door[size_t(s)]) return;
  room.door[size_t(s)]->Rotate(degrees);
  saveRoom(room);
}
}  // namespace

void TheRoom::AuthorDoorLayerMoveBackwards() {
  layerMove(*this, [](int64_t s, int64_t u) { return s >= 1 && s <= u; }, [](int64_t s, int64_t) { return s - 1; });
}
void TheRoom::AuthorDoorLayerMoveForwards() {
  layerMove(*this, [](int64_t s, int64_t u) { return s >= 0 && s <= u - 1; }, [](int64_t s, int64_t) { return s + 1; });
}
void TheRoom::AuthorDoorLayerMoveBottom() {
  layerMove(*this, [](int64_t s, int64_t u) { return s >= 0 && s <= u; }, [](int64_t, int64_t) { return int64_t(0); });
}
void TheRoom::AuthorDoorLayerMoveTop() {
  layerMove(*this, [](int64_t s, int64_t u) { return s >= 0 && s <= u; }, [](int64_t, int64_t u) { return u; });
}
void TheRoom::AuthorDoorRotateLeft() { rotate(*this, -10.0); }
void TheRoom::AuthorDoorRotateRight() { rotate(*this, 10.0); }
