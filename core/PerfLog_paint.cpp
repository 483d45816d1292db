// Performance log: room paints, their phases, the overlay, and how screen refreshes meet
// the room canvas's paint event.
#include <algorithm>

#include "core/Globals.h"
#include "core/PerfLog.h"
#include "core/PerfLog_state.h"
#include "platform/loop/Loop.h"

namespace PerfLog {

using namespace detail;

namespace {
// Indexed by phase number, 0 "bg" to 10 "overlay". The order and the count must match
// Minute::phaseUs, since MinuteText walks both with one index.
constexpr const char* kPhaseNames[] = {"bg",    "doors",   "draws", "props",    "users",  "names",
                                       "bubbles", "rest", "compose", "toscreen", "overlay"};
// False outside any paint (depth 0) as well as in a nested one (2 and up).
bool outermost() { return S().paintDepth == 1; }
}  // namespace

// Each call needs one PaintLeave that gets its result back. A missed one leaves the depth raised,
// and no later paint would count as outermost.
bool PaintEnter() { return ++S().paintDepth == 1; }

void PaintLeave(bool outer, double microseconds) {
  State& s = S();
  // The floor absorbs a surplus leave: at -1 the next PaintEnter would reach only 0 and miss the
  // outermost paint.
  s.paintDepth = std::max<int64_t>(0, s.paintDepth - 1);
  if (!outer) return;
  ++s.minute.paints;
  s.minute.paintUs += microseconds;
  s.minute.paintMaxUs = std::max(s.minute.paintMaxUs, microseconds);
}

// The returned time is the same clock reading that closed this phase, so a caller can pass it as
// the next start without a gap. From start 1000 to now 1400, 400 is added and 1400 returned. A
// nested paint or an unknown phase adds nothing but still gets the time.
double PaintPhase(int64_t phase, double start) {
  const double now = fw::Microseconds();
  if (outermost() && phase >= 0 && phase <= 10) S().minute.phaseUs[size_t(phase)] += now - start;
  return now;
}

std::string PhaseName(int64_t phase) { return phase >= 0 && phase <= 10 ? kPhaseNames[phase] : "?"; }

void OvCall() {
  if (outermost()) ++S().minute.ovCalls;
}

double OvPhase(int64_t phase, double start) {
  const double now = fw::Microseconds();
  if (outermost() && phase >= 0 && phase <= 7) S().minute.ovUs[size_t(phase)] += now - start;
  return now;
}

void ScreenOffer(bool fresh) {
  if (fresh) ++S().minute.offers;
}

void ScreenPaint(bool rebuilt) {
  ++S().minute.screenPaints;
  if (rebuilt) ++S().minute.rebuilds;
}

// Clears both stamps so that RefreshEnd cannot take an earlier paint event for one of this
// refresh.
double RefreshBegin() {
  S().paintEnterUs = 0;
  S().paintExitUs = 0;
  return fw::Microseconds();
}

void RefreshEnd(double start) {
  const double now = fw::Microseconds();
  State& s = S();
  // A refresh outside the outermost paint counts neither as with nor as without a paint.
  if (!outermost()) return;
  Minute& m = s.minute;
  // Counts as "with paint" only if the paint event both began and ended within the refresh. Start
  // 1000, enter 1300, exit 1800 and now 1900 give before 300, inside 500, after 100.
  if (s.paintEnterUs > 0 && s.paintExitUs > 0 && s.paintEnterUs >= start && s.paintExitUs <= now) {
    ++m.refreshWith;
    const double before = s.paintEnterUs - start;
    m.beforeUs += before;
    // -1 means no sample yet. A plain minimum would stay at -1 for the whole minute.
    m.beforeMinUs = m.beforeMinUs < 0 ? before : std::min(m.beforeMinUs, before);
    m.beforeMaxUs = std::max(m.beforeMaxUs, before);
    m.insideUs += s.paintExitUs - s.paintEnterUs;
    m.afterUs += now - s.paintExitUs;
  } else {
    ++m.refreshWithout;
  }
}

void PaintEventBegin() {
  S().paintEnterUs = fw::Microseconds();
  Globals::StallMark("bg.Paint in");
}

void PaintEventEnd() {
  S().paintExitUs = fw::Microseconds();
  Globals::StallMark("bg.Paint out");
}

void InputEvent() {}

namespace detail {

// Only reads the counters; starting them over is left to the caller.
std::string MinuteText() {
  const Minute& m = S().minute;
  std::string t = "paint " + std::to_string(m.paints) + " total " + Ms1(m.paintUs) + " ms max " + Ms1(m.paintMaxUs) + " ms (";
  for (size_t i = 0; i < m.phaseUs.size(); ++i) t += std::string(i ? " " : "") + kPhaseNames[i] + " " + Ms1(m.phaseUs[i]);
  t += ") | overlay " + std::to_string(m.ovCalls) + " calls (";
  for (size_t i = 0; i < m.ovUs.size(); ++i) t += std::string(i ? " " : "") + "p" + std::to_string(i) + " " + Ms1(m.ovUs[i]);
  t += ") | screen offers " + std::to_string(m.offers) + " paints " + std::to_string(m.screenPaints) + " rebuilds " +
       std::to_string(m.rebuilds);
  // The clamp prints the "no sample yet" value -1 as 0.
  t += " | refresh " + std::to_string(m.refreshWith) + " with paint (before " + Ms1(m.beforeUs) + " ms, min " +
       Ms1(std::max(0.0, m.beforeMinUs)) + " max " + Ms1(m.beforeMaxUs) + "; inside " + Ms1(m.insideUs) + "; after " +
       Ms1(m.afterUs) + ") " + std::to_string(m.refreshWithout) + " without";
  t += " | blit " + Ms1(m.blitUs) + " ms";
  t += " | video " + std::to_string(m.videoFrames) + " frames pull " + Ms1(m.videoPullUs) + " ms max " + Ms1(m.videoPullMaxUs) +
       " media " + std::to_string(int64_t(m.videoMediaMs)) + " ms, hidden " + std::to_string(m.hiddenPulls) + " pulls " +
       Ms1(m.hiddenPullUs) + " ms " + std::to_string(m.hiddenRests) + " rests";
  t += " | gif " + std::to_string(m.gifFrames) + " frames " + Ms1(m.gifUs) + " ms max " + Ms1(m.gifMaxUs);
  return t;
}

}  // namespace detail
}  // namespace PerfLog
