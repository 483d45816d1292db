// The number pad's face keys (faces 0 to 12) and colour keys (minus and plus step the
// face colour through 16), read from the keys held now.
#include "room/TheRoom.h"
#include "room/input/RoomInputSupport.h"

bool TheRoom::keydownface(bool checkOnly) {
  const int64_t face = Globals::KeyDownFaceChange();
  if (face >= 0 && currentUser && face != currentUser->face) {
    if (!checkOnly) {
      sendFace(face);
      currentUser->changeFace(face);
    }
    return true;
  }
  const int64_t step = Globals::KeyDownFaceColorChange();
  if (step == 0 || !currentUser) return false;
  if (!checkOnly) {
    int64_t colour = int64_t(currentUser->facecolor) + step;
    if (colour > 15) colour = 0;
    if (colour < 0) colour = 15;
    if (colour != currentUser->facecolor) {
      sendFaceColor(colour);
      currentUser->changeColor(colour);
    }
  }
  return true;
}
