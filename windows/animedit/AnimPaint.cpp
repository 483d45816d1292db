// The animation editor's paint mode: entering and leaving it, its settings, the panes'
// entry points, and the strokes, fill and clear on the frames.
#include <algorithm>

#include "graphics/AnimFrames.h"
#include "graphics/MyColor.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "windows/animedit/AnimFramesState.h"

// Runs the paint mode, from entering through strokes, fills and clears to leaving. Pointer
// positions come in on a 220 by 220 canvas and are scaled to each target frame's own size, which
// is why zoom and pan are reset and disabled on entry. Each action first stores copies of its
// target frames for undo and then changes them. A stroke fixes its targets when it begins, and
// begin, continue and end share the last point and the stroke flag. The helper here drops the undo
// lists and that stroke state together, on entering and on leaving.
void AnimFramesState::clearUndoAndStroke() {
  paintSnapshot.clear();
  paintSnapshotFrame.clear();
  paintSnapshotGroup.clear();
  paintLastX = paintLastY = -1;
  paintStrokeOn = false;
}

void AnimFramesState::PaintEnter() {
  if (allFrames.empty() || windowClosed || refusedWhileTracking()) return;
  paintMode = true;
  // Strokes are mapped by frame size alone, without zoom or pan. With other slider values a stroke
  // would land away from the pointer, so the sliders are set to neutral and locked until
  // PaintExit.
  setSlider(ctl.sldZoom2, "sldZoom2", 100);
  setSlider(ctl.sldPanX2, "sldPanX2", 50);
  setSlider(ctl.sldPanY2, "sldPanY2", 50);
  for (const char* s : {"sldZoom2", "sldPanX2", "sldPanY2"}) View().SetControlEnabled(s, false);
  clearUndoAndStroke();
  selectedOverlay = -1;
  View().SelectListRow("lstOverlays", -1);
  updatePaintInfo();
  showFrame();
  View().ShowPaintPaneModal();
  // The editor may have closed while the pane was up.
  if (windowClosed) return;
  showFrame();
}

void AnimFramesState::PaintExit() {
  // Cleared before the pane is hidden, so a call to PaintExitPublic that arrives while it closes
  // finds the mode off and does nothing.
  paintMode = false;
  for (const char* s : {"sldZoom2", "sldPanX2", "sldPanY2"}) View().SetControlEnabled(s, true);
  // The undo copies end with the mode, so earlier strokes cannot be undone after leaving.
  clearUndoAndStroke();
  setInfo("");
  if (PaintPanelAlive()) View().HidePaintPane();
  showFrame();
}

void AnimFramesState::PaintExitPublic() {
  if (paintMode) PaintExit();
}

void AnimFramesState::PaintSetToolPublic(int64_t tool) {
  // The tools are 0 for the brush, 1 for the eraser and 2 for the fill. Any other number is
  // ignored and the present tool stays.
  if (tool < 0 || tool > 2) return;
  paintTool = tool;
  updatePaintInfo();
}

void AnimFramesState::PaintSetColorPublic(fw::Color colour) {
  paintColor = colour;
  updatePaintInfo();
}

void AnimFramesState::PaintSetSize(int64_t size) {
  // The size is in canvas pixels and is held between 1 and 60; drawing scales it to each frame.
  paintSize = std::clamp<int64_t>(size, 1, 60);
  updatePaintInfo();
}

void AnimFramesState::PaintPickColor() {
  if (auto chosen = View().ChooseColor("Brush color", paintColor)) {
    paintColor = *chosen;
    updatePaintInfo();
  }
}

bool AnimFramesState::IsPaintAllFramesActive() {
  // While the pane is open its own setting decides, otherwise the stored field does.
  return PaintPanelAlive() ? View().PaintPaneAllFrames() : paintAllFrames;
}

void AnimFramesState::updatePaintInfo() {
  const char* word = paintTool == 1 ? "Eraser" : paintTool == 2 ? "Fill" : "Brush";
  setInfo(std::string("Paint: ") + word + "  size " + std::to_string(paintSize) + "px");
}

bool AnimFramesState::EditPanelAlive() { return View().EditPanelOpen(); }
bool AnimFramesState::PaintPanelAlive() { return View().PaintPaneOpen(); }

void AnimFramesState::RefreshEditPanel() {
  if (EditPanelAlive()) View().RefreshEditPanelCanvas();
}

// Gives null for an index outside the list. The returned pointer shares the frame's picture, so
// drawing on it changes the animation.
std::shared_ptr<MyPicture> AnimFramesState::GetCurrentFramePicture() const {
  if (currentFrame < 0 || currentFrame >= int64_t(allFrames.size())) return nullptr;
  return allFrames[size_t(currentFrame)];
}

void AnimFramesState::PaintBeginStrokePublic(int64_t x, int64_t y) {
  // A fill is complete with the press. For that tool the continue entry point ignores the drag, so
  // moving the pointer does not fill again.
  if (paintTool == 2) {
    PaintFillAt(x, y);
  } else {
    PaintBeginStroke(x, y);
  }
}

void AnimFramesState::PaintContinueStrokePublic(int64_t x, int64_t y) {
  if (paintTool != 2) PaintContinueStroke(x, y);
}

