// Vertical geometry, scrolling, the list's own scroll bar and its repeat timer.
#include <algorithm>

#include "ui/themedlist/ThemedList.h"

int64_t ThemedList::ViewH() const { return std::max<int64_t>(0, Height() - HeaderH()); }

int64_t ThemedList::ContentH() {
  EnsureView();
  return int64_t(mView.size()) * mRowH;
}

int64_t ThemedList::ContentW() { return NeedsBar() ? std::max<int64_t>(0, Width() - 14) : Width(); }

int64_t ThemedList::MaxTop() { return std::max<int64_t>(0, ContentH() - ViewH()); }

// One row less than fits, so a row stays in sight as a landmark after paging: a height of 200 with
// rows of 20 gives 9.
int64_t ThemedList::PageRows() const { return std::max<int64_t>(1, ViewH() / mRowH - 1); }

// Uses the view as it stands; RowAtPoint brings it up to date first. With a header of 25, mTop 30
// and rows of 20, y = 65 gives 70 / 20 = row 3.
int64_t ThemedList::RowAtY(int64_t y) {
  if (y < HeaderH()) return -1;
  const int64_t r = (y + mTop - HeaderH()) / mRowH;
  return r < 0 || r >= int64_t(mView.size()) ? -1 : r;
}

int64_t ThemedList::RowAtPoint(int64_t y) {
  EnsureView();
  return RowAtY(y);
}

// In a low list the arrows shrink to a third of the height: a height of 30 gives 10.
int64_t ThemedList::ArrowLen() const { return std::min<int64_t>(14, ViewH() / 3); }

// by is measured from below the header. The result doubles as the scroll direction, with 0 for
// neither arrow.
int64_t ThemedList::ArrowAt(int64_t by) const {
  const int64_t a = ArrowLen();
  if (a <= 0) return 0;
  if (by >= 0 && by < a) return -1;
  const int64_t vh = ViewH();
  if (by >= vh - a && by < vh) return 1;
  return 0;
}

bool ThemedList::BarThumb(int64_t& top, int64_t& length) {
  const int64_t a = ArrowLen(), vh = ViewH(), ch = ContentH();
  const int64_t track = vh - 2 * a;
  if (ch <= vh || track <= 0) return false;
  // Example: vh 228 and arrows of 14 leave a track of 200; content of 912 gives a length of 228 *
  // 200 / 912 = 50. With mTop at 342 of 684 the top is 14 + 150 / 2 = 89.
  length = std::min(track, std::max<int64_t>(28, vh * track / ch));
  const int64_t maxTop = MaxTop();
  top = maxTop > 0 ? a + (track - length) * mTop / maxTop : a;
  return true;
}

void ThemedList::ScrollTo(int64_t t) {
  const int64_t clamped = std::max<int64_t>(0, std::min(MaxTop(), t));
  if (clamped == mTop) return;
  mTop = clamped;
  RepaintAll();
}

// Scrolls no further than needed: a row above the view lands at its top, a row below at its
// bottom.
void ThemedList::ScrollToRow(int64_t i) {
  EnsureView();
  if (!ValidView(i)) return;
  const int64_t y = i * mRowH;
  if (y < mTop) ScrollTo(y);
  else if (mTop + ViewH() < y + mRowH) ScrollTo(y + mRowH - ViewH());
}

void ThemedList::ClampTop() {
  mTop = std::max<int64_t>(0, std::min(mTop, MaxTop()));
}

// The long first delay keeps a short press to a single step; TimerStep then shortens the period to
// 50. Job 3, the scrolling during a drag, starts at once at 40.
void ThemedList::StartTimer(int64_t job) {
  mTimerJob = job;
  mTimer->Stop();
  mTimer->Start(job == 3 ? 40 : 400);
}

void ThemedList::StopTimer() {
  mTimerJob = 0;
  if (mTimer) mTimer->Stop();
}

void ThemedList::TimerStep() {
  switch (mTimerJob) {
    case 1:
      if (mArrowHeld == 0) {
        StopTimer();
        return;
      }
      mTimer->SetPeriod(50);
      // If the pointer leaves the held arrow, scrolling pauses but the timer runs on, so it
      // resumes when the pointer returns.
      if (mArrowOver == mArrowHeld) ScrollTo(mTop + mArrowHeld * mRowH);
      return;
    case 2: {
      if (mTrackHeld == 0) {
        StopTimer();
        return;
      }
      mTimer->SetPeriod(50);
      int64_t t = 0, len = 0;
      if (!BarThumb(t, len)) return;
      // Paging ends once the thumb covers the held point; otherwise it would run on to the end of
      // the list.
      if (mTrackHeld < 0 && mTrackY < t) ScrollTo(mTop - PageRows() * mRowH);
      else if (mTrackHeld > 0 && mTrackY >= t + len) ScrollTo(mTop + PageRows() * mRowH);
      return;
    }
    case 3: {
      if (!mDragging) {
        StopTimer();
        return;
      }
      const int64_t half = mRowH / 2;
      const int64_t step = std::max<int64_t>(4, half);
      if (mDragY < HeaderH() + half) ScrollTo(mTop - step);
      else if (mDragY > Height() - half) ScrollTo(mTop + step);
      else {
        StopTimer();
        return;
      }
      // The rows have moved under a pointer that may be still, so the drop place must be worked
      // out again.
      mDropBefore = DropIndexAtY(mDragY);
      RepaintAll();
      return;
    }
    default:
      StopTimer();
  }
}
