// Presses, drags, releases, hover and the drag reorder.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "ui/themedlist/ThemedList.h"

// Tries the scroll bar, the header, a contextual click, the owner's CellClick, a double click and
// finally the selection, in that order. What it records here decides how the following drag and
// release are read.
bool ThemedList::HandleMouseDown(int64_t x, int64_t y) {
  EnsureView();
  LayoutColumns();
  if (TrueWindow()) SetFocus();
  mDownX = x;
  mDownY = y;
  mDragging = false;
  mDragRefusedSaid = false;
  mPressRow = -1;
  mCollapseOnUp = -1;

  if (NeedsBar() && x >= ContentW()) {
    if (y < HeaderH()) return true;
    const int64_t b = y - HeaderH();
    if (const int64_t arrow = ArrowAt(b); arrow != 0) {
      mArrowHeld = mArrowOver = arrow;
      // The first step happens at once and timer job 1 is started for the held arrow; arrow is
      // also the direction, -1 or 1.
      ScrollTo(mTop + arrow * mRowH);
      StartTimer(1);
    } else if (int64_t t = 0, len = 0; BarThumb(t, len)) {
      if (t <= b && b < t + len) {
        mBarDrag = true;
        // Remembers where the thumb was gripped, so it doesn't jump under the pointer when
        // dragged.
        mBarGrab = b - t;
      } else {
        mTrackHeld = b < t ? -1 : 1;
        mTrackY = b;
        ScrollTo(mTop + PageRows() * mTrackHeld * mRowH);
        StartTimer(2);
      }
    }
    RepaintAll();
    return true;
  }

  if (y < HeaderH()) {
    const int64_t col = ColumnAtX(x);
    if (col >= 0 && !(HeaderPressed && HeaderPressed(*this, col))) CycleSort(col);
    return true;
  }

  int64_t row = RowAtY(y);
  const int64_t col = ColumnAtX(x);
  // A shared pointer, so the row outlives a handler that removes it from the list.
  const RowPtr pressed = row >= 0 ? mRows[size_t(mView[size_t(row)])] : nullptr;
  const uint64_t serial = mSerial;
  // After a raise the row is looked up again by identity; when it left the view the press
  // goes no further.
  auto refind = [&] {
    if (mSerial == serial) return true;
    row = IndexOfRow(pressed.get());
    return row >= 0;
  };

  if (mPlatform->ContextClick()) {
    if (row >= 0) {
      // A contextual click on a selected row keeps a multiple selection whole, so a menu can act
      // on all of it.
      if (!pressed->Selected) SelectOnly(row);
      if (refind()) mCursor = mAnchor = row;
    }
    if (ContextClick) ContextClick(*this, row, x, y);
    return true;
  }
  if (row < 0) {
    DeselectAll();
    return true;
  }

  if (col >= 0 && CellClick) {
    const bool consumed = CellClick(*this, row, col, x - mColX[size_t(col)], y - RowY(row));
    if (consumed) {
      // Zero keeps a consumed press from serving as the first half of a double click.
      mLastClickUS = 0;
      return true;
    }
    if (!refind()) return true;
  }

  const double now = mPlatform->Microseconds();
  // A double click needs the same row, under half a second and at most 4 pixels of movement on
  // each axis. Clearing the time afterwards keeps a third quick press from firing the action
  // again.
  if (row == mLastClickRow && now - mLastClickUS < 500000 && std::llabs(x - mLastClickX) <= 4 &&
      std::llabs(y - mLastClickY) <= 4) {
    mLastClickUS = 0;
    if (RowAction) RowAction(*this, row);
    return true;
  }

  mLastClickUS = now;
  mLastClickRow = row;
  mLastClickX = x;
  mLastClickY = y;
  if (mMulti && mPlatform->ShiftDown() && mAnchor >= 0) {
    // The anchor stays put, so a further Shift click extends from the same row.
    SelectRange(mAnchor, row);
  } else if (mMulti && CmdKey()) {
    pressed->Selected = !pressed->Selected;
    mAnchor = row;
    SelChanged();
  } else if (pressed->Selected && SelectedCount() >= 2) {
    // Pressing inside a multiple selection may be the start of a drag, so narrowing it to this row
    // waits for the release.
    mCollapseOnUp = row;
    mAnchor = row;
  } else {
    SelectOnly(row);
    if (!refind()) return true;
    mAnchor = row;
  }
  if (!refind()) return true;
  // A handler may have moved the row, so the pending index is refreshed along with the others.
  if (mCollapseOnUp >= 0) mCollapseOnUp = row;
  mCursor = row;
  mPressRow = row;
  return true;
}

