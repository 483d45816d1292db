#pragma once
// A holder of either a framework picture (gdi) or a MyPicture (gdiplus), switchable
// without copying pixels. The framework side is live while gdi is set.
#include <cstdint>
#include <memory>

namespace fw {
class Picture;
}
class MyPicture;
class GraphicsPlus;

class PicturePlus {
public:
  PicturePlus() = default;
  explicit PicturePlus(std::shared_ptr<fw::Picture> p) : gdi(std::move(p)) {}
  explicit PicturePlus(std::shared_ptr<MyPicture> p) : gdiplus(std::move(p)) {}
  // Any other kind of object leaves the holder empty.
  template <typename T>
  explicit PicturePlus(const std::shared_ptr<T>&) {}

  bool Type() const { return gdi != nullptr; }
  // The live side's size; an empty holder raises NilObjectException.
  int64_t Width() const;
  int64_t Height() const;
  // A new holder of the live side's surface.
  std::shared_ptr<GraphicsPlus> Graphics() const;

  const std::shared_ptr<MyPicture>& AsMyPicture() const { return gdiplus; }
  const std::shared_ptr<fw::Picture>& AsPicture() const { return gdi; }
  PicturePlus& operator=(std::shared_ptr<MyPicture> p) {
    gdiplus = std::move(p);
    gdi.reset();
    return *this;
  }
  PicturePlus& operator=(std::shared_ptr<fw::Picture> p) {
    gdi = std::move(p);
    gdiplus.reset();
    return *this;
  }
  // true: the MyPicture side live (made around gdi when missing); false: the MyPicture's
  // own native picture goes live in front of it.
  void Toggle(bool toMyPicture);

  std::shared_ptr<fw::Picture> gdi;
  std::shared_ptr<MyPicture> gdiplus;
};
