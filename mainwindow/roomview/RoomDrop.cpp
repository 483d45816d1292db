#include "mainwindow/roomview/RoomDrop.h"

#include "room/model/RoomZoom.h"

namespace RoomDrop {

Point CornerPlacement(int64_t x0, int64_t y0, double zoom) {
  return {RoomZoom::CanvasToRoom(double(x0), zoom), RoomZoom::CanvasToRoom(double(y0), zoom)};
}

Point BagPlacement(const BagDrop& d) {
  if (d.recordedW > 0 && d.recordedH > 0) return CornerPlacement(d.x0, d.y0, d.zoom);
  const int64_t cell = d.bigProps ? 88 : 44;
  int64_t w = d.recordedW > 0 ? d.recordedW : cell;
  int64_t h = d.recordedH > 0 ? d.recordedH : cell;
  if (w == cell && h == cell) {
    if (d.pictureW > 0) w = d.pictureW;
    if (d.pictureH > 0) h = d.pictureH;
  }
  return CornerPlacement(d.x0 + (cell - w) / 2, d.y0 + (cell - h) / 2, d.zoom);
}

}  // namespace RoomDrop
