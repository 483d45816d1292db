// The animation editor's motion tracking: a layer follows a detail from frame to frame.
//
// The run lets the loop turn after every fourth frame. Meanwhile the operations that
// would replace the frames or the layer are refused (trackingRun), a close waits for the
// end, and after each turn the run checks that its frame set and layer are still the
// ones it began with, else it stops there.
#include <algorithm>

#include "graphics/AnimFrames.h"
#include "graphics/MyPicture.h"
#include "windows/animedit/AnimFramesState.h"

// Follows the picture detail under the selected layer through the trimmed frames and writes one
// keyframe per matched frame. The start frame becomes a grayscale buffer, a template is cut from
// it around the layer's position, and each later frame is searched near the spot where the
// previous one matched. The converter here returns an empty buffer for a picture it cannot read,
// and the run treats that as a reason not to start or to stop. After the loop the found path is
// smoothed, the status text is restored and a postponed close is carried out.
std::vector<uint8_t> AnimFramesState::buildGrayscaleBuffer(const std::shared_ptr<MyPicture>& picture, int64_t& width,
                                                           int64_t& height) {
  if (!picture || picture->Width <= 0 || picture->Height < 1) return {};
  width = picture->Width;
  height = picture->Height;
  if (!picture->mNativePic) return {};
  return AnimFrames::GrayImage(*picture);
}

