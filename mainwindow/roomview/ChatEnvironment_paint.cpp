// The room canvas's paint: the composed room picture stretched over the whole canvas
// (rebuilt unless a fresh one is younger than 250 ms), then what is live on top of it:
// the paint trail, the paint tools' previews, the download bar and the canvas tip.
#include <cmath>

#include "core/Globals.h"
#include "core/PerfLog.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/base/OutOfMemoryException.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MenuItem.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"

namespace {
// The age of the last rebuild is measured with this, so lastFullRebuildUs has to come from the
// same clock.
double nowUs() {
  auto& clock = RoomModelHooks::Current().Microseconds;
  return clock ? clock() : fw::Microseconds();
}
void uiLine(const std::string& text, fw::Color colour) { Globals::DebugLogCat(7, text, colour); }
const fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);

// The guard given back the value it found, never simply cleared, so that a paint
// nested inside another leaves the outer one guarded; the depth falls with it.
struct PaintGuard {
  TheRoom& room;
  bool previous;
  // Only records the flag and raises the depth. bg_Paint sets the flag itself afterwards.
  explicit PaintGuard(TheRoom& r) : room(r), previous(r.inPaintEvent) {
    ++ChatEnvironment::paintDepth;
    if (ChatEnvironment::paintDepthPeak < ChatEnvironment::paintDepth)
      ChatEnvironment::paintDepthPeak = ChatEnvironment::paintDepth;
  }
  // Runs on an exception as well. When an outer paint found false and a nested one found true, the
  // nested one gives back true and the outer one false.
  ~PaintGuard() {
    room.inPaintEvent = previous;
    --ChatEnvironment::paintDepth;
  }
};
}  // namespace

