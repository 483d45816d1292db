// Performance log: writing, start-up, connections, tab switches, the minute tick and the
// session summary.
#include "core/PerfLog.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "core/Globals.h"
#include "core/Globals_diagnostics_support.h"
#include "core/PerfLog_state.h"
#include "platform/loop/Loop.h"

namespace PerfLog {

std::function<std::string()> ShownRoomName;
std::function<BagFigures()> BagTotals;
std::function<BagCategory()> CurrentBagCategory;

namespace detail {

// Built at the first call, so it is ready however early another part of the program uses it.
State& S() {
  static State state;
  return state;
}

// Rounds to whole milliseconds, halves away from zero: 1499 microseconds give "1" and 1500 give
// "2".
std::string Ms(double us) { return std::to_string(std::llround(us / 1000)); }

std::string Ms1(double us) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", us / 1000);
  return text;
}

namespace {

// Past this many waiting lines WriteLine drops the oldest one, which bounds the memory when no
// data folder turns up.
constexpr size_t kWaitingLinesMax = 1000;
std::deque<std::string> gWaiting;  // stamped lines kept until the data folder is known

std::unique_ptr<fw::Timer> gTick;
int64_t gTickSeconds = 0;
double gLastTickUs = 0;
// A negative CPU figure means no earlier reading, and writeMinute then prints "?" instead of a
// share.
double gCpuAtMinuteUs = -1, gWallAtMinuteUs = 0;

// User and system time of the whole process, all threads together, in microseconds.
double cpuUs() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Milliseconds from the start of this process, from the kernel's start time of it.
double msSinceProcessStart() {
  FILE* stat = std::fopen("/proc/self/stat", "r");
  if (!stat) return -1;
  char buffer[1024];
  size_t got = std::fread(buffer, 1, sizeof buffer - 1, stat);
  std::fclose(stat);
  buffer[got] = 0;
  const char* p = std::strrchr(buffer, ')');  // the program name may hold blanks
  if (!p) return -1;
  unsigned long long startTicks = 0;
  // after ")": state is field 3, start time field 22
  int field = 2;
  // Starts on the blank after the bracket, which opens field 3. Each blank opens the next field,
  // and the loop ends once field 22 has been read.
  for (++p; *p && field < 22; ++p)
    if (*p == ' ') {
      ++field;
      if (field == 22) startTicks = std::strtoull(p + 1, nullptr, 10);
    }
  struct timespec boot {};
  // The kernel counts the start time from boot with suspended time included, so the clock must do
  // the same; CLOCK_MONOTONIC would fall short after a suspend.
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double nowMs = double(boot.tv_sec) * 1000 + double(boot.tv_nsec) / 1e6;
  // At 100 ticks a second, a start at tick 50000 is 500000 ms after boot; with the clock at 500250
  // ms the result is 250.
  return nowMs - double(startTicks) * 1000 / double(sysconf(_SC_CLK_TCK));
}

std::string rssText() {
  double rss = 0, vm = 0;
  if (!Globals::diagnostics::ProcessMemoryMiB(rss, vm)) return "?";
  return std::to_string(std::llround(rss)) + " MB";
}

void writeMinute() {
  const double cpu = cpuUs();
  const double wall = fw::Microseconds();
  std::string cpuText = "?";
  // The share is CPU time over wall time since the last reading: 3 s of CPU in 60 s gives 5%.
  // Several busy threads can take it above 100%.
  if (gCpuAtMinuteUs >= 0 && wall > gWallAtMinuteUs)
    cpuText = std::to_string(std::llround((cpu - gCpuAtMinuteUs) * 100 / (wall - gWallAtMinuteUs))) + "%";
  // The readings move on and the minute is cleared even when the application is inactive and
  // writes no line, so the next line covers its own minute alone.
  gCpuAtMinuteUs = cpu;
  gWallAtMinuteUs = wall;
  if (Globals::AppActive)
    WriteLine("minute: " + MinuteText() + " | cpu " + cpuText + " busy " + std::to_string(std::llround(S().minute.lateMs)) +
              " ms | rss " + rssText() + " | pump " + Globals::MacPumpModeName());
  S().minute = Minute {};
}

void onTick() {
  const double now = fw::Microseconds();
  // Adds how far the gap between ticks went past the 1000 ms period: a gap of 1300 ms adds 300,
  // and an early tick adds nothing. The first tick has no predecessor and is skipped.
  if (gLastTickUs > 0) S().minute.lateMs += std::max(0.0, (now - gLastTickUs) / 1000 - 1000);
  gLastTickUs = now;
  // Counts ticks rather than clock time, so late ticks make this minute longer than 60 seconds.
  // The CPU share stays right because it divides by the measured wall time.
  if (++gTickSeconds % 60 == 0) writeMinute();
}

double average(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / double(values.size());
}

// For 100 and 201 under "rooms ready" it gives "rooms ready: 2, avg 151 ms, max 201 ms", the
// average of 150.5 being rounded up. The early return also protects max_element, whose result must
// not be read for an empty list.
std::string listSummary(const std::string& what, const std::vector<double>& ms) {
  if (ms.empty()) return what + ": none";
  return what + ": " + std::to_string(ms.size()) + ", avg " + std::to_string(std::llround(average(ms))) + " ms, max " +
         std::to_string(std::llround(*std::max_element(ms.begin(), ms.end()))) + " ms";
}

}  // namespace

void StartTick() {
  // A running timer is left alone, so a second call does not restart the minute's base readings.
  if (gTick && gTick->Enabled()) return;
  if (!gTick) gTick = std::make_unique<fw::Timer>();
  gTick->Action = [](fw::Timer&) { onTick(); };
  gTick->SetPeriod(1000);
  gTick->SetRunMode(fw::Timer::Mode::Multiple);
  gCpuAtMinuteUs = cpuUs();
  gWallAtMinuteUs = fw::Microseconds();
}

// Writes the waiting lines in one piece and in order, and keeps them for another call if the
// append fails. WriteLine does not flush them itself, so this has to run before the first direct
// write for the log to stay in order.
void DataFolderKnown() {
  if (gWaiting.empty()) return;
  std::string text;
  for (const std::string& line : gWaiting) text += line;
  if (Globals::diagnostics::AppendText(Globals::diagnostics::LogFile("perf.log"), text)) gWaiting.clear();
}

}  // namespace detail