// The current index goes in unchecked, so the callers test every index against the frame list
// before using it.
std::vector<int64_t> AnimFramesState::paintTargets() {
  std::vector<int64_t> out;
  if (IsPaintAllFramesActive()) {
    for (int64_t i = 0; i < int64_t(allFrames.size()); ++i) out.push_back(i);
  } else {
    out.push_back(currentFrame);
  }
  return out;
}

void AnimFramesState::PaintBeginStroke(int64_t x, int64_t y) {
  if (allFrames.empty() || windowClosed) return;
  // The stroke keeps to the frames it began on, whatever playback shows meanwhile.
  paintStrokeFrames = paintTargets();
  // The flag goes up after the target list is filled and before the snapshot, because the snapshot
  // and the drawing read that list when the flag is set.
  paintStrokeOn = true;
  PaintSnapshotPush();
  paintLastX = x;
  paintLastY = y;
  // A segment from the point to itself, so a press without any movement also draws.
  PaintDrawSegment(x, y, x, y);
  showFrame();
}

void AnimFramesState::PaintContinueStroke(int64_t x, int64_t y) {
  if (allFrames.empty() || windowClosed) return;
  // An x of -1 means there is no previous point. The position is then only remembered, and drawing
  // starts with the next move.
  if (paintLastX < 0) {
    paintLastX = x;
    paintLastY = y;
    return;
  }
  PaintDrawSegment(paintLastX, paintLastY, x, y);
  paintLastX = x;
  paintLastY = y;
  showFrame();
}

void AnimFramesState::PaintEndStroke() {
  paintLastX = paintLastY = -1;
  paintStrokeOn = false;
  paintStrokeFrames.clear();
}

void AnimFramesState::PaintDrawSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (allFrames.empty()) return;
  const std::vector<int64_t> targets = paintStrokeOn ? paintStrokeFrames : paintTargets();
  for (int64_t i : targets) {
    if (i < 0 || i >= int64_t(allFrames.size())) continue;
    const auto& frame = allFrames[size_t(i)];
    if (!frame || !frame->mNativePic) continue;
    // Scales canvas units to the frame's pixels, with the line width using the mean of both
    // factors. On a 440 by 220 frame sx is 2 and sy is 1, so size 10 gives a width of 15. On tiny
    // frames the width does not fall below 1.
    const double sx = double(frame->Width) / 220.0, sy = double(frame->Height) / 220.0;
    float w = float(double(paintSize) * (sx + sy) / 2.0);
    if (w < 1) w = 1;
    const int64_t fx1 = int64_t(double(x1) * sx), fy1 = int64_t(double(y1) * sy);
    const int64_t fx2 = int64_t(double(x2) * sx), fy2 = int64_t(double(y2) * sy);
    if (paintTool == 1) {
      // The eraser takes a radius where the pen takes a width. Half the width is rounded to the
      // nearest whole number, so a width of 15 gives 8.
      PaintEraseLine(frame, fx1, fy1, fx2, fy2, int64_t(double(w) / 2 + 0.5));
      continue;
    }
    auto g = frame->Graphics();
    if (!g) continue;
    g->LineColor(255, paintColor);
    g->LineWidth(w);
    g->SetLineCaps(true);
    g->DrawLine(fx1, fy1, fx2, fy2);
  }
}

void AnimFramesState::PaintEraseLine(const std::shared_ptr<MyPicture>& picture, int64_t x1, int64_t y1, int64_t x2,
                                     int64_t y2, int64_t radius) {
  if (picture) AnimFrames::EraseLine(*picture, x1, y1, x2, y2, radius);
}

void AnimFramesState::PaintFillAt(int64_t x, int64_t y) {
  if (allFrames.empty() || windowClosed) return;
  // The copies have to be taken before the first fill, since undo can give back only what was
  // stored.
  PaintSnapshotPush();
  const MyColor fill(255, paintColor.red, paintColor.green, paintColor.blue);
  for (int64_t i : paintTargets()) {
    if (i < 0 || i >= int64_t(allFrames.size())) continue;
    const auto& frame = allFrames[size_t(i)];
    if (!frame || frame->Width < 1 || frame->Height < 1) continue;
    const double sx = double(frame->Width) / 220.0, sy = double(frame->Height) / 220.0;
    // The clamp keeps the start inside the picture: on a 440 wide frame x = 220 scales to 440 and
    // is held at 439.
    const int64_t px = std::clamp<int64_t>(int64_t(sx * double(x)), 0, frame->Width - 1);
    const int64_t py = std::clamp<int64_t>(int64_t(double(y) * sy), 0, frame->Height - 1);
    frame->FloodFill(px, py, &fill, 0);
  }
  showFrame();
}

void AnimFramesState::PaintClearFrame() {
  if (allFrames.empty() || windowClosed) return;
  PaintSnapshotPush();
  for (int64_t i : paintTargets()) {
    if (i < 0 || i >= int64_t(allFrames.size())) continue;
    auto& frame = allFrames[size_t(i)];
    if (!frame) continue;
    // Puts a new picture of the same size in the slot instead of wiping the old one, so other
    // holders of the old picture keep its pixels.
    frame = MyPicture::New(frame->Width, frame->Height, GdiPlus::Format32bppPARGB);
  }
  showFrame();
}
