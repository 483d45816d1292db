// The stall watch. A 100 ms timer can only run when the loop is free, so a tick that comes
// 300 ms or more after the one before it means something held the loop that long. The
// marks that code leaves on its way tell afterwards where the time went: the watch keeps
// the longest gap between two marks since its last tick and the last 8 marks. It also
// tells how much of the stall the loop thread itself spent on the processor: a loop that
// was busy with the program's own work, apart from one that waited (for the disk, the
// display, or a processor on a loaded machine).
#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "platform/loop/Loop.h"

namespace Globals {

std::unique_ptr<fw::Timer> mStallTimer;
double mStallLastTickUs = 0;
std::string mStallMark;
double mStallMarkUs = 0;
std::array<std::string, kStallRingSize> mStallRing;
std::array<double, kStallRingSize> mStallRingUs {};
int64_t mStallRingPos = 0;
int64_t mStallMarkSeq = 0;
int64_t mStallSeqAtTick = 0;
double mStallGapMaxUs = 0;
std::string mStallGapFrom;
std::string mStallGapTo;
int64_t mStallCount = 0;
int64_t mStallWorstMs = 0;

namespace {

constexpr int64_t kTickMs = 100;
constexpr double kStallUs = 300000;
const std::string kTickName = "(the last on-time tick)";
double lastTickCpuUs = 0;  // the loop thread's processor time at the last tick

std::string ms(double us) { return std::to_string(int64_t(std::floor(us / 1000))); }

std::string stallReport(double gapUs, double cpuUs, double now) {
  std::string text = "stall " + ms(gapUs) + " ms, " + ms(cpuUs) + " ms of it on the loop thread's processor: ";
  if (mStallGapMaxUs > 0)
    text += "longest gap " + ms(mStallGapMaxUs) + " ms from \"" + mStallGapFrom + "\" to \"" + mStallGapTo + "\"";
  else
    text += "no gap between marks";
  text += ", " + std::to_string(mStallMarkSeq - mStallSeqAtTick) + " marks since the last tick; last marks:";
  // Oldest first, each with how long before the tick it was set.
  const int64_t marks = std::min<int64_t>(mStallMarkSeq, kStallRingSize);
  for (int64_t i = marks - 1; i >= 0; --i) {
    const size_t slot = size_t((mStallRingPos - i + kStallRingSize) % kStallRingSize);
    text += " \"" + mStallRing[slot] + "\" " + ms(now - mStallRingUs[slot]) + " ms ago";
    if (i > 0) text += ",";
  }
  if (marks == 0) text += " none";
  return text;
}

void tick() {
  const double now = fw::Microseconds(), cpu = fw::ThreadCpuMicroseconds();
  const double gap = now - mStallLastTickUs;
  if (mStallLastTickUs > 0 && gap >= kStallUs && AppActive) {
    ++mStallCount;
    mStallWorstMs = std::max<int64_t>(mStallWorstMs, int64_t(gap / 1000));
    AppendCrashLog("STALL", stallReport(gap, std::max(cpu - lastTickCpuUs, 0.0), now));
    CrashRingFlushInBackground();
  }
  mStallLastTickUs = now;
  lastTickCpuUs = cpu;
  mStallSeqAtTick = mStallMarkSeq;
  mStallGapMaxUs = 0;
}

}  // namespace

void StartStallWatch() {
  if (mStallTimer) return;
  mStallTimer = std::make_unique<fw::Timer>();
  mStallTimer->Action = [](fw::Timer&) { tick(); };
  mStallTimer->SetPeriod(kTickMs);
  mStallTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void StallMark(const std::string& place) {
  const double now = fw::Microseconds();
  double from = mStallMarkUs;
  const std::string* fromName = &mStallMark;
  // The tick came later when no mark was set since it: told by their order, as a mark and the
  // tick right after it can read the same microsecond.
  if (mStallLastTickUs > 0 && mStallMarkSeq == mStallSeqAtTick) {
    from = mStallLastTickUs;
    fromName = &kTickName;
  }
  if (from > 0 && now - from > mStallGapMaxUs) {
    mStallGapMaxUs = now - from;
    mStallGapFrom = *fromName;
    mStallGapTo = place;
  }
  mStallMark = place;
  mStallMarkUs = now;
  mStallRingPos = (mStallRingPos + 1) % kStallRingSize;
  mStallRing[size_t(mStallRingPos)] = place;
  mStallRingUs[size_t(mStallRingPos)] = now;
  ++mStallMarkSeq;
}

}  // namespace Globals
