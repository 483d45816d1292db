#pragma once
// The performance log's counters, shared by its files. A minute's counters start over each
// minute; the session's start over only at ResetSession.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace PerfLog::detail {

struct Minute {
  int64_t paints = 0;
  double paintUs = 0, paintMaxUs = 0;
  std::array<double, 11> phaseUs {};
  int64_t ovCalls = 0;
  std::array<double, 8> ovUs {};
  int64_t offers = 0, screenPaints = 0, rebuilds = 0;
  int64_t refreshWith = 0, refreshWithout = 0;
  double beforeUs = 0, beforeMinUs = -1, beforeMaxUs = 0, insideUs = 0, afterUs = 0;
  double blitUs = 0;
  int64_t videoFrames = 0;
  double videoPullUs = 0, videoPullMaxUs = 0, videoMediaMs = 0;
  int64_t hiddenPulls = 0, hiddenRests = 0;
  double hiddenPullUs = 0;
  int64_t gifFrames = 0;
  double gifUs = 0, gifMaxUs = 0;
  double lateMs = 0;  // how much later than due the second's ticks came, summed
};

struct Session {
  double openBeginUs = 0, openEndUs = 0, firstIdleUs = 0;
  double processToOpenMs = -1;
  double bagMs = -1;
  int64_t bagProps = 0;
  double bagMiB = 0;
  std::vector<double> readyMs;    // room-ready times
  std::vector<double> bagPaintMs; // bag windows to their first paint
};

struct State {
  Minute minute;
  Session session;
  int64_t paintDepth = 0;
  double paintEnterUs = 0, paintExitUs = 0;  // the room canvas's paint event
  // tab switch
  double tabStartUs = 0, tabEndUs = 0, tabBlitUs = 0;
  int64_t tabWebIn = 0;
  std::string tabRoom;
};

State& S();

std::string Ms(double us);        // whole milliseconds, rounded
std::string Ms1(double us);       // milliseconds with one decimal
std::string MinuteText();         // the minute's counters as one line
void StartTick();                 // the 1 s performance tick, when it is not running

}  // namespace PerfLog::detail
