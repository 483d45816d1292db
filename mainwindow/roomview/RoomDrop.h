#pragma once
// Where a prop dropped on the room lands, in room pixels, from the drag rectangle's
// top-left corner in canvas pixels. Pure, so every case is tested without a window.
#include <cstdint>

namespace RoomDrop {

struct Point {
  int64_t x { 0 }, y { 0 };
};

struct BagDrop {
  int64_t x0 { 0 }, y0 { 0 };  // the drag rectangle's corner, canvas pixels
  double zoom { 1.0 };
  int64_t recordedW { 0 }, recordedH { 0 };  // the bag drag's picture size, 0 or less: a cell square
  bool bigProps { false };                   // cells of 88 instead of 44
  int64_t pictureW { 0 }, pictureH { 0 };    // the cached prop's picture, 0 when not cached
};

// A bag prop: centred in the cell square the drag showed, or placed at the corner when
// the drag showed the prop's own picture.
Point BagPlacement(const BagDrop& d);
// A worn prop, a copied loose prop or a moved loose prop: the corner itself.
Point CornerPlacement(int64_t x0, int64_t y0, double zoom);

}  // namespace RoomDrop