using namespace detail;

void WriteLine(const std::string& line) {
  // Stamped here and not when it reaches the file, so a line that waited for the data folder keeps
  // the time it was made.
  std::string stamped = Globals::diagnostics::DateTimeNow() + " ";
  Globals::diagnostics::AppendEscaped(stamped, line);
  // Added after the escaping, so it stays a real line feed and ends the entry.
  stamped += '\n';
  if (!Globals::DataFolder()) {
    if (gWaiting.size() >= kWaitingLinesMax) gWaiting.pop_front();
    gWaiting.push_back(std::move(stamped));
  } else {
    Globals::diagnostics::AppendText(Globals::diagnostics::LogFile("perf.log"), stamped);
  }
  if (Globals::DebugConsoleLog && Globals::diagnostics::DebugConsoleOn())
    Globals::DebugConsoleLog("[PERF] " + line, Globals::diagnostics::kConsoleBlue);
}

std::string Quoted(const std::string& name) {
  std::string out = "\"";
  // An inner double quote becomes a single one, so the name cannot end its quoted field early: a"b
  // is written as "a'b".
  for (char c : name) out += c == '"' ? '\'' : c;
  return out + "\"";
}

// ---- start-up

void AppOpenBegin() {
  Globals::StallMark("perf: App.Open begin");
  S().session.openBeginUs = fw::Microseconds();
  S().session.processToOpenMs = msSinceProcessStart();
}

void AppOpenEnd() {
  S().session.openEndUs = fw::Microseconds();
  // A delay of 0 runs the call once control is back in the event loop, which is the moment taken
  // as first idle. The line is written there because that time is not known before.
  fw::CallLater(0, [] {
    Session& s = S().session;
    s.firstIdleUs = fw::Microseconds();
    WriteLine("app open " + Ms(s.openEndUs - s.openBeginUs) + " ms, first idle " + Ms(s.firstIdleUs - s.openBeginUs) +
              " ms, process start to open " + std::to_string(std::llround(s.processToOpenMs)) + " ms");
  });
  StartTick();
}

void BagLoaded(double microseconds) {
  Globals::StallMark("perf: prop bag loaded");
  BagFigures bag;
  if (BagTotals) bag = BagTotals();
  S().session.bagMs = microseconds / 1000;
  S().session.bagProps = bag.props;
  S().session.bagMiB = bag.bytes / 1048576;
}

// ---- connection and room

void ConnectStart(RoomProbe* room) {
  if (!room) return;
  Globals::StallMark("perf: keldar connect start " + room->PerfHost());
  room->perfConnectUs = fw::Microseconds();
  // Cleared so that RoomReady measures from this connection and not from an earlier navigation.
  room->perfNavUs = 0;
}

void NavStart(RoomProbe* room) {
  if (room) room->perfNavUs = fw::Microseconds();
}

void RoomDesc(RoomProbe* room) {
  if (!room) return;
  Globals::StallMark("perf: room description in, login done");
  room->perfDescUs = fw::Microseconds();
  // RoomReady refuses to report while this is 0, so a background that finishes before the room
  // data has ended cannot close the measurement.
  room->perfEndUs = 0;
  room->perfRoomPending = true;
}

void RoomEnd(RoomProbe* room) {
  if (!room || !room->perfRoomPending) return;
  room->perfEndUs = fw::Microseconds();
  Globals::StallMark("perf: room data end, background starts");
  // With background work still pending the room is not ready yet, and the line is left to a later
  // RoomReady call.
  if (!room->PerfBackgroundPending()) RoomReady(room, "net");
}

