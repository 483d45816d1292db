// The grid's presses, sweeps, releases, hover, wheel and keys. A press always starts a
// fresh gesture, so a release lost to another window leaves nothing stuck.
#include <algorithm>
#include <cstdlib>

#include "platform/gui/Keyboard.h"
#include "windows/bag/PropGridState.h"

namespace {
// In microseconds: a second press on the same cell less than half a second after the first counts
// as a double click.
constexpr double kDoubleClickUS = 500000;
}

// Turns a point in the control into a view position, or -1 for the margins, the scroll bar and the
// space after the last prop. With cells of 66, four columns, mLeft 0 and mTop 66, the point (140,
// 10) gives column 2 and row 76 / 66 = 1, so position 6.
int64_t PropGridState::CellAt(int64_t x, int64_t y) {
  if (x < mLeft || x >= mLeft + mCell * mCols) return -1;
  if (inBar(x)) return -1;
  const int64_t column = (x - mLeft) / mCell, row = (y + mTop) / mCell;
  // Integer division rounds toward zero, so a point slightly above the content would land in row 0
  // without the test on y + mTop.
  if (column < 0 || column >= mCols || y + mTop < 0) return -1;
  const int64_t pos = row * mCols + column;
  return pos > LastPos() ? -1 : pos;
}

void PropGridState::HandleMouseDown(int64_t x, int64_t y, Mods mods) {
  EnsureView();
  Layout();
  TakeFocus();
  mCollapseOnUp = mToggleOnUp = -1;
  // Clearing mKeysToChat gives the keyboard back to the grid, since HandleKey declines every key
  // while it is set.
  mKeysToChat = mDragArmed = mDragOutDone = mRangeDrag = false;
  mPressX = x;
  mPressY = y;

  if (inBar(x)) {
    int64_t top = 0, len = 0;
    if (const int64_t arrow = ArrowAt(y); arrow != 0) {
      mArrowHeld = mArrowOver = arrow;
      ScrollTo(mTop + arrow * mCell);
      StartRepeat();
    } else if (BarThumb(top, len) && y >= top && y < top + len) {
      mBarDrag = true;
      // Keeping the distance from the thumb's top to the pointer lets the drag move the thumb
      // without a jump.
      mBarGrab = y - top;
    } else if (BarThumb(top, len)) {
      const int64_t direction = y < top ? -1 : 1;
      mTrackHeld = direction;
      mTrackY = y;
      // A page is the height less one cell, so one row's height stays in sight: 330 with cells of
      // 66 scrolls by 264. A very low control still moves a whole cell.
      ScrollTo(mTop + direction * std::max(mCell, GridHeight() - mCell));
      StartRepeat();
    }
    RepaintAll();
    return;
  }

  const int64_t p = CellAt(x, y);
  const int64_t k = p >= 0 ? mView[size_t(p)] : -1;
  // A context press on a selected prop keeps the whole selection, while an unselected one first
  // becomes the only selection. Ordered picks are left alone, and the handler gets -1 over empty
  // space.
  if (mods.contextual) {
    if (!mOrdered && k >= 0) {
      if (!mSel.count(k)) SelectOnlyPos(p);
      mCursor = mAnchor = p;
    }
    if (ContextClick) ContextClick(k, x, y);
    return;
  }
  if (mOrdered) {
    if (p < 0) {
      ClearPicks();
      return;
    }
    if (mods.shift && !mPicks.empty())
      ExtendPicksTo(p);
    else
      TogglePick(p);
    mCursor = p;
    mRangeDrag = true;
    mLastRangePos = p;
    return;
  }
  if (p < 0) {
    DeselectAll();
    mAnchor = -1;
    mRangeDrag = true;
    mLastRangePos = -1;
    return;
  }
  const double now = NowUS();
  if (p == mLastClickPos && now - mLastClickUS < kDoubleClickUS) {
    // Resetting the time stops a third quick press from counting as another double click. The drag
    // is not armed on this path, so the second press cannot turn into a drag out.
    mLastClickUS = 0;
    if (ItemAction) ItemAction(k);
    return;
  }
  mLastClickUS = now;
  mLastClickPos = p;
  if (mods.shift && mAnchor >= 0) {
    SelectRangePos(mAnchor, p);
  } else if (mods.cmd && mSel.count(k)) {
    mToggleOnUp = p;
    mAnchor = p;
  } else if (mods.cmd) {
    mSel.insert(k);
    SelChanged();
    mAnchor = p;
  } else if (mSel.count(k) && mSel.size() >= 2) {
    mCollapseOnUp = p;
    mAnchor = p;
  } else {
    SelectOnlyPos(p);
    mAnchor = p;
  }
  mCursor = p;
  mDragArmed = mSel.count(k) > 0 || mods.cmd;
  mDragFrom = k;
}

