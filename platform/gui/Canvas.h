#pragma once
// A control the program paints itself. Paint gets a Graphics for the whole canvas and the
// rectangles that need painting. A mouse-down answered true claims the press: the drag
// and the release then come to this canvas; answered false, they do not.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

namespace fw {

class Graphics;
class Picture;

class Canvas : public Control {
public:
  struct Area {
    int64_t Left = 0, Top = 0, Width = 0, Height = 0;
  };

  Canvas();
  ~Canvas() override;
  const char* KindName() const override { return "Canvas"; }

  // A transparent canvas shows what lies beneath wherever it does not paint.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  // Drawn below what Paint draws, at the canvas's top-left corner.
  const std::shared_ptr<Picture>& Backdrop() const { return backdrop_; }
  void SetBackdrop(std::shared_ptr<Picture> pic);
  bool AcceptFocus() const { return acceptFocus_; }
  void SetAcceptFocus(bool v);

  void Invalidate(bool eraseBackground = true);
  void Invalidate(int64_t x, int64_t y, int64_t width, int64_t height, bool eraseBackground = true);
  void Refresh(bool eraseBackground = true) override { Invalidate(eraseBackground); }
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual void Event_Paint(Graphics& g, const std::vector<Area>& areas) { if (OnPaint) OnPaint(*this, g, areas); }
  virtual bool Event_MouseDown(int64_t x, int64_t y) { return OnMouseDown ? OnMouseDown(*this, x, y) : false; }
  virtual void Event_MouseDrag(int64_t x, int64_t y) { if (OnMouseDrag) OnMouseDrag(*this, x, y); }
  virtual void Event_MouseUp(int64_t x, int64_t y) { if (OnMouseUp) OnMouseUp(*this, x, y); }
  virtual void Event_MouseMove(int64_t x, int64_t y) { if (OnMouseMove) OnMouseMove(*this, x, y); }
  virtual void Event_MouseEnter() { if (OnMouseEnter) OnMouseEnter(*this); }
  virtual void Event_MouseExit() { if (OnMouseExit) OnMouseExit(*this); }
  // dx, dy in wheel steps (positive: right, down); true when handled.
  virtual bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return OnMouseWheel ? OnMouseWheel(*this, x, y, dx, dy) : false;
  }
  virtual void Event_DoubleClick(int64_t x, int64_t y) { if (OnDoubleClick) OnDoubleClick(*this, x, y); }
  virtual bool Event_KeyDown(const std::string& key) { return OnKeyDown ? OnKeyDown(*this, key) : false; }
  virtual void Event_KeyUp(const std::string& key) { if (OnKeyUp) OnKeyUp(*this, key); }

  std::function<void(Canvas&, Graphics&, const std::vector<Area>&)> OnPaint;
  std::function<bool(Canvas&, int64_t, int64_t)> OnMouseDown;
  std::function<void(Canvas&, int64_t, int64_t)> OnMouseDrag, OnMouseUp, OnMouseMove, OnDoubleClick;
  std::function<void(Canvas&)> OnMouseEnter, OnMouseExit;
  std::function<bool(Canvas&, int64_t, int64_t, int64_t, int64_t)> OnMouseWheel;
  std::function<bool(Canvas&, const std::string&)> OnKeyDown;
  std::function<void(Canvas&, const std::string&)> OnKeyUp;  // only for a key pressed here

  // Internal: the native handlers reach the events through these.
  struct Glue;

private:
  bool transparent_ { false }, acceptFocus_ { false }, pressed_ { false };
  std::shared_ptr<Picture> backdrop_;
  // The keys whose press this canvas was given: a release comes as KeyUp only for them, so
  // the release of a key that opened or chose a menu, or was pressed in another window,
  // stays out of the canvas.
  std::vector<uint16_t> keysDown_;
};

}  // namespace fw
