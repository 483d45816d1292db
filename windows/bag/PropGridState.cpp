// The grid's view, layout, scroll bar, selection and picks. Integer divisions drop the
// remainder throughout, as the cell arithmetic of the bag windows expects.
#include "windows/bag/PropGridState.h"

#include <algorithm>

// Works out where the cells lie, how far the grid scrolls and which props are selected. A position
// is a place in mView, an index names a prop in the category: mSel and mPicks hold indexes, while
// mCursor, mAnchor and mDropPos hold positions. EnsureView and then Layout must have run before
// positions and pixels are converted, because mCols and mLeft follow from the view's size. The
// selection methods end in SelChanged, and RepeatTick drives whatever goes on while a button is
// held.
int64_t PropGridState::PosOfCat(int64_t index) const {
  const auto it = std::find(mView.begin(), mView.end(), index);
  return it == mView.end() ? -1 : int64_t(it - mView.begin());
}

// Rebuilds a dirty view first, so the position is looked up in the current one. A position outside
// the view gives -1.
int64_t PropGridState::CatIndexAt(int64_t pos) {
  EnsureView();
  return pos < 0 || pos > LastPos() ? -1 : mView[size_t(pos)];
}

int64_t PropGridState::ItemCount() {
  EnsureView();
  return int64_t(mView.size());
}

void PropGridState::Layout() {
  const int64_t W = GridWidth(), H = GridHeight(), C = mCell, N = int64_t(mView.size());
  // At least one column, even when the grid is narrower than a cell, keeps the divisions by mCols
  // valid.
  mCols = std::max<int64_t>(1, W / C);
  // Rounds up: 9 props in 4 columns give (9 + 3) / 4 = 3 rows.
  const int64_t rows = (N + mCols - 1) / mCols;
  // The bar takes its width only if the rows do not fit without it. Recounting the columns can
  // only add rows, so the bar is still needed afterwards.
  if (H < rows * C) {
    const int64_t U = W - kBar;
    mCols = std::max<int64_t>(1, U / C);
    mLeft = std::max<int64_t>(0, (U - mCols * C) / 2);
  } else {
    mLeft = std::max<int64_t>(0, (W - mCols * C) / 2);
  }
}

int64_t PropGridState::ContentH() {
  EnsureView();
  Layout();
  if (mCols < 1) return 0;
  return (int64_t(mView.size()) + mCols - 1) / mCols * mCell;
}

void PropGridState::SetCellSize(int64_t v) {
  // Sizes other than 44 and 88 become 66.
  if (v != 44 && v != 88) v = 66;
  if (v == mCell) return;
  const bool hadFirst = mCols >= 1;
  // Keeps the first visible prop in the top row. With 4 columns of 66 and mTop at 132 that is
  // position 8; if 44 pixel cells give 6 columns, it lies in row 1 and mTop becomes 44.
  const int64_t first = hadFirst ? mCols * (mTop / mCell) : 0;
  mCell = v;
  Layout();
  if (hadFirst && mCols >= 1) mTop = (first / mCols) * mCell;
  RepaintAll();
}

void PropGridState::PruneAfterRebuild() {
  if (!mSel.empty()) {
    const std::set<int64_t> shown(mView.begin(), mView.end());
    std::erase_if(mSel, [&](int64_t k) { return !shown.count(k); });
    std::erase_if(mPicks, [&](int64_t k) { return !shown.count(k); });
  }
  // A cursor past the end moves to the last cell, but an anchor there is dropped, so the next
  // range starts afresh.
  if (mCursor > LastPos()) mCursor = LastPos();
  if (mAnchor > LastPos()) mAnchor = -1;
}

// ---------------------------------------------------------------- scrolling

int64_t PropGridState::MaxTop() { return std::max<int64_t>(0, ContentH() - GridHeight()); }

bool PropGridState::NeedsBar() { return GridHeight() < ContentH(); }