void AnimFramesState::TrackOverlayFromCurrentFrame() {
  if (trackingRun || windowClosed || !HasValidSelection()) return;
  const std::shared_ptr<OverlayItem> layer = overlays[size_t(selectedOverlay)];
  if (layer->locked || allFrames.empty()) return;
  const int64_t lastIndex = int64_t(allFrames.size()) - 1;
  if (currentFrame < 0 || currentFrame > lastIndex) return;
  const int64_t s = currentFrame;
  // The run ends at the trim end or the last frame, whichever comes first, so a trimEnd beyond the
  // list does no harm. A start at or past that end has nothing to track.
  const int64_t e = std::min(trimEnd, lastIndex);
  if (s >= e) {
    View().ShowMessage("Already at the last trimmed frame \u2014 nothing to track.");
    return;
  }
  int64_t W = 0, H = 0;
  const std::vector<uint8_t> start = buildGrayscaleBuffer(allFrames[size_t(s)], W, H);
  if (start.empty()) {
    View().ShowMessage("Could not read the current frame for tracking.");
    return;
  }
  // This minimum also keeps the clamps below valid, since std::clamp needs its lower bound not
  // above its upper one: a width of 34 leaves the range 16 to 17.
  if (W < 34 || H < 34) {
    View().ShowMessage("Frame too small for tracking (needs at least 34 px).");
    return;
  }
  // Turns the layer's fractional position into a pixel at least 16 from each edge. With W = 200, x
  // = 0.5 gives 100, x = 0 gives 16 and x = 1 gives 183.
  const int64_t ax = std::clamp<int64_t>(int64_t(double(layer->x) * double(W)), 16, W - 17);
  const int64_t ay = std::clamp<int64_t>(int64_t(double(layer->y) * double(H)), 16, H - 17);
  // The template is cut once and not renewed, so every frame is compared with how the detail
  // looked at the start. Only the search position moves along.
  const std::vector<uint8_t> templ = AnimFrames::CutTemplate(start, W, ax, ay);
  // Pins the starting pose at the current frame, so the tracked keyframes have a fixed point to
  // move away from.
  layer->SetKeyframeAtPose(s, layer->x, layer->y, layer->angle, layer->scalePercent, layer->opacity, 0);
  const std::string remembered = ctl.lblInfo;
  int64_t px = ax, py = ay, N = 0;
  bool stoppedEarly = false;
  const uint64_t generation = frameSetGeneration;
  // Raises trackingRun for one scope and lowers it in the destructor, so the flag drops on both
  // breaks as well as at the normal end.
  struct Running {
    AnimFramesState& s;
    explicit Running(AnimFramesState& st) : s(st) { s.trackingRun = true; }
    ~Running() { s.trackingRun = false; }
  };
  {
    // The scope ends before the smoothing and the closing message, so the flag is already down
    // when the message box or the postponed close runs.
    Running running(*this);
    for (int64_t f = s + 1; f <= e; ++f) {
      int64_t w = 0, h = 0;
      const std::vector<uint8_t> gray =
          f < int64_t(allFrames.size()) ? buildGrayscaleBuffer(allFrames[size_t(f)], w, h) : std::vector<uint8_t>();
      // The template search and the division by W and H below assume the start frame's size, so a
      // frame of another size ends the run.
      if (gray.empty() || w != W || h != H) {
        stoppedEarly = true;
        break;
      }
      // Searches around the last match rather than the starting point, which lets the detail drift
      // far over many frames.
      const AnimFrames::Match m = AnimFrames::BlockMatch(gray, W, H, templ, px, py, 24);
      const int64_t mean = m.sum / 1024;
      // The division drops the remainder, so a sum of 62463 gives 60 and still passes, while 62464
      // gives 61 and stops the run before a keyframe is written.
      if (mean > 60) {
        stoppedEarly = true;
        break;
      }
      px = m.x;
      py = m.y;
      layer->SetKeyframeAtPose(f, float(double(px) / double(W)), float(double(py) / double(H)), layer->angle,
                               layer->scalePercent, layer->opacity, 0);
      ++N;
      if (N % 4 == 0) {
        setInfo("Tracking\u2026 frame " + std::to_string(f + 1) + "/" + std::to_string(e + 1) +
                " (mean |diff|=" + std::to_string(mean) + ")");
        View().RepaintControl("lblInfo", true);
        View().RepaintControl("canvasTimeline", true);
        View().PumpEvents(1);
        // A handler may have closed the window or swapped what the run works on.
        const bool sameLayer = std::find(overlays.begin(), overlays.end(), layer) != overlays.end();
        // The shared pointer keeps the layer alive even if a handler removed it from the list, so
        // looking for the same pointer is a valid test of whether it still belongs to the
        // animation.
        if (windowClosed || generation != frameSetGeneration || !sameLayer) {
          stoppedEarly = true;
          break;
        }
      }
    }
  }
  if (N >= 3) {
    std::vector<OverlayKeyframe*> run;
    // Picks the keyframes of the tracked span and leaves out the starting one: s = 10 and N = 4
    // select frames 11 to 14. The pointers stay good because nothing is added to keyframes before
    // they are used.
    for (auto& k : layer->keyframes)
      if (k.frameIdx >= s + 1 && k.frameIdx <= s + N) run.push_back(&k);
    std::vector<float> xs, ys;
    for (auto* k : run) {
      xs.push_back(k->x);
      ys.push_back(k->y);
    }
    // Averages each inner point with its two neighbours to calm jitter. It reads from the copies
    // xs and ys, so an already smoothed point does not feed into the next. The first and last
    // points keep their values.
    for (size_t i = 1; i + 1 < run.size(); ++i) {
      run[i]->x = float(double(xs[i - 1] + xs[i] + xs[i + 1]) / 3.0);
      run[i]->y = float(double(ys[i - 1] + ys[i] + ys[i + 1]) / 3.0);
    }
  }
  if (!windowClosed) {
    setInfo(remembered);
    updateInfo();
    showFrame();
    View().RepaintControl("canvasTimeline", false);
    std::string message = "Tracked " + std::to_string(N) + " frame(s) for " + layer->GetLabel() + ".";
    if (stoppedEarly) {
      message += "\nStopped early \u2014 match confidence dropped below threshold. Existing keyframes were kept.";
    }
    View().ShowMessage(message);
  }
  // A close asked for during the run is carried out here, when nothing works on the frames any
  // more. The flag is cleared first, so the request is served once.
  if (closeAfterTracking) {
    closeAfterTracking = false;
    View().CloseWindow();
  }
  View().RunEnded();
}
