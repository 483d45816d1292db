// The layers' effects as keyframes, the frame time of the speed popup, and the frames of
// the animation that the preview plays and the save encodes.
#include <algorithm>
#include <cmath>

#include "graphics/MyPicture.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"

namespace DecorationDesign {

namespace {

// The values are handed to SetKeyframeAtPose as plain integers, so their numbers matter and not
// just their names.
enum Ease { Linear = 0, In = 1, Out = 2, InOut = 3 };

// One keyframe of an effect: the layer's own pose where the effect sets nothing, opacity 1.
struct Pose {
  double x, y, angle;
  int64_t scale;
  double opacity;
};

// Cuts towards the earlier frame: of last index 11, the factor 0.6 gives 6.6 and so frame 6.
int64_t frac(int64_t last, double factor) { return int64_t(std::trunc(double(last) * factor)); }
int64_t scaled(int64_t s, double factor) { return int64_t(std::trunc(double(s) * factor)); }

}  // namespace

// Throws away the layer's keyframes and derives new ones from its resting pose, so calling it
// again does not pile effects up. Keyframes read from a project are replaced as well. The keys are
// absolute frame indexes and have to be rebuilt whenever the frame count changes.
void applyEffectKeyframes(OverlayItem* layer, int64_t n) {
  if (!layer) return;
  layer->ClearKeyframes();
  if (n < 2) return;
  const double x = layer->x, y = layer->y, a = layer->angle;
  const int64_t s = layer->scalePercent < 1 ? 100 : layer->scalePercent;
  // The last and the middle frame index: 12 frames give L 11 and M 5.
  const int64_t L = n - 1, M = L / 2;
  auto key = [&](int64_t frame, Pose p, int ease) {
    layer->SetKeyframeAtPose(frame, float(p.x), float(p.y), float(p.angle), p.scale, float(p.opacity), ease);
  };
  const Pose own {x, y, a, s, 1.0};
  auto withOpacity = [&](double o) { return Pose {x, y, a, s, o}; };
  auto withX = [&](double nx) { return Pose {nx, y, a, s, 1.0}; };
  auto withY = [&](double ny) { return Pose {x, ny, a, s, 1.0}; };
  auto withScale = [&](int64_t sc, double o) { return Pose {x, y, a, sc, o}; };
  switch (layer->decoEffect) {
    case 1:  // fade in
      // With 12 frames the layer is invisible at frame 0, fully there at frame 5 and held in its
      // own pose until frame 11.
      key(0, withOpacity(0), Out), key(M, own, Linear), key(L, own, Linear);
      break;
    case 2:  // fade in and out
      key(0, withOpacity(0), InOut), key(M, own, InOut), key(L, withOpacity(0), Linear);
      break;
    case 3:  // slide in from the left
      key(0, withX(x - 0.8), Out), key(frac(L, 0.6), own, Linear), key(L, own, Linear);
      break;
    case 4:  // pulse
      key(0, own, InOut), key(M, withScale(scaled(s, 1.3), 1.0), InOut), key(L, own, Linear);
      break;
    case 5:  // blink
      // With 24 frames the keys fall on 0, 5, 11, 17 and 23, alternating between shown and hidden
      // and ending shown.
      key(0, own, Linear), key(frac(L, 0.25), withOpacity(0), Linear), key(frac(L, 0.5), own, Linear);
      key(frac(L, 0.75), withOpacity(0), Linear), key(L, own, Linear);
      break;
    case 6:  // bounce
      // The layer passes its place by 0.08 at about 60 percent of the run and comes back to it on
      // the last frame.
      key(0, withY(y - 0.7), In), key(frac(L, 0.6), withY(y + 0.08), Out), key(L, own, Linear);
      break;
    case 8: {  // sparkle
      // Two swells in one run: a layer at 100 percent grows to 112 and drops to opacity 0.7 at one
      // and three quarters of the way, and is itself at the start, middle and end.
      const Pose big = withScale(scaled(s, 1.12), 0.7);
      key(0, own, InOut), key(L / 4, big, InOut), key(M, own, InOut), key(frac(L, 0.75), big, InOut);
      key(L, own, Linear);
      break;
    }
    default: break;  // none, rainbow (a colour, no pose) and unknown effects
  }
}

// Row 1 and every unlisted row, such as -1 for no selection, give 130 ms; 12 frames then last 1560
// ms.
int64_t effectSpeedDelay(int64_t speedRow) {
  if (speedRow == 0) return 200;
  if (speedRow == 2) return 70;
  return 130;
}

// Any positive effect number counts, including rainbow, which sets no keyframes but still needs
// several frames for its colours.
bool hasAnyEffect(const DecorationEditorState& s) {
  if (s.BgAnimated()) return true;
  return std::any_of(s.mLayers.begin(), s.mLayers.end(), [](const auto& l) { return l && l->decoEffect > 0; });
}

namespace {

// The state is const, but its layers are reached through pointers, so this does change the
// editor's own layers.
void rebuildKeyframes(const DecorationEditorState& s, int64_t n) {
  for (const auto& layer : s.mLayers)
    if (layer) applyEffectKeyframes(layer.get(), n);
}

}  // namespace

void buildAnimatedFrames(const DecorationEditorState& s, int64_t framesRow, int64_t speedRow,
                         std::vector<std::shared_ptr<MyPicture>>& frames, std::vector<int64_t>& delays) {
  const int64_t n = frameCountVal(s, framesRow);
  const int64_t d = effectSpeedDelay(speedRow);
  // Must come before the first composeFrame, which draws from these keyframes.
  rebuildKeyframes(s, n);
  frames.clear();
  delays.clear();
  for (int64_t j = 0; j < n; ++j) {
    auto f = composeFrame(s, j, n);
    if (f) {
      // Composed at 1024 × 256 and then halved for the stored size; if the resize fails, the large
      // frame is kept.
      if (auto small = f->Resize(kModelW, kModelH, 7, false)) f = small;
    }
    frames.push_back(f);
    if (s.BgAnimated() && !s.mBgDelays.empty()) {
      // The delay belongs to the background frame shown at this step. The index is held within the
      // delay list, which may be shorter than the frame list.
      const int64_t k = std::min<int64_t>(mapBgFrame(s, j, n), int64_t(s.mBgDelays.size()) - 1);
      const int64_t delay = s.mBgDelays[size_t(k)];
      delays.push_back(delay < 10 ? 100 : delay);
    } else {
      delays.push_back(d);
    }
  }
}

// The frames keep the full composition size, unlike those of buildAnimatedFrames, because
// highQualityFit shrinks them for the canvas.
std::vector<std::shared_ptr<MyPicture>> previewFrames(const DecorationEditorState& s, int64_t framesRow) {
  const int64_t n = frameCountVal(s, framesRow);
  rebuildKeyframes(s, n);
  std::vector<std::shared_ptr<MyPicture>> out;
  for (int64_t j = 0; j < n; ++j)
    if (auto f = composeFrame(s, j, n)) out.push_back(f);
  return out;
}

// The preview runs on a single period, so an animated background's first delay stands for all its
// frames: 40 plays each at 40 ms. A first delay under 10 ms leaves it to the speed popup.
int64_t previewPeriod(const DecorationEditorState& s, int64_t speedRow) {
  if (s.BgAnimated() && !s.mBgDelays.empty() && s.mBgDelays.front() >= 10) return s.mBgDelays.front();
  return effectSpeedDelay(speedRow);
}

}  // namespace DecorationDesign