// Never more than a third of the height, which leaves room for a track: a 30 pixel grid gets
// arrows of 10. Below 3 pixels there are none.
int64_t PropGridState::ArrowLen() const { return std::min<int64_t>(14, GridHeight() / 3); }

int64_t PropGridState::ArrowAt(int64_t y) const {
  const int64_t A = ArrowLen(), H = GridHeight();
  if (A == 0) return 0;
  if (y >= 0 && y < A) return -1;
  if (y >= H - A && y < H) return 1;
  return 0;
}

// On false there is no bar to draw or hit, and the two results are left untouched.
bool PropGridState::BarThumb(int64_t& top, int64_t& length) {
  const int64_t H = GridHeight(), content = ContentH(), A = ArrowLen(), T = H - 2 * A;
  if (content <= H || T <= 0) return false;
  // The thumb's share of the track equals the visible share of the content. With H 400, content
  // 1600 and arrows of 14 the track is 372 and the thumb 93; mTop at 600 of 1200 puts it at 14 +
  // 139 = 153.
  int64_t L = std::max<int64_t>(28, (H * T) / content);
  if (L > T) L = T;
  const int64_t maxTop = MaxTop();
  top = maxTop > 0 ? A + ((T - L) * mTop) / maxTop : A;
  length = L;
  return true;
}

void PropGridState::ScrollTo(int64_t top) {
  const int64_t t = std::clamp<int64_t>(top, 0, MaxTop());
  if (t == mTop) return;
  mTop = t;
  RepaintAll();
}

// Moves no further than needed to show the whole row. With 66 pixel cells in 4 columns, position
// 13 starts at y 198; a 200 pixel grid at the top scrolls to 64.
void PropGridState::ScrollToPos(int64_t pos) {
  Layout();
  if (pos < 0 || mCols < 1) return;
  const int64_t y = (pos / mCols) * mCell;
  if (y < mTop)
    ScrollTo(y);
  else if (y + mCell > mTop + GridHeight())
    ScrollTo(y + mCell - GridHeight());
}

void PropGridState::ScrollToCat(int64_t index) {
  EnsureView();
  const int64_t pos = PosOfCat(index);
  if (pos >= 0) ScrollToPos(pos);
}

void PropGridState::InvalidatePos(int64_t pos) {
  if (pos < 0 || mCols < 1) return;
  const int64_t y = (pos / mCols) * mCell - mTop;
  if (y + mCell > 0 && y < GridHeight())
    RepaintRect(mLeft + (pos % mCols) * mCell, std::max<int64_t>(0, y), mCell, mCell);
}

void PropGridState::StartRepeat() {
  StopRepeatTimer();
  // The first repeat waits 400 ms; RepeatTick then shortens the period to 50.
  StartRepeatTimer(400);
}

void PropGridState::StopRepeat() {
  if (RepeatTimerOn()) StopRepeatTimer();
}

void PropGridState::RepeatTick() {
  const int64_t C = mCell, H = GridHeight();
  if (mAutoDir != 0) {
    // Also ends the scrolling if the button came up without the grid hearing of it.
    if (!mRangeDrag || !ButtonDown()) {
      mAutoDir = 0;
      StopRepeat();
      return;
    }
    ScrollTo(mTop + mAutoDir * std::max<int64_t>(8, C / 2));
    // The content has moved beneath a pointer that may be still, so the range is worked out again
    // from the last drag point.
    RangeTo(mDragX, mDragY);
    return;
  }
  SetRepeatPeriod(50);
  if (mArrowHeld != 0) {
    // Off the pressed arrow the scrolling pauses but the timer runs on, so returning to it
    // resumes.
    if (mArrowOver == mArrowHeld) ScrollTo(mTop + mArrowHeld * C);
    return;
  }
  if (mTrackHeld == 0) {
    StopRepeat();
    return;
  }
  int64_t top = 0, len = 0;
  if (!BarThumb(top, len)) return;
  // A page leaves one row of the old view visible: 400 high with 66 pixel cells moves 334.
  const int64_t page = std::max<int64_t>(C, H - C);
  // Paging ends once the thumb has reached the pointer, so it does not run past it and back.
  if (mTrackHeld < 0 && mTrackY < top)
    ScrollTo(mTop - page);
  else if (mTrackHeld > 0 && mTrackY >= top + len)
    ScrollTo(mTop + page);
}