void PropGridState::HandleMouseDrag(int64_t x, int64_t y) {
  if (mBarDrag) {
    int64_t top = 0, len = 0;
    if (!BarThumb(top, len)) return;
    const int64_t a = ArrowLen(), track = GridHeight() - 2 * a - len;
    if (track < 1) return;
    // Converts the thumb's place on its track into a scroll offset. With a track of 200 and a
    // MaxTop of 1000, an offset of 50 scrolls to 250. The track was checked above because it is
    // the divisor.
    const int64_t offset = std::clamp<int64_t>(y - mBarGrab - a, 0, track);
    ScrollTo(MaxTop() * offset / track);
    return;
  }
  if (mArrowHeld != 0) {
    const int64_t over = x >= GridWidth() - kBar ? ArrowAt(y) : 0;
    if (over != mArrowOver) {
      mArrowOver = over;
      RepaintAll();
    }
    return;
  }
  if (mTrackHeld != 0) {
    mTrackY = y;
    return;
  }
  if (mDragOutDone) return;
  if (mDragArmed) {
    // A move of less than 4 pixels on both axes still counts as a click, so a slightly unsteady
    // hand does not start a drag.
    if (std::abs(x - mPressX) < 4 && std::abs(y - mPressY) < 4) return;
    mDragArmed = false;
    mDragOutDone = true;
    mCollapseOnUp = mToggleOnUp = -1;
    mDragOutX = x, mDragOutY = y;
    if (DragOut) DragOut(mDragFrom);
    return;
  }
  if (mRangeDrag) {
    mDragX = x;
    mDragY = y;
    RangeTo(x, y);
    // A sweep past the top or bottom edge sets the scroll direction. The timer is started only
    // when idle, so further moves do not restart its period.
    mAutoDir = y < 0 ? -1 : (y >= GridHeight() ? 1 : 0);
    if (mAutoDir != 0 && !RepeatTimerOn()) StartRepeatTimer(80);
  }
}

void PropGridState::HandleMouseUp() {
  if (mBarDrag || mArrowHeld != 0 || mTrackHeld != 0) {
    mBarDrag = false;
    mArrowHeld = mTrackHeld = 0;
    StopRepeat();
    RepaintAll();
    return;
  }
  mDragArmed = mDragOutDone = false;
  if (mRangeDrag) {
    mRangeDrag = false;
    mAutoDir = 0;
    StopRepeat();
  }
  if (mCollapseOnUp >= 0) {
    SelectOnlyPos(mCollapseOnUp);
    mCollapseOnUp = -1;
  }
  if (mToggleOnUp >= 0) {
    // The view may have shrunk since the press, so the position is checked before the lookup. The
    // event is raised only if the prop was still selected.
    if (mToggleOnUp <= LastPos() && mSel.erase(mView[size_t(mToggleOnUp)])) SelChanged();
    mToggleOnUp = -1;
  }
}

