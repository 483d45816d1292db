#include "room/authoring/LayoutShared.h"

#include <cmath>

#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Cursor.h"

namespace Globals {

int64_t LayoutSnap(int64_t value, int64_t step) {
  if (step <= 0) return value;
  return int64_t(std::llround(double(value) / double(step))) * step;
}

int64_t LayoutSnapStep() { return LayoutHelperWin ? LayoutGridStep : 0; }

std::shared_ptr<fw::MouseCursor> LayoutCursor() {
  if (mLayoutCursor) return mLayoutCursor;
  auto pic = fw::Picture::New(31, 31, 32);
  uint32_t* px = pic->PixelsForOverwrite();
  for (int i = 0; i < 31 * 31; ++i) px[i] = 0;
  struct Box {
    uint32_t argb;
    int l, t, w, h;
  } const boxes[] = {
      {0xFFFFFFFF, 0, 14, 13, 3},  {0xFFFFFFFF, 18, 14, 13, 3}, {0xFFFFFFFF, 14, 0, 3, 13},
      {0xFFFFFFFF, 14, 18, 3, 13}, {0xFF000000, 1, 15, 11, 1},  {0xFF000000, 19, 15, 11, 1},
      {0xFF000000, 15, 1, 1, 11},  {0xFF000000, 15, 19, 1, 11},
  };
  for (const auto& b : boxes)
    for (int y = b.t; y < b.t + b.h; ++y)
      for (int x = b.l; x < b.l + b.w; ++x) px[y * 31 + x] = b.argb;
  mLayoutCursor = fw::MouseCursor::FromPicture(pic, 15, 15);
  return mLayoutCursor;
}

}  // namespace Globals