// Works in two stages: a guarded one that rebuilds the room when needed, then the drawing, after
// the guard has ended. Each return has to close the PerfLog event opened here.
void ChatEnvironment::bg_Paint(fw::Graphics& g) {
  PerfLog::PaintEventBegin();
  if (!owner || owner->interfaceBusy || !owner->currentroom) {
    PerfLog::PaintEventEnd();
    return;
  }
  std::shared_ptr<TheRoom> keep = owner->currentroom;  // the room outlives its own paint
  auto& hooks = RoomViewHooks::Current();
  {
    TheRoom& r = *keep;
    PaintGuard guard(r);
    if (paintDepth > 1)
      uiLine("[bg.Paint] NESTED depth=" + std::to_string(paintDepth) +
                 " wasPainting=" + (guard.previous ? "True" : "False"),
             fw::Color::RGB(0xFF, 0, 0));
    r.inPaintEvent = true;
    if (r.simulateNestedPaintOnce) {
      // Cleared before the refresh, so a nested paint does not start the same trial again.
      r.simulateNestedPaintOnce = false;
      // The peak is brought down to the present depth, so only a paint nested in this one can
      // raise it. At depth 1, a peak of 2 afterwards shows that nesting took place.
      paintDepthPeak = paintDepth;
      // The framework queues repaints instead of delivering them inside this one.
      bg->Refresh(true);
      std::string verdict;
      if (paintDepthPeak <= paintDepth)
        verdict = "NONEST -- the outer paint ran, but the platform refused to deliver a nested paint to the same "
                  "window, so the guard was never exercised. Nothing proven either way.";
      else if (r.inPaintEvent)
        verdict = "PASS -- nested to depth " + std::to_string(paintDepthPeak) + " and inPaintEvent SURVIVED the inner paint.";
      else
        verdict = "FAIL -- nested to depth " + std::to_string(paintDepthPeak) +
                  " and the inner paint CLEARED inPaintEvent; from here the outer paint runs unguarded.";
      r.paintNestVerdict = verdict;
      uiLine("[bg.Paint] ~xt paintnest: " + verdict, kOrange);
    }
    bool rebuild = true;
    // The fresh mark serves one paint. With it, a picture rebuilt 100,000 microseconds ago is
    // reused and one 300,000 old is rebuilt; without it the room is rebuilt whatever its age.
    if (r.bufferFreshForPaint) {
      r.bufferFreshForPaint = false;
      rebuild = nowUs() - r.lastFullRebuildUs >= 250000.0;
    }
    if (rebuild) owner->UpdateEnvironment();
    PerfLog::ScreenPaint(rebuild);
  }

  const double blitStart = nowUs();
  // Asked for again, because the current room may have changed during the rebuild; keep holds only
  // the room the paint began with.
  TheRoom* r = owner->currentroom.get();
  if (r) {
    try {
      // Thrown inside the try, so the simulated failure takes the same recovery path as a real
      // one.
      if (r->simulateOOMOnNextPaint) {
        r->simulateOOMOnNextPaint = false;
        throw fw::OutOfMemoryException("Simulated by ~xt oom");
      }
      auto composed = hooks.ComposedPicture ? hooks.ComposedPicture(*r) : nullptr;
      // An empty or missing composed picture falls back to the offscreen one, which is drawn at
      // its own size, not stretched.
      if (composed && composed->Width() > 0 && composed->Height() > 0) {
        g.DrawPicture(*composed, 0, 0, double(bg->Width()), double(bg->Height()), 0, 0, double(composed->Width()),
                      double(composed->Height()));
      } else if (auto buffer = hooks.OffscreenPicture ? hooks.OffscreenPicture(*r) : nullptr;
                 buffer && buffer->Width() > 0 && buffer->Height() > 0) {
        g.DrawPicture(*buffer, 0, 0);
      }
    } catch (const std::exception& e) {
      // The picture is dropped so that a later paint does not start from the one that failed. This
      // paint goes on to the live layers.
      if (hooks.DropComposedPicture) hooks.DropComposedPicture(*r);
      uiLine(fw::IsOutOfMemory(e) ? std::string("[bg.Paint] OutOfMemory in DrawPicture; bufferDbl dropped for recovery")
                                  : std::string("[bg.Paint] ") + e.what() + " in DrawPicture; bufferDbl dropped for recovery",
             kOrange);
    }
  }
  PerfLog::ScreenBlit(nowUs() - blitStart);
  r = owner->currentroom.get();
  if (!r) {
    PerfLog::PaintEventEnd();
    return;
  }

  auto drawItem = owner->OptionsDraw();
  const bool drawing = drawItem && drawItem->Checked();
  const double z = double(r->zoom);
  const auto& pts = owner->paintpoints;
  // The points are a flat list of x, y pairs, so a line needs at least four numbers; the loop's
  // bound also leaves an incomplete last pair undrawn.
  if (drawing && pts.size() > 2) {
    Globals::StallMark("bg.Paint trail");
    const int64_t half = int64_t(std::floor(double(Pref::paintsize) / 2.0));
    // With painttool set the trail shifts up and left by half the pen, otherwise not at all. For
    // size 5 half is 2, so at zoom 2 a coordinate of 10 is drawn at 16 or at 20.
    const int64_t d = (Pref::painttool ? 0 : half) - half;
    g.SetAntiAlias(true);
    g.SetPenSize(double(Pref::paintsize) * z);
    g.SetForeColor(Pref::paintcolor);
    for (size_t i = 0; i + 3 < pts.size(); i += 2)
      g.DrawLine(double(pts[i] + d) * z, double(pts[i + 1] + d) * z, double(pts[i + 2] + d) * z,
                 double(pts[i + 3] + d) * z);
  }
  if (drawing && hooks.TextToolOn && hooks.TextToolOn() && hooks.DrawTextGhost) hooks.DrawTextGhost(g, z);
  if (drawing && hooks.StampToolOn && hooks.StampToolOn() && hooks.DrawStampGhost) hooks.DrawStampGhost(g, z);
  // A negative percentage means no bar. A failure in the bar is swallowed, so the tip is still
  // painted and the PerfLog event still closed.
  if (r->bgDownloadPercent >= 0 && hooks.Downloadfileprogress) {
    try {
      hooks.Downloadfileprogress(*r, g);
    } catch (const std::exception&) {
    }
  }
  // Drawn last, so the tip lies above the picture, the trail and the bar.
  if (hooks.PaintCanvasTip) {
    try {
      hooks.PaintCanvasTip(*r, g, bg->Width(), bg->Height());
    } catch (const std::exception&) {
    }
  }
  PerfLog::PaintEventEnd();
}