void ThemedList::HandleMouseDrag(int64_t x, int64_t y) {
  if (mBarDrag) {
    int64_t t = 0, len = 0;
    if (!BarThumb(t, len)) return;
    const int64_t travel = ViewH() - 2 * ArrowLen() - len;
    if (travel < 1) return;
    const int64_t p = std::clamp<int64_t>(y - HeaderH() - mBarGrab - ArrowLen(), 0, travel);
    // Maps the thumb's travel to the scroll range: with a travel of 200, p at 50 and MaxTop at
    // 1000, the list scrolls to 250.
    ScrollTo(int64_t(double(MaxTop()) * double(p)) / travel);
    return;
  }
  if (mArrowHeld != 0) {
    // Off the held arrow this becomes 0 or the other arrow, while mArrowHeld keeps the one
    // pressed.
    const int64_t over = NeedsBar() && x >= ContentW() ? ArrowAt(y - HeaderH()) : 0;
    if (over != mArrowOver) {
      mArrowOver = over;
      RepaintAll();
    }
    return;
  }
  if (mTrackHeld != 0) {
    mTrackY = y - HeaderH();
    return;
  }
  DragRows(x, y);
}

void ThemedList::HandleMouseUp(int64_t, int64_t) {
  if (mBarDrag || mArrowHeld != 0 || mTrackHeld != 0) {
    mBarDrag = false;
    mArrowHeld = 0;
    mTrackHeld = 0;
    StopTimer();
    RepaintAll();
    return;
  }
  if (!mDragging) {
    // No drag came of the press, so the postponed narrowing of the selection happens now.
    if (mCollapseOnUp >= 0) {
      const int64_t row = mCollapseOnUp;
      mCollapseOnUp = -1;
      SelectOnly(row);
    }
    mPressRow = -1;
    return;
  }
  Drop();
}

void ThemedList::UpdateHover(int64_t x, int64_t y) {
  EnsureView();
  LayoutColumns();
  int64_t row = -1, col = -1, header = -1, arrow = 0;
  bool bar = false;
  if (NeedsBar() && x >= ContentW()) {
    if (y >= HeaderH()) {
      arrow = ArrowAt(y - HeaderH());
      bar = arrow == 0;
    }
  } else if (y < HeaderH()) {
    header = ColumnAtX(x);
  } else {
    row = RowAtY(y);
    if (row >= 0) col = ColumnAtX(x);
  }
  // A change of row repaints just the old and the new one; a change in the header or bar repaints
  // everything.
  if (row != mHoverRow) {
    const int64_t old = mHoverRow;
    mHoverRow = row;
    InvalidateRowAt(old);
    InvalidateRowAt(row);
  }
  mHoverCol = col;
  if (header != mHeaderHover || bar != mBarHover || arrow != mArrowOver) {
    mHeaderHover = header;
    mBarHover = bar;
    mArrowOver = arrow;
    RepaintAll();
  }
  if (row >= 0 && col >= 0) {
    mOverCellSaid = true;
    if (MouseOverCell) MouseOverCell(*this, row, col, x - mColX[size_t(col)], y - RowY(row));
  } else if (mOverCellSaid) {
    // The flag makes leaving the cells be reported once, not on every move outside them.
    mOverCellSaid = false;
    if (MouseOverCell) MouseOverCell(*this, -1, -1, 0, 0);
  }
}

// ------------------------------------------------------------------ drag reorder

