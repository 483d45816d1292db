// Held frames of animated props and the prop editor guard.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "graphics/MyPicture.h"
#include "platform/gui/Screen.h"
#include "props/PropAnimHolds.h"
#include "props/PropCache.h"
#include "props/PropM.h"

namespace PropM {

std::function<void()> ShowPropEditor;

namespace {
// Absent until the first pause or seek.
std::unique_ptr<std::unordered_map<int64_t, int64_t>> mAnimPropLockedFrame;

std::shared_ptr<PropInfo> animated(int64_t id) {
  auto p = PROPfind(id, 0);
  return p && !p->webpFrames.empty() ? p : nullptr;
}

// Needs at least one frame, which animated() ensures. With three frames, -1 becomes 0 and 7
// becomes 2.
int64_t clampFrame(const PropInfo& p, int64_t frame) {
  return std::clamp<int64_t>(frame, 0, int64_t(p.webpFrames.size()) - 1);
}

// The frame must already be clamped. A null frame keeps the picture shown before, though the index
// moves on.
void show(PropInfo& p, int64_t frame) {
  p.webpFrameIndex = frame;
  if (const auto& pic = p.webpFrames[size_t(frame)]) p.PROP = pic->RBPicture(true);
  p.updateProp();
}

void hold(int64_t id, int64_t frame) {
  if (!mAnimPropLockedFrame) mAnimPropLockedFrame = std::make_unique<std::unordered_map<int64_t, int64_t>>();
  (*mAnimPropLockedFrame)[id] = frame;
}
}  // namespace

void PausePropAnim(int64_t id) {
  if (auto p = animated(id)) hold(id, clampFrame(*p, p->webpFrameIndex));
}

// Needs no cached prop, so a hold can be lifted after its prop has been pruned.
void PlayPropAnim(int64_t id) {
  if (mAnimPropLockedFrame) mAnimPropLockedFrame->erase(id);
}

// Lifts the hold first, so the prop isn't left locked at its old frame.
void RestartPropAnim(int64_t id) {
  PlayPropAnim(id);
  if (auto p = animated(id)) show(*p, 0);
}

// Leaves the prop held at the frame it seeks, until PlayPropAnim or RestartPropAnim.
void SeekPropFrame(int64_t id, int64_t frame) {
  auto p = animated(id);
  if (!p) return;
  frame = clampFrame(*p, frame);
  hold(id, frame);
  show(*p, frame);
}

// -1 means not held, as 0 is a valid held frame.
int64_t GetAnimLockedFrame(int64_t id) {
  if (!mAnimPropLockedFrame) return -1;
  auto it = mAnimPropLockedFrame->find(id);
  return it == mAnimPropLockedFrame->end() ? -1 : it->second;
}

// More than a query: when the editor is open it beeps and calls ShowPropEditor, if set.
bool PropEditorInUse() {
  if (!propEditorOpen) return false;
  fw::Beep();
  if (ShowPropEditor) ShowPropEditor();
  return true;
}

void ResetAnimHolds() { mAnimPropLockedFrame.reset(); }

}  // namespace PropM
