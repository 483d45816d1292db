#include "net/ProgressFloor.h"

#include <cmath>

#include "platform/loop/Loop.h"

double (*ProgressFloor::clockMicros)() = &fw::Microseconds;

namespace {
constexpr double kSecond = 1e6;
constexpr double kWindow = double(ProgressFloor::kSeconds) * kSecond;
}  // namespace

void ProgressFloor::Start() {
  if (mRunning) return;
  mRunning = true;
  mStart = clockMicros();
  mPausedAt = -1;
  mTotal = 0;
  mMarks.assign(1, Mark {mStart, 0});
}

void ProgressFloor::Stop() {
  mRunning = false;
  mMarks.clear();
}

void ProgressFloor::Moved(uint64_t bytes) {
  if (!mRunning || bytes == 0) return;
  const double now = clockMicros();
  mTotal += bytes;
  // Bytes count at the end of the second they moved in: one mark a second at most.
  const double end = mStart + (std::floor((now - mStart) / kSecond) + 1) * kSecond;
  if (mMarks.size() > 1 && mMarks.back().at == end) mMarks.back().total = mTotal;
  else mMarks.push_back(Mark {end, mTotal});
  while (mMarks.size() > 1 && mMarks[1].at <= now - kWindow) mMarks.pop_front();
}

void ProgressFloor::Pause() {
  if (mRunning && mPausedAt < 0) mPausedAt = clockMicros();
}

void ProgressFloor::Resume() {
  if (!mRunning || mPausedAt < 0) return;
  const double shift = clockMicros() - mPausedAt;
  mPausedAt = -1;
  mStart += shift;
  for (auto& m : mMarks) m.at += shift;
}

bool ProgressFloor::Short() const {
  const double now = clockMicros();
  if (!mRunning || mPausedAt >= 0) return false;
  if (now - mStart < kWindow) return false;
  // The bytes in all at the window's start: those of the last mark at or before it.
  const double from = now - kWindow;
  uint64_t before = 0;
  for (const auto& m : mMarks) {
    if (m.at > from) break;
    before = m.total;
  }
  return mTotal - before < kBytes;
}