void ThemedList::DragRows(int64_t x, int64_t y) {
  if (mPressRow < 0 || !mAllowDrag) return;
  if (!mDragging) {
    // Movement under 5 pixels on both axes still counts as a click.
    if (std::llabs(x - mDownX) < 5 && std::llabs(y - mDownY) < 5) return;
    if (mSortCol >= 0 || !mFilter.empty()) {
      if (!mDragRefusedSaid) {
        // Drag events keep coming, so the refusal is raised once per press.
        mDragRefusedSaid = true;
        if (DragRefused) DragRefused(*this, mSortCol >= 0);
      }
      return;
    }
    mDragging = true;
    mCollapseOnUp = -1;
  }
  mDragY = y;
  mDropBefore = DropIndexAtY(y);
  const int64_t half = mRowH / 2;
  // Near the top or bottom edge job 3 is started, but not again while it runs, since a restart
  // would put off its next tick.
  if ((y < HeaderH() + half || y > Height() - half) && !(mTimerJob == 3 && mTimer->Running())) StartTimer(3);
  RepaintAll();
}

// Gives the gap nearest the pointer, from 0 to the row count. With rows 20 high and no scroll, 29
// pixels below the header gives 1 and 31 gives 2.
int64_t ThemedList::DropIndexAtY(int64_t y) const {
  const double q = double(y - HeaderH() + mTop) / double(mRowH);
  return std::clamp<int64_t>(int64_t(std::llround(q)), 0, int64_t(mView.size()));
}

void ThemedList::Drop() {
  // The drag state is cleared before the handler is raised, so the handler finds the drag already
  // over.
  mDragging = false;
  StopTimer();
  const int64_t index = mDropBefore;
  mDropBefore = -1;
  RepaintAll();
  const Rows rows = SelectedRows();
  if (rows.empty() || index < 0) return;
  const int64_t first = IndexOfRow(rows.front().get());
  const int64_t last = IndexOfRow(rows.back().get());
  const int64_t n = int64_t(rows.size()) - 1;
  // An unbroken block dropped on itself or at its own edges changes nothing: for rows 3 to 5 that
  // is any index from 3 to 6.
  if (last - first == n && index >= first && index <= last + 1) return;
  if (DragReorder) DragReorder(*this, rows, index);
}

// The index counts positions before the move, and moved rows keep their model order whatever the
// order of the argument. Moving B and D to 4 in A B C D E gives A C B D E.
void ThemedList::MoveRowsTo(const Rows& rows, int64_t index) {
  if (mSortCol >= 0 || !mFilter.empty() || rows.empty()) return;
  EnsureView();
  // Cursor and anchor are view indexes that the move makes stale, so their rows are held here and
  // looked up again after the rebuild.
  const RowPtr current = RowAt(mCursor), anchor = RowAt(mAnchor);
  std::unordered_set<const ThemedListRow*> set;
  for (const auto& r : rows)
    if (r) set.insert(r.get());
  Rows moved;
  for (const auto& r : mRows)
    if (set.count(r.get())) moved.push_back(r);
  if (moved.empty()) return;
  // A negative target counts as the top.
  index = std::max<int64_t>(0, index);
  Rows order;
  order.reserve(mRows.size());
  for (size_t pos = 0; pos < mRows.size(); ++pos) {
    if (int64_t(pos) == index) order.insert(order.end(), moved.begin(), moved.end());
    if (!set.count(mRows[pos].get())) order.push_back(mRows[pos]);
  }
  if (index >= int64_t(mRows.size())) order.insert(order.end(), moved.begin(), moved.end());
  mRows = std::move(order);
  Touch();
  mCursor = mAnchor = -1;
  mViewDirty = true;
  EnsureView();
  mCursor = IndexOfRow(current.get());
  mAnchor = IndexOfRow(anchor.get());
  RepaintAll();
}

// Scrolls one row when y is near an edge, at most once every 150 ms however often it is called.
// Returns true only if the list really moved, so being at the end of the range gives false.
bool ThemedList::AutoScrollForDrop(int64_t y) {
  EnsureView();
  const int64_t band = std::max<int64_t>(8, mRowH / 2);
  int64_t direction = 0;
  if (y >= Height() - band) direction = 1;
  else if (y < HeaderH() + band) direction = -1;
  if (direction == 0) return false;
  const double now = mPlatform->Microseconds();
  if (now - mDropScrollUS < 150000) return false;
  mDropScrollUS = now;
  const int64_t before = mTop;
  ScrollTo(mTop + direction * mRowH);
  return mTop != before;
}
