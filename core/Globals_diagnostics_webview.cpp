// Calls into a web view are where the process hangs or dies when it does, so each one is
// logged, marked for the stall watch and followed by an immediate write of the ring.
#include <cmath>

#include "core/Globals.h"

namespace Globals {

namespace {
constexpr fw::Color kEnterGreen = fw::Color::RGB(0x00, 0xAA, 0x00);
constexpr fw::Color kLeaveGreen = fw::Color::RGB(0x00, 0x88, 0x00);
}  // namespace

void WV2CallEnter(const std::string& name) {
  DebugLogCat(WEB, "[WV2] > " + name, kEnterGreen);
  StallMark("WV2 " + name + " in");
  mWV2Calls.push_back(name);
  mWV2CallStartUs.push_back(fw::Microseconds());
  CrashRingFlush();
  mWV2LastFlushUs = fw::Microseconds();
}

void WV2CallLeave() {
  if (mWV2Calls.empty()) return;
  std::string name = std::move(mWV2Calls.back());
  double startUs = mWV2CallStartUs.empty() ? fw::Microseconds() : mWV2CallStartUs.back();
  mWV2Calls.pop_back();
  if (!mWV2CallStartUs.empty()) mWV2CallStartUs.pop_back();
  const std::string ms = std::to_string(int64_t(std::floor((fw::Microseconds() - startUs) / 1000)));
  DebugLogCat(WEB, "[WV2] < " + name + " " + ms + " ms", kLeaveGreen);
  StallMark("WV2 " + name + " out, took " + ms + " ms");
  CrashRingFlush();
}

bool WV2CallInProgress() { return !mWV2Calls.empty(); }

}  // namespace Globals