void PropGridState::UpdateHover(int64_t x, int64_t y) {
  EnsureView();
  Layout();
  int64_t position = -1, arrow = 0;
  bool onTrack = false;
  if (inBar(x)) {
    arrow = ArrowAt(y);
    onTrack = arrow == 0;
  } else {
    position = CellAt(x, y);
  }
  if (position != mHover) {
    const int64_t old = mHover;
    mHover = position;
    InvalidatePos(old);
    InvalidatePos(position);
    const int64_t k = position >= 0 ? mView[size_t(position)] : -1;
    const std::string tip = k >= 0 ? TipFor(k) : std::string();
    if (tip != mTip) SetTip(tip);
    if (HoverChanged) HoverChanged(k);
  }
  if (onTrack != mBarHover || arrow != mArrowOver) {
    mBarHover = onTrack;
    mArrowOver = arrow;
    RepaintAll();
  }
}

void PropGridState::HandleMouseExit() {
  if (mHover >= 0) {
    const int64_t old = mHover;
    mHover = -1;
    InvalidatePos(old);
    if (HoverChanged) HoverChanged(-1);
  }
  if (mBarHover || mArrowOver != 0) {
    mBarHover = false;
    mArrowOver = 0;
    RepaintAll();
  }
  if (!mTip.empty()) SetTip("");
}

bool PropGridState::HandleWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) {
  (void)dx;
  if (dy == 0) return false;
  ScrollTo(mTop + dy * mCell);
  // Scrolling puts another cell under a pointer that has not moved, so hover has to be worked out
  // again.
  UpdateHover(x, y);
  return true;
}

bool PropGridState::HandleKey(const std::string& key, Mods mods) {
  if (key.empty() || mKeysToChat || mOrdered) return false;
  if (mods.cmd) {
    if (key == "a" || key == "A") {
      SelectAll();
      return true;
    }
    return false;
  }
  // The cast keeps bytes above 127 positive, so the first byte of an accented UTF-8 character
  // counts as typed text and not as a control code.
  const int code = static_cast<unsigned char>(key[0]);
  // Only a typed character sends the rest of the keys to the chat line: a function key (a
  // macro key, say) is declined alone and leaves the grid answering keys.
  if (code >= 32 && code != 127) {
    if (!fw::Keyboard::IsUntypedKey(key)) mKeysToChat = true;
    return false;
  }
  EnsureView();
  Layout();
  const int64_t last = LastPos(), c = std::max<int64_t>(0, mCursor);
  // A page is the number of whole visible rows times the columns: height 300, cells of 66 and four
  // columns give 16. At least one row is counted.
  const int64_t page = std::max<int64_t>(1, GridHeight() / mCell) * mCols;
  int64_t target = 0;
  switch (code) {
    case 28: target = c - 1; break;
    case 29: target = c + 1; break;
    case 30: target = c - mCols; break;
    case 31: target = c + mCols; break;
    case 1: target = 0; break;
    case 4: target = last; break;
    case 11: target = c - page; break;
    case 12: target = c + page; break;
    case 3:
    case 13:
      // The cursor indexes mView directly here, so one that is unset or beyond the end must be
      // refused first.
      if (mCursor < 0 || mCursor > last) return false;
      if (ItemAction) ItemAction(mView[size_t(mCursor)]);
      return true;
    case 127:
      if (mSel.empty()) return false;
      if (DeleteRequested) DeleteRequested();
      return true;
    default: return false;
  }
  // With no props the last position is -1, and a clamp from 0 to -1 would be undefined. The key
  // still counts as handled.
  if (mView.empty()) return true;
  // Without a cursor the first movement key lands on the first cell, whichever key it was.
  if (mCursor < 0) target = 0;
  target = std::clamp<int64_t>(target, 0, last);
  if (!mods.shift) {
    SelectOnlyPos(target);
    mAnchor = target;
  } else {
    // The anchor stays put while Shift is held, so the range grows or shrinks from one end: from
    // 5, two steps right select 5 to 7.
    if (mAnchor < 0) mAnchor = std::max<int64_t>(0, mCursor);
    SelectRangePos(mAnchor, target);
  }
  mCursor = target;
  ScrollToPos(target);
  return true;
}