void RoomReady(RoomProbe* room, const std::string& source) {
  if (!room || !room->perfRoomPending || room->perfEndUs <= 0) return;
  // Cleared first, so one room description yields at most one ready line however many sources
  // report.
  room->perfRoomPending = false;
  Globals::StallMark("perf: room ready (" + source + ")");
  const double now = fw::Microseconds();
  const bool nav = room->perfNavUs > 0;
  double start = nav ? room->perfNavUs : room->perfConnectUs;
  // A start that was never taken, or that lies after the description, is replaced by the
  // description's time; the log-on part then reads 0 instead of a senseless figure.
  if (start <= 0 || start > room->perfDescUs) start = room->perfDescUs;
  S().session.readyMs.push_back((now - start) / 1000);
  // The three parts share their end points and add up to the total: start at 1000 ms, description
  // at 1400, end at 1900 and ready at 2000 give 1000 = 400 + 500 + 100. They are rounded one by
  // one, so the printed sum can be off by a millisecond or two.
  WriteLine("room ready (" + source + "): " + std::to_string(room->PerfUserCount()) + " users, " +
            std::to_string(room->PerfSpotCount()) + " spots | " + (nav ? "nav " : "connect ") + Ms(now - start) +
            " ms = log-on " + Ms(room->perfDescUs - start) + " + data " + Ms(room->perfEndUs - room->perfDescUs) +
            " + background " + Ms(now - room->perfEndUs) + " | " + Quoted(room->PerfRoomName()));
}

// ---- tab switches

namespace {
void writeTabLine() {
  State& s = S();
  WriteLine("tab switch " + Ms(s.tabEndUs - s.tabStartUs) + " ms, first blit " + Ms(s.tabBlitUs - s.tabStartUs) + " ms | " +
            std::to_string(s.tabWebIn) + " embeds | " + Quoted(s.tabRoom));
  // Clearing the times closes the measurement, so later blits write no second line.
  s.tabStartUs = s.tabEndUs = s.tabBlitUs = 0;
}
}  // namespace

void TabBegin() {
  State& s = S();
  s.tabStartUs = fw::Microseconds();
  s.tabEndUs = 0;
  s.tabBlitUs = 0;
}

void TabEnd(RoomProbe* room, int64_t webIn) {
  State& s = S();
  if (s.tabStartUs <= 0) return;
  s.tabEndUs = fw::Microseconds();
  s.tabWebIn = webIn;
  s.tabRoom = room ? room->PerfRoomName() : std::string();
  // The end of the switch and the first blit may come in either order; whichever comes second
  // writes the line, here or in ScreenBlit.
  if (s.tabBlitUs > 0) writeTabLine();
}

void ScreenBlit(double microseconds) {
  State& s = S();
  s.minute.blitUs += microseconds;
  // The blit time above is added to the minute for every call, but the switch takes just the first
  // blit after TabBegin.
  if (s.tabStartUs <= 0 || s.tabBlitUs > 0) return;
  s.tabBlitUs = fw::Microseconds();
  if (s.tabEndUs > 0) writeTabLine();
}

// ---- the session

void Mark(const std::string& text) { WriteLine("mark " + text); }

// Starts the minute and the collected lists afresh but keeps the start-up and bag loading figures,
// which are measured once and would not come back.
void ResetSession() {
  State& s = S();
  s.minute = Minute {};
  s.session.readyMs.clear();
  s.session.bagPaintMs.clear();
  gCpuAtMinuteUs = cpuUs();
  gWallAtMinuteUs = fw::Microseconds();
  gTickSeconds = 0;
  WriteLine("reset");
}

std::vector<std::string> SummaryLines() {
  const Session& s = S().session;
  std::string first = "Perf this session: open ";
  first += s.openEndUs > 0 ? Ms(s.openEndUs - s.openBeginUs) + " ms" : std::string("not done");
  // Negative means not measured: msSinceProcessStart gives -1 when the kernel's figures cannot be
  // read, and the part is then left out.
  if (s.processToOpenMs >= 0) first += " (process start to open " + std::to_string(std::llround(s.processToOpenMs)) + " ms)";
  if (s.firstIdleUs > 0) first += ", first idle " + Ms(s.firstIdleUs - s.openBeginUs) + " ms";
  if (s.bagMs >= 0) {
    char mib[32];
    std::snprintf(mib, sizeof mib, "%.1f", s.bagMiB);
    first += ", bag " + std::to_string(std::llround(s.bagMs)) + " ms (" + std::to_string(s.bagProps) + " props, " + mib + " MiB)";
  }
  return {first, listSummary("rooms ready", s.readyMs), listSummary("bag windows to first paint", s.bagPaintMs),
          "this minute: " + MinuteText()};
}

}  // namespace PerfLog
