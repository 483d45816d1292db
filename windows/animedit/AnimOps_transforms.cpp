// The animation editor's whole-animation transforms: quarter turns, mirrors, the square
// crop, and the colour, background and shape passes chosen in a pane.
//
// Turns, mirrors and the crop move the layers' base poses with the picture and leave
// their keyframes as they are, so a keyframed layer keeps its keyed spots.
#include <algorithm>

#include "graphics/AnimFrames.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "windows/animedit/AnimFramesState.h"

namespace {
// Adds or takes off whole turns until the angle lies within one turn: 360 gives 0, -90 gives 270
// and 450 gives 90.
float normalisedAngle(double a) {
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  return float(a);
}
}  // namespace

// Turns the pictures first and then moves each layer's base pose the same way, so the layer stays
// over the same detail. Null layers are skipped.
void AnimFramesState::RotateAllFrames(bool clockwise) {
  if (allFrames.empty() || windowClosed || refusedWhileTracking()) return;
  AnimFrames::RotateFrames(allFrames, clockwise);
  // Marks the frame set as changed. The tracking run remembers this number at its start and stops
  // when it differs, so each operation that replaces frames has to raise it.
  ++frameSetGeneration;
  for (const auto& o : overlays) {
    if (!o) continue;
    // Both old coordinates are saved because each new one is built from the other, and o->x is
    // overwritten first.
    const double x = o->x, y = o->y;
    // Positions are fractions of the picture, so no size is needed. Clockwise, (0.2, 0.1) becomes
    // (0.9, 0.2); the other way it becomes (0.1, 0.8).
    if (clockwise) {
      o->x = float(1 - y);
      o->y = float(x);
      o->angle = normalisedAngle(double(o->angle) + 90);
    } else {
      o->x = float(y);
      o->y = float(1 - x);
      o->angle = normalisedAngle(double(o->angle) - 90);
    }
  }
  showFrame();
  View().RepaintControl("canvasTimeline", false);
}

void AnimFramesState::FlipAllFrames(bool horizontal) {
  if (allFrames.empty() || windowClosed || refusedWhileTracking()) return;
  AnimFrames::FlipFrames(allFrames, horizontal);
  ++frameSetGeneration;
  for (const auto& o : overlays) {
    if (!o) continue;
    if (horizontal) {
      o->x = float(1 - double(o->x));
      o->angle = normalisedAngle(-double(o->angle));
    } else {
      o->y = float(1 - double(o->y));
      o->angle = normalisedAngle(180 - double(o->angle));
    }
  }
  showFrame();
  View().RepaintControl("canvasTimeline", false);
}

void AnimFramesState::CropAllFramesToSquare() {
  if (allFrames.empty() || windowClosed || refusedWhileTracking()) return;
  const auto& first = allFrames.front();
  if (!first) return;
  AnimFrames::SquareCut cut;
  // The cut is worked out from the first frame and applied to the whole list. If there is none to
  // make, the method leaves before anything has changed.
  if (!AnimFrames::SquareCutFor(first->Width, first->Height, cut)) return;
  // The sizes are copied before the crop because first refers to an entry of the very list that
  // the crop works on, while the layers below need the old size.
  const double W = double(first->Width), H = double(first->Height);
  AnimFrames::CropFramesToSquare(allFrames, cut);
  ++frameSetGeneration;
  for (const auto& o : overlays) {
    if (!o) continue;
    // Goes from a fraction of the old picture to pixels, shifts by the cut's offset and divides by
    // the new side. With W = 400, offX = 100 and side = 200, x = 0.6 gives 0.7, while x = 0.1
    // gives -0.3 and is held at 0.
    o->x = float(std::clamp((double(o->x) * W - double(cut.offX)) / double(cut.side), 0.0, 1.0));
    o->y = float(std::clamp((double(o->y) * H - double(cut.offY)) / double(cut.side), 0.0, 1.0));
  }
  showFrame();
  View().RepaintControl("canvasTimeline", false);
}

std::shared_ptr<MyPicture> AnimFramesState::RenderFrameWithZoomPan(const std::shared_ptr<MyPicture>& source,
                                                                   int64_t side, double zoom, double panX, double panY) {
  return AnimFrames::RenderFrameWithZoomPan(source, side, zoom, panX, panY);
}

namespace {
// Filters the batch passes, so an empty slot or a picture without area is passed over and the rest
// of the animation is still processed.
bool usable(const std::shared_ptr<MyPicture>& p) { return p && p->Width > 0 && p->Height > 0; }
}  // namespace

