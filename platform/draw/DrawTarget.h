#pragma once
// What a Graphics draws into, as far as the Graphics must tell it: a picture needs to
// hear before its native surface changes, so that its own pixel buffer is read back
// from the surface on the next pixel access. A native paint context needs nothing.
// Internal to platform/.
#include <cstdint>

namespace fw {

struct DrawTarget {
  virtual ~DrawTarget() = default;
  // Called before every operation that may change the target's pixels.
  virtual void WillDraw() {}
  // After clearing the device pixels (x0, y0)-(x1, y1), inclusive and maybe beyond
  // the target: they are clear black now, whatever colour they kept before.
  virtual void Cleared(int64_t, int64_t, int64_t, int64_t) {}
};

}  // namespace fw
