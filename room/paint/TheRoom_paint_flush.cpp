// Paint scheduling: changes mark rectangles, the flush timer paints once a period.
#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/PerfLog.h"
#include "room/TheRoom.h"
#include "room/paint/PaintHooks.h"

namespace {
int64_t bgWidth(const TheRoom& r) { return r.CurrentBG ? r.CurrentBG->Width() : 0; }
int64_t bgHeight(const TheRoom& r) { return r.CurrentBG ? r.CurrentBG->Height() : 0; }

// Each mark is compared with every waiting one, so a flood of marks between two paints
// (strokes by the thousand in one read) would cost their square: past the bound they give
// way to one area covering them and the new one, which repaints at least what they asked.
void coverAll(std::vector<int64_t>& rects, int64_t left, int64_t top, int64_t width, int64_t height) {
  int64_t x0 = left, y0 = top, x1 = left + width, y1 = top + height;
  for (size_t at = 1; at + 3 < rects.size(); at += 4) {
    x0 = std::min(x0, rects[at]);
    y0 = std::min(y0, rects[at + 1]);
    x1 = std::max(x1, rects[at] + rects[at + 2]);
    y1 = std::max(y1, rects[at + 1] + rects[at + 3]);
  }
  rects.assign({ 0, x0, y0, x1 - x0, y1 - y0 });
}
}  // namespace

void TheRoom::paintrect(int64_t left, int64_t top, int64_t width, int64_t height, bool flush) {
  if (Globals::mPaintBenchActive) Globals::mPaintBenchPaintRectCount++;
  const int64_t pw = bgWidth(*this), ph = bgHeight(*this);
  if (width >= 1 && height >= 1 && left < pw && top < ph && left + width > 0 && top + height > 0) {
    int64_t l = left > 0 ? left : 0;
    int64_t t = top > 0 ? top : 0;
    int64_t w = left < 0 ? left + width : width;
    int64_t h = top < 0 ? top + height : height;
    if (l + w > pw) w = pw - l;
    if (t + h > ph) h = ph - t;
    if (!CheckInsideRects(l, t, w, h)) {
      if (int64_t(PAINTrects.size() - 1) / 4 < kMaxPaintRects) PAINTrects.insert(PAINTrects.end(), { l, t, w, h });
      else coverAll(PAINTrects, l, t, w, h);
    }
  }
  if (flush) StartPaintFlushTimer();
}

bool TheRoom::CheckInsideRects(int64_t left, int64_t top, int64_t width, int64_t height) {
  // Newest first; a stored rectangle the new one covers goes, so an equal mark moves to
  // the end and the list follows the latest marks.
  for (int64_t k = (int64_t(PAINTrects.size()) - 1) / 4; k >= 1; --k) {
    const size_t at = size_t(4 * k - 3);
    const int64_t sx = PAINTrects[at], sy = PAINTrects[at + 1], sw = PAINTrects[at + 2], sh = PAINTrects[at + 3];
    if (left <= sx && top <= sy && sx + sw <= left + width && sy + sh <= top + height) {
      PAINTrects.erase(PAINTrects.begin() + long(at), PAINTrects.begin() + long(at + 4));
    } else if (sx <= left && sy <= top && left + width <= sx + sw && top + height <= sy + sh) {
      return true;
    }
  }
  return false;
}

void TheRoom::ClearPaintRects() {
  PAINTrects.assign(1, 0);
  mWholePaintWaiting = false;
}

void TheRoom::PAINTnow() {
  if (mWholePaintWaiting) {
    if (!mWholePaintAfterRead) StartPaintFlushTimer();
    return;
  }
  PaintMarksNow();
}

void TheRoom::PaintMarksNow() {
  if (PAINTrects.size() > 1) PAINTROOM();
}

void TheRoom::PAINTnowAtMostOncePerPeriod() {
  if (PAINTrects.size() <= 1) return;
  // A paint that takes longer than the period waits as long as it took, so a loop of changes
  // spends no more than half its time painting.
  const double now = Now();
  const double took = mLastPaintEndUs - mLastPaintStartUs;
  if (now - mLastPaintStartUs < double(ComputePaintFlushPeriod()) * 1000 || now - mLastPaintEndUs < took)
    StartPaintFlushTimer();
  else PAINTROOM();
}

void TheRoom::PAINTROOMAtMostOncePerPeriod() {
  ClearPaintRects();
  paintrect(0, 0, bgWidth(*this), bgHeight(*this), false);
  mWholePaintWaiting = PAINTrects.size() > 1;
  // The messages of one read are handed over in one turn: they are one burst, painted once
  // the read is done (Event_MessagesHandled), by the same rule.
  if (ReceivingMessages()) {
    mWholePaintAfterRead = true;
    return;
  }
  PAINTnowAtMostOncePerPeriod();
}