void AnimFramesState::AdjustAllFramesColors() {
  if (allFrames.empty() || windowClosed || refusedWhileTracking()) return;
  const bool valid = currentFrame >= 0 && currentFrame < int64_t(allFrames.size());
  // The pane previews the current frame, or the first one if the current index is out of range.
  // The list is known not to be empty here.
  const ColorAdjustChoice c = View().RunColorAdjustPane(allFrames[size_t(valid ? currentFrame : 0)]);
  if (windowClosed || !c.accepted) return;
  // With all four settings at zero the method leaves early, which spares a bake of every frame and
  // keeps the generation unchanged.
  if (c.brightness == 0 && c.contrast == 0 && c.saturation == 0 && c.hue == 0) return;
  setInfo("Adjusting colors... Please wait!");
  // Paints at once, because the loop below holds this thread and the wait text would otherwise not
  // show until it ends.
  View().RepaintWindowNow();
  for (auto& f : allFrames) {
    if (!usable(f)) continue;
    // Brings the pane's whole numbers to the bake's scale: brightness 100 becomes 0.5, contrast
    // 100 becomes a factor of 1.5, and saturation -100 becomes 0. A frame whose bake yields
    // nothing keeps its old picture.
    auto baked = MyPictureFunctions::BakeColorAdjustMac(f, float(double(c.brightness) / 200.0),
                                                        float(1 + double(c.contrast) / 200.0),
                                                        float(1 + double(c.saturation) / 100.0), float(c.hue));
    if (baked) f = baked;
  }
  ++frameSetGeneration;
  setInfo("");
  showFrame();
  View().RepaintControl("canvasTimeline", false);
}

void AnimFramesState::RemoveBackgroundFromFrames() {
  if (allFrames.empty() || windowClosed || refusedWhileTracking()) return;
  const bool valid = currentFrame >= 0 && currentFrame < int64_t(allFrames.size());
  const BgRemoveChoice c = View().RunBgRemovePane(allFrames[size_t(valid ? currentFrame : 0)]);
  // Without a picked colour there is nothing to key out, so accepting the pane alone is not
  // enough.
  if (windowClosed || !c.accepted || !c.hasPicked) return;
  setInfo("Removing background... Please wait!");
  View().RepaintWindowNow();
  // Takes the list slot by reference, so a successful result replaces the frame in place and a
  // null one leaves it alone.
  auto key = [&](std::shared_ptr<MyPicture>& f) {
    if (auto out = View().BakeChromaKey(f, c.pickedR, c.pickedG, c.pickedB, c.tolerance, c.feather)) f = out;
  };
  if (c.applyToAll) {
    for (auto& f : allFrames)
      if (usable(f)) key(f);
  } else if (valid && allFrames[size_t(currentFrame)] && allFrames[size_t(currentFrame)]->Width > 0) {
    key(allFrames[size_t(currentFrame)]);
  }
  ++frameSetGeneration;
  setInfo("");
  showFrame();
  View().RepaintControl("canvasTimeline", false);
}

void AnimFramesState::ShapeCropFrames() {
  if (allFrames.empty() || windowClosed || refusedWhileTracking()) return;
  // The sliders hold hundredths: a zoom of 100 means 1.0 and a pan of 50 means 0.5. A zoom of zero
  // or less is taken as 1.
  double zoom = double(ctl.sldZoom2) / 100.0;
  if (zoom <= 0) zoom = 1;
  const double panX = double(ctl.sldPanX2) / 100.0, panY = double(ctl.sldPanY2) / 100.0;
  // Brings displaypic up to date before it is copied as the pane's preview. If there is no such
  // picture or copy, the frame is rendered directly with the same zoom and pan.
  showFrame();
  const bool valid = currentFrame >= 0 && currentFrame < int64_t(allFrames.size());
  std::shared_ptr<MyPicture> preview;
  if (displaypic && displaypic->Width > 0) preview = displaypic->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  if (!preview) preview = RenderFrameWithZoomPan(allFrames[size_t(valid ? currentFrame : 0)], 220, zoom, panX, panY);
  const ShapeCropChoice c = View().RunShapeCropPane(preview);
  if (windowClosed || !c.accepted || !c.hasSelection) return;
  setInfo("Applying shape crop... Please wait!");
  View().RepaintWindowNow();
  // Renders at the same 220 side as the fallback preview and then masks, so the frame is replaced
  // by the zoomed and panned 220 picture and not by a cut of the full-size one.
  auto crop = [&](std::shared_ptr<MyPicture>& f) {
    auto rendered = RenderFrameWithZoomPan(f, 220, zoom, panX, panY);
    if (auto out = View().ApplyShapeMask(rendered, c.shapeType, c.x1, c.y1, c.x2, c.y2, c.shapeRotation)) f = out;
  };
  if (c.applyToAll) {
    for (auto& f : allFrames)
      if (usable(f)) crop(f);
  } else if (valid && allFrames[size_t(currentFrame)] && allFrames[size_t(currentFrame)]->Width > 0) {
    crop(allFrames[size_t(currentFrame)]);
  }
  ++frameSetGeneration;
  // The cropped pixels already contain the zoom and pan. Back at 100 and 50, a second crop starts
  // from zoom 1 and pan 0.5 instead of applying the old values again.
  setSlider(ctl.sldZoom2, "sldZoom2", 100);
  setSlider(ctl.sldPanX2, "sldPanX2", 50);
  setSlider(ctl.sldPanY2, "sldPanY2", 50);
  setInfo("");
  showFrame();
  View().RepaintControl("canvasTimeline", false);
}
