// The animation editor's one-frame clipboard and frame deletion.
#include "graphics/MyPicture.h"
#include "windows/animedit/AnimFramesState.h"

// Copies, pastes and deletes single frames, keeping each frame's delay in step with its picture.
// Paste and delete change allFrames and allDelays, then call trimToLastFrame, which moves the trim
// end to the new last frame, and finish with updateInfo and showFrame. Both refuse while a
// tracking run is on, since the frame indexes would shift under it.
int64_t AnimFramesState::trimToLastFrame() {
  const int64_t last = int64_t(allFrames.size()) - 1;
  trimEnd = last;
  ctl.sldTrimStartMax = ctl.sldTrimEndMax = last;
  View().SetControlMaximum("sldTrimStart", last);
  View().SetControlMaximum("sldTrimEnd", last);
  setSlider(ctl.sldTrimEnd, "sldTrimEnd", last);
  return last;
}

void AnimFramesState::CopyCurrentFrame() {
  if (currentFrame < 0 || currentFrame >= int64_t(allFrames.size())) return;
  const auto& frame = allFrames[size_t(currentFrame)];
  if (!frame) return;
  frameClipboard = frame->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  frameClipboardDelay = DelayAt(currentFrame);
}

void AnimFramesState::PasteFrameAfterCurrent() {
  if (!frameClipboard || allFrames.empty() || windowClosed || refusedWhileTracking()) return;
  const int64_t target = std::max<int64_t>(0, currentFrame + 1);
  auto copy = frameClipboard->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  if (!copy) return;
  // With 3 frames and currentFrame 2 the target is 3, past the last index 2, so the copy is
  // appended.
  if (target > int64_t(allFrames.size()) - 1) {
    allFrames.push_back(copy);
  } else {
    allFrames.insert(allFrames.begin() + target, copy);
  }
  // The delay goes beside its frame; a short delay list is filled with the 100 ms every
  // reader counts for a missing entry, so the delays behind stay with their frames.
  if (int64_t(allDelays.size()) < target) allDelays.resize(size_t(target), 100);
  allDelays.insert(allDelays.begin() + target, frameClipboardDelay);
  ++frameSetGeneration;
  trimToLastFrame();
  currentFrame = target;
  updateInfo();
  showFrame();
}

void AnimFramesState::DeleteCurrentFrame() {
  if (allFrames.empty() || currentFrame < 0 || currentFrame >= int64_t(allFrames.size())) return;
  if (windowClosed || refusedWhileTracking()) return;
  // A single remaining frame is refused with a beep, so deletion cannot empty the set.
  if (allFrames.size() == 1) {
    View().SystemBeep();
    return;
  }
  allFrames.erase(allFrames.begin() + currentFrame);
  if (currentFrame < int64_t(allDelays.size())) allDelays.erase(allDelays.begin() + currentFrame);
  ++frameSetGeneration;
  const int64_t last = trimToLastFrame();
  // Deleting from 5 frames with the start at 4 leaves last at 3, so the start has to follow. The
  // handler is called directly because trimStart changes there, not in setSlider.
  if (ctl.sldTrimStart > last) {
    setSlider(ctl.sldTrimStart, "sldTrimStart", last);
    TrimStartSliderChanged(last);
  }
  if (currentFrame > last) currentFrame = last;
  updateInfo();
  showFrame();
}
