#pragma once
// A holder of either a framework graphics context (gdi) or a MyGraphics (gdiplus); the
// framework side is live while gdi is set. Assigning one kind leaves the other alone.
#include <cstdint>
#include <memory>

#include "platform/base/Color.h"

namespace fw {
class Graphics;
}
class MyGraphics;
class PicturePlus;

class GraphicsPlus {
public:
  GraphicsPlus() = default;
  explicit GraphicsPlus(std::shared_ptr<fw::Graphics> g) : gdi(std::move(g)) {}
  explicit GraphicsPlus(std::shared_ptr<MyGraphics> g) : gdiplus(std::move(g)) {}
  template <typename T>
  explicit GraphicsPlus(const std::shared_ptr<T>&) {}

  bool Type() const { return gdi != nullptr; }
  const std::shared_ptr<fw::Graphics>& AsGraphics() const { return gdi; }
  const std::shared_ptr<MyGraphics>& AsMyGraphics() const { return gdiplus; }
  GraphicsPlus& operator=(std::shared_ptr<fw::Graphics> g) {
    gdi = std::move(g);
    return *this;
  }
  GraphicsPlus& operator=(std::shared_ptr<MyGraphics> g) {
    gdiplus = std::move(g);
    return *this;
  }

  // Failures on a missing live side are NilObjectException.
  void SetAntialias(bool on);
  void FillRect(int64_t x, int64_t y, int64_t width, int64_t height);
  void SetForeColor(fw::Color c);
  void DrawPicture(bool flag, const PicturePlus* picture, int64_t x, int64_t y, int64_t destWidth, int64_t destHeight,
                   int64_t sourceX, int64_t sourceY, int64_t sourceWidth, int64_t sourceHeight);

  std::shared_ptr<fw::Graphics> gdi;
  std::shared_ptr<MyGraphics> gdiplus;
};