// ---------------------------------------------------------------- selection

bool PropGridState::picked(int64_t index) const { return std::find(mPicks.begin(), mPicks.end(), index) != mPicks.end(); }

void PropGridState::SelChanged() {
  RepaintAll();
  if (SelectionChanged) SelectionChanged();
}

void PropGridState::SelectAll() {
  EnsureView();
  // Under a filter this takes in just the props shown.
  mSel.insert(mView.begin(), mView.end());
  SelChanged();
}

void PropGridState::DeselectAll() {
  if (mSel.empty()) return;
  mSel.clear();
  SelChanged();
}

// A position outside the view leaves nothing selected. The view must be current when this is
// called.
void PropGridState::SelectOnlyPos(int64_t pos) {
  mSel.clear();
  if (pos >= 0 && pos <= LastPos()) mSel.insert(mView[size_t(pos)]);
  SelChanged();
}

void PropGridState::SelectOnlyCat(int64_t index) {
  EnsureView();
  const int64_t pos = PosOfCat(index);
  // A prop not in the view leaves the selection as it was.
  if (pos < 0) return;
  SelectOnlyPos(pos);
  mCursor = mAnchor = pos;
  ScrollToPos(pos);
}

void PropGridState::SelectRangePos(int64_t a, int64_t b) {
  mSel.clear();
  // The ends may come in either order: 5 and 2 select 2 to 5. In an empty view the loop does not
  // run.
  const int64_t lo = std::max<int64_t>(0, std::min(a, b)), hi = std::min(LastPos(), std::max(a, b));
  for (int64_t p = lo; p <= hi; ++p) mSel.insert(mView[size_t(p)]);
  SelChanged();
}

void PropGridState::SelectCats(const std::vector<int64_t>& indexes) {
  EnsureView();
  mSel.clear();
  int64_t smallest = -1;
  for (int64_t k : indexes) {
    const int64_t pos = PosOfCat(k);
    if (pos < 0) continue;
    mSel.insert(k);
    if (smallest < 0 || pos < smallest) smallest = pos;
  }
  // The cursor goes to the topmost prop found. When none is in the view it becomes -1, and the
  // emptied selection is still reported.
  mCursor = mAnchor = smallest;
  if (smallest >= 0) ScrollToPos(smallest);
  SelChanged();
}

void PropGridState::RangeTo(int64_t x, int64_t y) {
  EnsureView();
  Layout();
  if (mView.empty() || mCols < 1) return;
  // A point outside the cells counts as the nearest edge cell, so a drag beyond the grid still
  // extends the range.
  const int64_t xs = std::max(mLeft, std::min(mLeft + mCell * mCols - 1, x));
  const int64_t ys = std::max<int64_t>(0, std::min(GridHeight() - 1, y));
  // With mLeft 18, 66 pixel cells, 4 columns and mTop 66, the point 160, 70 is column 2 of row 2,
  // position 10.
  const int64_t pos = std::min(LastPos(), (xs - mLeft) / mCell + (ys + mTop) / mCell * mCols);
  // Moves within one cell end here and cause no repaint or callback.
  if (pos == mLastRangePos) return;
  mLastRangePos = pos;
  if (mAnchor < 0) mAnchor = pos;
  if (mOrdered) {
    ExtendPicksTo(pos);
  } else {
    SelectRangePos(mAnchor, pos);
    mCursor = pos;
  }
}

