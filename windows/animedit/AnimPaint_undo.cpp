// The animation editor's paint undo: groups of frame copies taken before each action.
#include "graphics/MyPicture.h"
#include "windows/animedit/AnimFramesState.h"

namespace {
// Counts 4 bytes per pixel, so a 220 by 220 copy weighs 193600 bytes. A null copy counts as
// nothing.
int64_t copyBytes(const std::shared_ptr<MyPicture>& p) { return p ? p->Width * p->Height * 4 : 0; }
}  // namespace

int64_t AnimFramesState::UndoBytes() const {
  int64_t n = 0;
  for (const auto& p : paintSnapshot) n += copyBytes(p);
  return n;
}

// Counts the places where the id changes between neighbours, so ids 5, 5, 6 give 2. This relies on
// the entries of one group standing side by side, as the push adds them.
int64_t AnimFramesState::UndoGroupCount() const {
  if (paintSnapshotGroup.empty()) return 0;
  int64_t n = 1;
  for (size_t i = 1; i < paintSnapshotGroup.size(); ++i) n += paintSnapshotGroup[i] != paintSnapshotGroup[i - 1];
  return n;
}

// Removes the run of equal ids at the front. Picture, frame index and group id share a position in
// three lists, so the same number of entries leaves each; the min keeps an erase within a shorter
// list.
void AnimFramesState::PaintSnapshotPopOldestGroup() {
  if (paintSnapshotGroup.empty()) return;
  const int64_t g = paintSnapshotGroup.front();
  size_t n = 0;
  while (n < paintSnapshotGroup.size() && paintSnapshotGroup[n] == g) ++n;
  paintSnapshot.erase(paintSnapshot.begin(), paintSnapshot.begin() + std::min(n, paintSnapshot.size()));
  paintSnapshotFrame.erase(paintSnapshotFrame.begin(),
                           paintSnapshotFrame.begin() + std::min(n, paintSnapshotFrame.size()));
  paintSnapshotGroup.erase(paintSnapshotGroup.begin(), paintSnapshotGroup.begin() + n);
}

void AnimFramesState::PaintSnapshotPush() {
  if (allFrames.empty()) return;
  // During a stroke the frames it began on are stored, the same ones the drawing uses. Otherwise
  // the targets are worked out afresh.
  const std::vector<int64_t> targets = paintStrokeOn ? paintStrokeFrames : paintTargets();
  while (UndoGroupCount() >= kMaxUndoGroups) PaintSnapshotPopOldestGroup();
  const int64_t g = paintNextGroupId++;
  // The copies are gathered aside first, because the group's total size must be known before older
  // groups are dropped to make room.
  std::vector<std::shared_ptr<MyPicture>> copies;
  std::vector<int64_t> indexes;
  int64_t groupBytes = 0;
  for (int64_t i : targets) {
    if (i < 0 || i >= int64_t(allFrames.size())) continue;
    const auto& f = allFrames[size_t(i)];
    if (!f || f->Width < 1 || f->Height < 1) continue;
    auto copy = f->MakeCopy(1.0f, GdiPlus::Format32bppPARGB);
    // A frame that cannot be copied is left out of the group, so undo will not touch it.
    if (!copy) continue;
    groupBytes += copyBytes(copy);
    copies.push_back(copy);
    indexes.push_back(i);
  }
  // Whole-animation groups are large: older groups go until the new one fits the bound.
  while (!paintSnapshotGroup.empty() && UndoBytes() + groupBytes > kUndoByteLimit) PaintSnapshotPopOldestGroup();
  // The size loop above also ends when nothing is left to drop, so a single group larger than the
  // limit is still stored.
  for (size_t k = 0; k < copies.size(); ++k) {
    paintSnapshot.push_back(copies[k]);
    paintSnapshotFrame.push_back(indexes[k]);
    paintSnapshotGroup.push_back(g);
  }
}

bool AnimFramesState::PaintUndo() {
  if (paintSnapshotGroup.empty() || windowClosed) return false;
  const int64_t g = paintSnapshotGroup.back();
  // Walks back from the newest entry until the id changes, so an action over many frames is undone
  // in one call. If the three lists differ in length the loop stops, since their positions would
  // no longer match.
  while (!paintSnapshotGroup.empty() && paintSnapshotGroup.back() == g) {
    if (paintSnapshot.size() != paintSnapshotGroup.size() || paintSnapshotFrame.size() != paintSnapshotGroup.size())
      break;
    auto copy = paintSnapshot.back();
    const int64_t index = paintSnapshotFrame.back();
    paintSnapshot.pop_back();
    paintSnapshotFrame.pop_back();
    paintSnapshotGroup.pop_back();
    // The stored copy itself becomes the frame, with no further copying. Its entry is already gone
    // from the lists, so later drawing on the frame does not alter an undo copy. An index no
    // longer in the animation is dropped.
    if (index >= 0 && index < int64_t(allFrames.size()) && copy) allFrames[size_t(index)] = copy;
  }
  showFrame();
  return true;
}
