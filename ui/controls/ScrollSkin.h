#pragma once
// A themed skin laid over a native control: over a scroll bar it copies the bar's bounds,
// visibility and range, paints track, thumb and arrows in theme colours and writes what
// the pointer does back into the bar's Value; as one side of a frame it is a one-pixel
// strip in the theme's border colour just outside the control's edge.
//
// The skin belongs to the window (or page) it is embedded in; it holds its target. It is
// painted and handles the pointer through a surface canvas that fills it.
//
// Edges: a skin that fails (Fail) is hidden and loses its target for good, so the native
// control shows and works again; later steps, wheels and drags write nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/ContainerControl.h"
#include "ui/ThemeSkin.h"
#include "ui/controls/ControlClock.h"

namespace fw {
class Graphics;
class RuntimeException;
}  // namespace fw

class ScrollSkin : public fw::ContainerControl, public ThemeSkin {
public:
  enum Kind : int64_t { kNone = 0, kBar = 1, kList = 2, kText = 3, kLine = 4, kFrame = 5 };

  ScrollSkin();
  ~ScrollSkin() override;

  // ---- attachment and synchronisation ----
  void SetShowArrows(bool show) override { ShowArrows = show; }
  void Attach(fw::Control& control, bool vertical, int64_t kind) override;
  void AttachFrame(fw::Control& control, int64_t side) override;
  void AttachLine(fw::Control& control);
  void Sync(bool force) override;
  void SyncFrame();
  void Fail(const std::exception& error, const std::string& method) override;
  // Fail with the call stack that the failure carried (entries innermost first).
  void FailWithStack(const std::exception& error, const std::string& method, const std::vector<std::string>& stack);
  void ApplyTheme();
  void HideHeadSeams();
  // Members that have no work here.
  void SyncHeadLine(bool, bool) {}
  void MeasureEdges(int64_t) {}
  bool PlaceOverChild() { return false; }
  bool OnTop() { return true; }
  int64_t ChildScrollBar(int64_t, bool) { return 0; }
  std::string ChildrenText(int64_t) { return {}; }
  // "10,20-110,70" of four 32-bit integers; "3 0A0B0C" or "3-7 ?" for a run of colour.
  static std::string RectText(const int32_t rect[4]);
  static std::string RunText(int64_t first, int64_t last, uint32_t colour);

  // ---- painting and input ----
  double ArrowLen() const;
  int64_t ArrowAt(double t) const;
  bool Thumb(double& start, double& length) const;
  void PaintArrows(fw::Graphics& g, double w, double h);
  void PaintHeadLine(fw::Graphics& g);
  void StepBy(int64_t n);
  void WheelBy(int64_t delta);
  void DragTo(double t);
  void ScrollTo(double v);
  void RepeatTick(ControlTimer& timer);
  void PaintNow() {}

  virtual void Event_Paint(fw::Graphics& g);
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseDrag(int64_t x, int64_t y) override;
  virtual void Event_MouseMove(int64_t x, int64_t y);
  virtual void Event_MouseEnter();
  virtual void Event_MouseExit();
  void Event_MouseUp(int64_t x, int64_t y) override;
  bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) override;

  bool ShowArrows { false };
  double mLineScale { 0 };

  // State, read by tests and by the theme's own callers.
  std::shared_ptr<fw::Control> mTarget;
  bool mVertical { false };
  int64_t mKind { kNone };
  double mMin { 0 }, mMax { 0 }, mPage { 0 }, mPos { 0 }, mLength { 0 };
  bool mHover { false }, mDrag { false };
  double mDragOffset { 0 };
  std::shared_ptr<ScrollSkin> mHeadLine;
  std::vector<std::shared_ptr<ScrollSkin>> mHeadSeams;
  int64_t mSide { 0 };
  bool mFailed { false };
  int64_t mArrowHeld { 0 }, mArrowOver { 0 };
  std::unique_ptr<ControlTimer> mRepeat;
  bool mListModeKnown { false }, mEdgesSaid { false }, mChildrenSaid { false };
  int64_t mChild { 0 };
  int64_t mMarginPx { -1 };
  std::vector<std::string> mSeamRects;
  std::string mLineRect, mFramePts;

  // Counts of repaint requests and of bound or visibility writes, so that a quiet Sync shows.
  int64_t RepaintRequests() const { return repaints_; }
  int64_t Writes() const { return writes_; }
  fw::Canvas& Surface();

private:
  class SurfaceCanvas;
  void embed(fw::Control& control, int64_t width, int64_t height);
  void place(int64_t left, int64_t top, int64_t width, int64_t height);
  void show(bool visible);
  void requestRepaint();
  double axis(int64_t x, int64_t y) const { return mVertical ? double(y) : double(x); }
  double thickness() const { return double(mVertical ? Width() : Height()); }

  std::shared_ptr<SurfaceCanvas> surface_;
  int64_t repaints_ { 0 }, writes_ { 0 };
};
