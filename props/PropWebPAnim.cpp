// Playing the frames of animated props.
#include "props/PropWebPAnim.h"

#include <algorithm>
#include <unordered_set>

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "props/PropAnimHolds.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/PropRooms.h"

// The timer's action holds a bare pointer to this object, so the timer has to go first.
PropWebPAnim::~PropWebPAnim() { Stop(); }

// Starting again replaces the timer and forgets all timing, so a prop's current frame counts as
// begun at the next tick that finds it in use.
void PropWebPAnim::Start() {
  mTimer = std::make_unique<fw::Timer>();
  mTimer->SetPeriod(15);
  mTimer->Action = [this](fw::Timer& t) { TimerFired(t); };
  mTimer->SetRunMode(fw::Timer::Mode::Multiple);
  mFrameStart.clear();
  mShownIdx.clear();
  mShownAt.clear();
  Globals::DebugLogCat(Globals::WEB, "[webp] PropWebPAnim: Start, period=" + std::to_string(mTimer->Period()),
                       fw::Color::RGB(0, 136, 0));
}

void PropWebPAnim::Stop() {
  if (!mTimer) return;
  // The action is taken away before the timer is switched off and destroyed, so nothing can call
  // back into this object. A second Stop returns above.
  mTimer->Action = nullptr;
  mTimer->SetRunMode(fw::Timer::Mode::Off);
  mTimer.reset();
}

// An index outside the delay list gives 100 ms. The floor of 20 ms holds before and after the
// speed is applied: 100 ms at 200% is 50 ms, while 30 ms at 200% would be 15 and becomes 20.
int64_t PropWebPAnim::FrameDelayMs(const PropInfo& p) {
  int64_t d = 100;
  if (p.webpFrameIndex >= 0 && p.webpFrameIndex < int64_t(p.webpDelays.size())) d = p.webpDelays[size_t(p.webpFrameIndex)];
  if (d < 20) d = 20;
  if (p.speedPercent >= 1 && p.speedPercent != 100) {
    d = int64_t(double(d) * 100.0 / double(p.speedPercent));
    if (d < 20) d = 20;
  }
  return d;
}

void PropWebPAnim::StepFrame(PropInfo& p) {
  const int64_t last = int64_t(p.webpFrames.size()) - 1;
  // With four frames the order is 0 1 2 3 2 1 0 1, so the end frames are not shown twice in a row.
  // Fewer than three frames simply wrap around.
  if (PropInfo::GetFlag(p.FLAG, PropInfo::kBounce) && last >= 2) {
    if (p.webpBounceFwd) {
      if (++p.webpFrameIndex >= last) {
        p.webpFrameIndex = last;
        p.webpBounceFwd = false;
      }
    } else if (--p.webpFrameIndex <= 0) {
      p.webpFrameIndex = 0;
      p.webpBounceFwd = true;
    }
    return;
  }
  if (++p.webpFrameIndex > last) p.webpFrameIndex = 0;
}

void PropWebPAnim::TimerFired(fw::Timer&) {
  try {
    tick();
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::WEB, std::string("[webp] PropWebPAnim: tick failed: ") + e.what(),
                         fw::Color::RGB(204, 0, 0));
  }
}

static void showFrame(PropInfo& p, int64_t index) {
  const auto& frame = p.webpFrames[size_t(index)];
  // A frame without a picture leaves the one before it on show.
  if (!frame || frame->Width <= 0 || frame->Height <= 0) return;
  p.PROP = frame->RBPicture(true);
  p.updateProp();
}

void PropWebPAnim::tick() {
  if (Pref::animation || Globals::MainClosed) return;
  const double now = Clock();
  PropRoom* room = PropM::Rooms().CurrentRoom();
  std::unordered_set<int64_t> inUse;
  if (room) {
    const int64_t users = room->UserCount();
    for (int64_t u = 0; u < users; ++u) {
      if (const PropInfo* face = room->FaceProp(u)) inUse.insert(face->ID);
      for (const auto& p : room->WornProps(u))
        if (p) inUse.insert(p->ID);
    }
    const auto& loose = room->LoosePropIDs();
    for (size_t n = loose.size(); n-- > 1;) inUse.insert(loose[n]);
  }
  bool found = false;
  // A copy: updateProp may reach code that changes the cache.
  const auto records = PropM::prop;
  for (const auto& rec : records) {
    PropInfo& p = *rec;
    if (p.webpFrames.empty() || !inUse.count(p.ID)) continue;
    found = true;
    const int64_t count = int64_t(p.webpFrames.size());
    const int64_t held = PropM::GetAnimLockedFrame(p.ID);
    if (held >= 0) {
      // The held number may exceed this prop's frames, so it is limited to the last one.
      const int64_t index = std::min(held, count - 1);
      if (index != p.webpFrameIndex) {
        p.webpFrameIndex = index;
        showFrame(p, index);
      }
      continue;
    }
    const std::string key = std::to_string(p.ID) + ":" + std::to_string(p.CRC);
    if (p.webpFrameIndex < 0 || p.webpFrameIndex >= count) p.webpFrameIndex = 0;
    if (auto it = mFrameStart.find(key); it != mFrameStart.end()) {
      double start = it->second;
      int64_t steps = 0;
      // Each pass uses up the delay of one frame and carries the rest over, so late ticks cause no
      // drift. With 50 ms frames begun at 0 and a clock at 120 ms, it steps twice and sets the
      // start to 100 ms.
      for (;;) {
        const double d = double(FrameDelayMs(p)) * 1000.0;
        if (d > now - start) break;
        start += d;
        StepFrame(p);
        // After a long pause the missed time is dropped once more than a full round has been
        // stepped, which bounds the work of one tick.
        if (++steps > count) {
          start = now;
          break;
        }
      }
      it->second = start;
    } else {
      mFrameStart[key] = now;
    }
    auto shown = mShownIdx.find(key);
    if (shown != mShownIdx.end() && shown->second == p.webpFrameIndex) continue;
    if (Pref::animPropsFps > 0) {
      auto at = mShownAt.find(key);
      const double last = at == mShownAt.end() ? 0.0 : at->second;
      // At 25 frames a second the limit is 40000 − 8000 = 32000 microseconds since the last shown
      // picture. A skipped frame is not entered in mShownIdx, so a later tick shows whichever
      // frame is due then.
      if (last > 0 && 1000000.0 / double(Pref::animPropsFps) - 8000.0 > now - last) continue;
    }
    showFrame(p, p.webpFrameIndex);
    mShownIdx[key] = p.webpFrameIndex;
    mShownAt[key] = now;
  }
  if (found && room) room->PropFlushSoon();
}
