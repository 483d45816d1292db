// The animation editor's preview mouse: selecting and dragging layers, moving the base.
#include <algorithm>
#include <cmath>

#include "windows/animedit/AnimFramesState.h"

// Turns presses, drags and releases on the 220-pixel preview into moves of the base picture or of
// one layer. The press decides which: it sets isDraggingBase or isDragging with the point it
// started from, the drag acts on those flags, and the release clears them. A true answer means the
// press was taken.
bool AnimFramesState::CanvasMouseDownAt220(int64_t x, int64_t y) {
  if (videoMode) return false;
  if (paintMode) return true;
  if (View().IsContextualClick()) return false;
  // The box as it stands decides each press.
  ctl.chkFreeMoveBase = View().ControlChecked("chkFreeMoveBase", ctl.chkFreeMoveBase);
  if (ctl.chkFreeMoveBase) {
    isDraggingBase = true;
    mBaseDragLastX = x;
    mBaseDragLastY = y;
    return true;
  }
  if (overlays.empty()) return false;
  // Goes from the last layer down, since later layers are drawn over earlier ones, so the topmost
  // hit wins.
  for (int64_t n = int64_t(overlays.size()) - 1; n >= 0; --n) {
    const auto& o = overlays[size_t(n)];
    if (!o || !o->HitTest(x, y, 220, 220)) continue;
    selectedOverlay = n;
    View().SelectListRow("lstOverlays", n);
    // A locked layer can be selected but not dragged.
    isDragging = !o->locked;
    // Remembers where the layer was gripped, so it does not jump to the pointer: pressing at 121
    // on a layer at 0.5 stores 0.05.
    dragOffsetX = float(double(x) / 220.0 - double(o->x));
    dragOffsetY = float(double(y) / 220.0 - double(o->y));
    updateOverlayControls();
    showFrame();
    return true;
  }
  selectedOverlay = -1;
  View().SelectListRow("lstOverlays", -1);
  updateOverlayControls();
  showFrame();
  return true;
}

void AnimFramesState::CanvasMouseDragAt220(int64_t x, int64_t y) {
  if (paintMode) return;
  if (isDraggingBase) {
    if (x == mBaseDragLastX && y == mBaseDragLastY) return;
    const int64_t dx = x - mBaseDragLastX, dy = y - mBaseDragLastY;
    mBaseOffsetX = std::clamp<int64_t>(mBaseOffsetX + dx, -110, 110);
    mBaseOffsetY = std::clamp<int64_t>(mBaseOffsetY + dy, -110, 110);
    for (const auto& o : overlays) {
      if (!o) continue;
      // Layers hold fractions of the side, so 22 pixels of travel add 0.1.
      o->x = float(double(o->x) + double(dx) / 220.0);
      o->y = float(double(o->y) + double(dy) / 220.0);
    }
    mBaseDragLastX = x;
    mBaseDragLastY = y;
    showFrame();
    return;
  }
  if (!isDragging || !HasValidSelection()) return;
  OverlayItem& o = *overlays[size_t(selectedOverlay)];
  if (o.locked) return;
  double fx = double(x) / 220.0 - double(dragOffsetX);
  double fy = double(y) / 220.0 - double(dragOffsetY);
  if (snapToCenter) {
    // 0.025 of the side is 5.5 pixels: a centre at pixel 115, about 0.523, snaps to 0.5.
    if (std::abs(fx - 0.5) < 0.025) fx = 0.5;
    if (std::abs(fy - 0.5) < 0.025) fy = 0.5;
  }
  if (snapToGrid) {
    // Steps of a tenth match the 22-pixel preview grid; 0.26 becomes 0.3.
    fx = std::round(fx * 10) / 10;
    fy = std::round(fy * 10) / 10;
  }
  fx = std::clamp(fx, 0.0, 1.0);
  fy = std::clamp(fy, 0.0, 1.0);
  if (o.keyframes.empty()) {
    o.x = float(fx);
    o.y = float(fy);
    showFrame();
    return;
  }
  // A layer with keyframes gets the position as a keyframe at the current frame, not in x and y,
  // and the strip is repainted to show its mark.
  o.SetKeyframeAtPose(currentFrame, float(fx), float(fy), o.angle, o.scalePercent, o.opacity, 0);
  View().RepaintControl("canvasTimeline", true);
  showFrame();
}

void AnimFramesState::CanvasMouseUpAt220(int64_t, int64_t) {
  if (paintMode) return;
  isDragging = false;
  isDraggingBase = false;
}
