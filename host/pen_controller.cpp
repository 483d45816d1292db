// The drawing operations of the script host: each builds one 'draw' message from the
// program-wide pen and hands it to the room's connection. Nothing is drawn here; the room
// paints the stroke when the server sends it back.
#include <vector>

#include "graphics/PicturePlus.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnModule.h"
#include "platform/base/Exceptions.h"
#include "room/TheRoom.h"

namespace M = KeldarZirnModule;

namespace {

void SendLine(TheRoom& room, const std::vector<int64_t>& points) {
  room.sendDraw(M::PENFILL, M::PENFRONT, M::PENCOLOR, M::PENSIZE, points, M::PENALPHA, M::FILLALPHA, M::FILLCOLOR1);
}

}  // namespace

// Without a background there is nothing to keep the pen inside: the script fails, as a
// missing object.
void KeldarController::PENPOS(uint16_t x, uint16_t y) {
  if (!parentroom) return;
  if (!parentroom->CurrentBG) throw fw::NilObjectException("PENPOS: the room has no background picture");
  const int64_t w = parentroom->CurrentBG->Width(), h = parentroom->CurrentBG->Height();
  M::PENPOSX = x > w ? w : x;
  M::PENPOSY = y > h ? h : y;
}

void KeldarController::DRAWLINE(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (!parentroom) return;
  SendLine(*parentroom, {x1, y1, x2, y2});
  M::PENPOSX = x2;
  M::PENPOSY = y2;
}

void KeldarController::LINETO(int64_t dx, int64_t dy) {
  if (!parentroom) return;
  // Offsets a script hands wrap around, as PENTO's do, rather than overflow.
  const int64_t x = M::PenMoved(M::PENPOSX, dx), y = M::PenMoved(M::PENPOSY, dy);
  SendLine(*parentroom, {M::PENPOSX, M::PENPOSY, x, y});
  M::PENPOSX = x;
  M::PENPOSY = y;
}

void KeldarController::DRAWOVAL(int64_t x, int64_t y, int64_t w, int64_t h) {
  if (!parentroom) return;
  parentroom->sendDrawEllipse(M::FILLALPHA > 0, M::PENFRONT, M::PENALPHA, M::FILLALPHA, M::PENCOLOR, M::FILLCOLOR1,
                              M::PENSIZE, {x, y, w < 0 ? 0 : w, h < 0 ? 0 : h});
}

void KeldarController::DRAWSTRING(int64_t x, int64_t y, const std::string& text) {
  if (parentroom) parentroom->sendDrawText(x, y, text);
}

void KeldarController::CLEARPAINT() {
  if (parentroom) parentroom->sendDrawClear(3);
}

void KeldarController::UNDOPAINT() {
  if (parentroom) parentroom->sendDrawClear(4);
}
