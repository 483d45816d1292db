#pragma once
// What a Graphics draws into, as far as the Graphics must tell it: a picture needs to
// hear before its native surface changes, so that its own pixel buffer is read back
// from the surface on the next pixel access. A native paint context needs nothing.
// Internal to platform/.

namespace fw {

struct DrawTarget {
  virtual ~DrawTarget() = default;
  // Called before every operation that may change the target's pixels.
  virtual void WillDraw() {}
};

}  // namespace fw
