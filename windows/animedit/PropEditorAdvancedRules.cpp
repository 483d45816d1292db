// The animated editor's playback, keys and edit-step sliders on its state.
#include "windows/animedit/PropEditorAdvancedRules.h"

#include "windows/animedit/PropEditorAdvancedOutput.h"

namespace PropEditorAdvancedRules {

namespace {
// Without a view, calls land on one shared plain AnimFramesView, so callers need no null check.
AnimFramesView& V(PropEditorAdvancedState& s) {
  static AnimFramesView none;
  return s.view ? *s.view : none;
}
void setPlaying(PropEditorAdvancedState& s, bool on, int64_t period = AnimFramesView::kKeep) {
  s.playing = on;
  V(s).SetControlText("btnPlayPause", on ? "||" : ">");
  V(s).SetAnimTimer(period, on);
}
}  // namespace

void StopPlayback(PropEditorAdvancedState& s) {
  V(s).SetAnimTimer(AnimFramesView::kKeep, false);
  s.playing = false;
  V(s).SetControlText("btnPlayPause", ">");
}

// The preview does not repaint the timeline, so each tick moves its position block too.
void PlaybackTick(PropEditorAdvancedState& s) {
  // Checking playing here makes a tick that arrives after a stop do nothing.
  if (!s.playing || s.allFrames.empty()) return;
  if (PropEditorAdvancedOutput::PlaybackStep(s.currentFrame, s.trimStart, s.trimEnd, s.playbackMode, s.pingPongDir)) {
    StopPlayback(s);
  } else {
    // The timer is set anew on each tick with the delay of the frame just stepped to, so frames
    // with different delays each last their own time.
    const int64_t period =
        PropEditorAdvancedOutput::PlaybackPeriod(s.DelayAt(s.currentFrame), s.ctl.sldSpeed, s.videoMode);
    V(s).SetAnimTimer(period, true);
  }
  s.showFrame();
  V(s).RepaintControl("canvasTimeline", false);
}

void SeekTimeline(PropEditorAdvancedState& s, int64_t x) {
  if (s.allFrames.empty()) return;
  StopPlayback(s);
  s.seekFromTimelineX(x);
}

// Resumes from the current frame, whereas RestartAtTrimStart goes back to the start of the trim
// range.
void PlayPause(PropEditorAdvancedState& s) { setPlaying(s, !s.playing); }

void RestartAtTrimStart(PropEditorAdvancedState& s) {
  s.currentFrame = s.trimStart;
  s.playing = true;
  V(s).SetControlText("btnPlayPause", "||");
  s.showFrame();
  V(s).SetAnimTimer(PropEditorAdvancedOutput::PlaybackPeriod(s.DelayAt(s.currentFrame), s.ctl.sldSpeed, false), true);
}

// Returns true when the key was used up. Modifier shortcuts are tried first, because a plain C
// means something else further down; a modified key that matches none of them goes on to the plain
// keys.
bool PreviewKey(PropEditorAdvancedState& s, const std::string& key, bool modifier,
                const std::function<void()>& pushPlayPause) {
  if (key.empty()) return false;
  const int code = static_cast<unsigned char>(key[0]);
  if (modifier) {
    if (key == "c" || key == "C") return s.CopyCurrentFrame(), true;
    if (key == "v" || key == "V") return s.PasteFrameAfterCurrent(), true;
    if ((key == "z" || key == "Z") && s.paintMode) return s.PaintUndo(), true;
  }
  switch (code) {
    case 32:
      // The key counts as handled even when no callback was given.
      if (pushPlayPause) pushPlayPause();
      return true;
    case 28:
    case 29:
      if (s.allFrames.empty()) return true;
      StopPlayback(s);
      // Steps wrap inside the trim range: with trim 2 to 5, code 28 on frame 2 goes to 5. The
      // decrement sits behind the code test, so it runs for 28 only.
      if (code == 28 && --s.currentFrame < s.trimStart) s.currentFrame = s.trimEnd;
      if (code == 29 && ++s.currentFrame > s.trimEnd) s.currentFrame = s.trimStart;
      s.showFrame();
      return true;
    case 8:
    case 127:
      if (s.HasValidSelection()) {
        // A locked layer stays, but the key is still used up.
        if (s.overlays[size_t(s.selectedOverlay)]->locked) return true;
        s.overlays.erase(s.overlays.begin() + s.selectedOverlay);
        // Cleared before the list is refilled, since after the erase the old index would mean the
        // next layer or lie past the end.
        s.selectedOverlay = -1;
        s.refreshOverlayList();
        s.showFrame();
        return true;
      }
      break;
    case 27:
      // Tests the bare index rather than HasValidSelection, so an index that no longer fits a
      // layer is cleared too.
      if (s.selectedOverlay >= 0) {
        s.selectedOverlay = -1;
        V(s).SelectListRow("lstOverlays", -1);
        s.updateOverlayControls();
        s.showFrame();
        return true;
      }
      break;
    default: break;
  }
  // The switch above looked only at the first byte; the letters below need the key to be exactly
  // one byte long.
  if (key.size() != 1) return false;
  switch (std::tolower(code)) {
    case 'g': s.showGrid = !s.showGrid; break;
    case 't': s.showThirds = !s.showThirds; break;
    case 's': s.showSafeArea = !s.showSafeArea; break;
    case 'o': s.showOnion = !s.showOnion; break;
    // The snap switches return at once, while the four display switches above break out to the
    // redraw at the end.
    case 'r': s.snapToGrid = !s.snapToGrid; return true;
    case 'c': s.snapToCenter = !s.snapToCenter; return true;
    case 'p':
      if (s.paintMode) s.PaintExit();
      else s.PaintEnter();
      return true;
    default: return false;
  }
  s.showFrame();
  return true;
}

void Zoom2Changed(PropEditorAdvancedState& s, int64_t value) {
  s.ctl.sldZoom2 = value;
  // The pan controls stay hidden at every zoom value here, unlike in VideoZoomChanged, which shows
  // its own above 0.
  for (const char* name : {"lblPanX2", "sldPanX2", "lblPanY2", "sldPanY2"}) V(s).SetControlVisible(name, false);
  V(s).SetControlText("lblZoom2Val", std::to_string(value) + "%");
  s.showFrame();
}

void OpacityBaseChanged(PropEditorAdvancedState& s, int64_t value) {
  s.ctl.sldOpacityBase = value;
  V(s).SetControlText("lblOpacityBaseVal", std::to_string(value) + "%");
  s.showFrame();
}

void VideoWindowChanged(PropEditorAdvancedState& s, int64_t value) {
  // The mirror is updated outside the video step too; only the preview work is skipped there.
  s.ctl.sldVideoWindow = value;
  if (!s.videoMode) return;
  StopPlayback(s);
  s.updateVideoInfo();
  s.updateVideoPreview();
}

void VideoDurChanged(PropEditorAdvancedState& s, int64_t value) {
  s.ctl.sldVideoDur = value;
  if (!s.videoMode) return;
  s.videoWindowMs = value * 1000;
  V(s).SetControlText("lblVideoDurVal", std::to_string(value) + "s");
  // The window slider counts in steps of 100 ms: a 60000 ms video with a 10 s window gives a
  // maximum of 500. A window longer than the video gives 0 instead of a negative maximum.
  const int64_t m = std::max<int64_t>(0, int64_t(double(s.videoDurationMs - s.videoWindowMs) / 100.0));
  s.ctl.sldVideoWindowMax = m;
  V(s).SetControlMaximum("sldVideoWindow", m);
  // A longer window can leave the old position past the new maximum, say 550 against 500. The
  // mirror and the control are both pulled back before the info and preview are updated.
  if (m < s.ctl.sldVideoWindow) {
    s.ctl.sldVideoWindow = m;
    V(s).SetControlValue("sldVideoWindow", m);
  }
  StopPlayback(s);
  s.updateVideoInfo();
  s.updateVideoPreview();
}

void FitToDurationChanged(PropEditorAdvancedState& s, bool on) {
  s.ctl.chkFitToDuration = on;
  // While fitting is on, the window position cannot be moved, so its slider is disabled and both
  // its labels take the matching look.
  V(s).SetControlEnabled("sldVideoWindow", !on);
  V(s).SetLabelLook("lblVideoSeg", !on);
  V(s).SetLabelLook("lblVideoSegVal", !on);
  StopPlayback(s);
  s.updateVideoInfo();
  s.updateVideoPreview();
  V(s).RepaintControl("canvasTimeline", false);
}

void VideoZoomChanged(PropEditorAdvancedState& s, int64_t value) {
  s.ctl.sldZoom = value;
  if (!s.videoMode) return;
  for (const char* name : {"lblPanX", "sldPanX", "lblPanY", "sldPanY"}) V(s).SetControlVisible(name, value > 0);
  V(s).SetControlText("lblZoom", "Zoom: " + std::to_string(value) + "%");
  StopPlayback(s);
  s.updateVideoPreview();
}

// Takes no value, so the caller must have put the new pan positions into the state first.
void VideoPanChanged(PropEditorAdvancedState& s) {
  if (!s.videoMode) return;
  StopPlayback(s);
  s.updateVideoPreview();
}

}  // namespace PropEditorAdvancedRules