void TheRoom::PAINTROOM() {
  if (Globals::mPaintBenchActive) {
    Globals::mPaintBenchPaintRoomCount++;
    if (PAINTrects.size() > 1) Globals::mPaintBenchRectsCumul += int64_t(PAINTrects.size() - 1) / 4;
  }
  // A spot added or moved since keeps out of its pinned neighbours' places; while the room
  // is authored its order is the author's.
  if (mHasPinnedDoors && !isAuthoring() && DoorPinsOutOfOrder()) ApplyDoorPins();
  SyncDoorAnimations();
  ClearPaintRects();
  const double t0 = fw::Microseconds();
  const bool outer = PerfLog::PaintEnter();
  Globals::StallMark("PAINTROOM in");
  // Only a frame that was drawn counts for the rule above: one skipped for a hidden,
  // loading or entering room took no time and must not hold back the next.
  struct Leave {
    TheRoom& room;
    bool outer;
    double t0;
    double start;
    double rebuiltBefore;
    ~Leave() {
      if (room.lastFullRebuildUs != rebuiltBefore) {
        room.mLastPaintStartUs = start;
        room.mLastPaintEndUs = room.Now();
      }
      PerfLog::PaintLeave(outer, fw::Microseconds() - t0);
      Globals::StallMark("PAINTROOM out");
    }
  } leave { *this, outer, t0, Now(), lastFullRebuildUs };
  PAINTROOMmac();
}

void TheRoom::RepaintWhole() {
  ClearPaintRects();
  PAINTROOM();
}

void TheRoom::forceRoomRepaintNow() {
  PAINTROOM();
  // A paint-only update of the canvas: pumping the loop here would run other messages,
  // timers or this room's tear-down in the middle of the caller.
  PaintHooks::Get().PaintRoomCanvasNow(*this);
}

int64_t TheRoom::ComputePaintFlushPeriod() const {
  auto* self = const_cast<TheRoom*>(this);
  return PaintHooks::Get().HasDoorVideos(*self) && mLastPaintMicros > 50000 ? 66 : 33;
}

void TheRoom::StartPaintFlushTimer() {
  if (mDestroyed) return;
  if (!mPaintFlushTimer) {
    mPaintFlushTimer = std::make_unique<fw::Timer>();
    mPaintFlushTimer->Action = [this](fw::Timer&) { PaintFlushTick(); };
  }
  const int64_t period = ComputePaintFlushPeriod();
  if (!mPaintFlushTimer->Enabled()) {
    mPaintFlushTimer->SetPeriod(period);
    mPaintFlushTimer->SetRunMode(fw::Timer::Mode::Single);
  } else if (mPaintFlushTimer->Period() != period) {
    mPaintFlushTimer->SetPeriod(period);
  }
}

void TheRoom::PaintFlushTick() {
  if (mPaintInProgress) return;
  mPaintInProgress = true;
  const int64_t t0 = int64_t(fw::Microseconds());
  // A paint that throws must not leave the flag set and the timer off, or the room would
  // never paint again; the error still reaches the loop's handler.
  struct Done {
    TheRoom& r;
    int64_t t0;
    ~Done() {
      r.mLastPaintMicros = int64_t(fw::Microseconds()) - t0;
      r.StartPaintFlushTimer();
      r.mPaintInProgress = false;
    }
  } done { *this, t0 };
  const bool slow = mLastPaintMicros > 50000;
  const int64_t countLimit = slow ? 20 : 6;
  const double share = slow ? 0.85 : 0.6;
  const int64_t pw = bgWidth(*this), ph = bgHeight(*this);
  if (PAINTrects.size() > 1 && pw >= 1 && ph >= 1) {
    const int64_t n = int64_t(PAINTrects.size() - 1) / 4;
    const double area = double(pw) * double(ph);
    double sum = 0;
    if (n < countLimit)
      for (int64_t k = 1; k <= n; ++k) sum += double(PAINTrects[size_t(4 * k - 1)]) * double(PAINTrects[size_t(4 * k)]);
    if (n >= countLimit || (area > 0 && sum >= area * share)) {
      if (Globals::mPaintBenchActive)
        Globals::DebugLogCat(Globals::UI,
                             "[paintCoalesce] " + std::to_string(n) + " rects \u2192 1 full canvas (" +
                                 std::to_string(pw) + "x" + std::to_string(ph) + ")",
                             fw::Color::RGB(128, 0, 255));
      ClearPaintRects();
      paintrect(0, 0, pw, ph, false);
    }
  }
  PaintMarksNow();
}

void TheRoom::StartSlidePaintTimer() {
  if (mDestroyed) return;
  if (!mSlidePaintTimer) {
    mSlidePaintTimer = std::make_unique<fw::Timer>();
    mSlidePaintTimer->Action = [this](fw::Timer&) { SlidePaintFlush(); };
  }
  if (!mSlidePaintTimer->Enabled()) {
    mSlidePaintTimer->SetPeriod(20);
    mSlidePaintTimer->SetRunMode(fw::Timer::Mode::Single);
  }
}

void TheRoom::SlidePaintFlush() { PaintMarksNow(); }

void TheRoom::StopPainting() {
  for (auto* t : { &mPaintFlushTimer, &mSlidePaintTimer, &mBubbleAnimator }) {
    if (*t) {
      (*t)->Action = nullptr;
      (*t)->SetRunMode(fw::Timer::Mode::Off);
      t->reset();
    }
  }
  DetachBubbles();
  bgDownloadPercent = -1;
}