// Picks and selection change together. Removing a pick leaves the order of the others intact.
void PropGridState::TogglePick(int64_t pos) {
  if (pos < 0 || pos > LastPos()) return;
  const int64_t k = mView[size_t(pos)];
  if (const auto it = std::find(mPicks.begin(), mPicks.end(), k); it == mPicks.end()) {
    mPicks.push_back(k);
    mSel.insert(k);
  } else {
    mPicks.erase(it);
    mSel.erase(k);
  }
  SelChanged();
}

void PropGridState::ExtendPicksTo(int64_t pos) {
  if (pos < 0 || pos > LastPos()) return;
  if (mPicks.empty()) return TogglePick(pos);
  const int64_t i = PosOfCat(mPicks.back());
  // The last pick can be missing from the view; there is then no place to extend from.
  if (i < 0) return TogglePick(pos);
  bool added = false;
  // Picks are added in the order walked: from a last pick at 5 to position 2 come 4, 3 and 2.
  const int64_t step = i < pos ? 1 : -1;
  for (int64_t p = i; p != pos;) {
    p += step;
    const int64_t k = mView[size_t(p)];
    // A prop already selected keeps its earlier place in the order.
    if (mSel.count(k)) continue;
    mPicks.push_back(k);
    mSel.insert(k);
    added = true;
  }
  if (added) SelChanged();
}

void PropGridState::ClearPicks() {
  if (mPicks.empty() && mSel.empty()) return;
  mPicks.clear();
  mSel.clear();
  SelChanged();
}

void PropGridState::SetOrderedPick(bool on) {
  mOrdered = on;
  mPicks.clear();
  mSel.clear();
  mAnchor = mCursor = -1;
  SelChanged();
}

// ---------------------------------------------------------------- drops

int64_t PropGridState::DropViewPosAt(int64_t x, int64_t y) {
  EnsureView();
  Layout();
  const int64_t n = int64_t(mView.size());
  if (n == 0 || mCols < 1) return 0;
  int64_t column = x < mLeft ? 0 : std::min(mCols - 1, (x - mLeft) / mCell);
  const int64_t row = std::max<int64_t>(0, (mTop + y) / mCell);
  int64_t p = row * mCols + column;
  if (p >= n) return n;
  // The right half of a cell means the gap behind it. With mLeft 18 and 66 pixel cells, x 120 is
  // 36 pixels into column 1, so the gap is 2.
  if (x - (mLeft + column * mCell) >= mCell / 2) ++p;
  return std::min(p, n);
}

int64_t PropGridState::DropIndexForPos(int64_t pos) {
  EnsureView();
  const int64_t n = int64_t(mView.size());
  if (n == 0) return 0;
  if (pos < 0 || pos > n) pos = n;
  // The view runs from high indexes to low, so landing before a prop means the index above it. In
  // the view 4, 3, 2, 1, 0 gap 0 gives 5, gap 2 gives 3 and the end gives 0.
  return pos < n ? mView[size_t(pos)] + 1 : mView[size_t(n - 1)];
}

void PropGridState::ShowDropAt(int64_t x, int64_t y) {
  const int64_t p = DropViewPosAt(x, y);
  // Drag moves within the same gap cause no repaint.
  if (p == mDropPos) return;
  mDropPos = p;
  RepaintAll();
}

void PropGridState::ClearDrop() {
  if (mDropPos == -1) return;
  mDropPos = -1;
  RepaintAll();
}

bool PropGridState::AutoScrollForDrop(int64_t y) {
  if (y >= kBar && y < GridHeight() - kBar) return false;
  const double now = NowUS();
  // At most one step each 60 ms, however often the drag calls.
  if (now - mDropScrollUS < 60000) return false;
  mDropScrollUS = now;
  const int64_t step = std::max<int64_t>(8, mCell / 3), before = mTop;
  ScrollTo(y < kBar ? mTop - step : mTop + step);
  // False at either end of the content, where ScrollTo had nothing left to move.
  return mTop != before;
}
