// Debug lines and the crash ring. DebugLogCat sits on every hot path of the program, so a
// line with the console off costs one clock read, one hash lookup and a few string copies.
#include <algorithm>

#include "core/Globals.h"
#include "core/Globals_diagnostics_support.h"

namespace Globals {

bool AppActive = false;
bool MainClosed = false;
bool QuitBySignal = false;

std::function<bool()> MainDebugEnabled;
std::function<bool()> MainBetaDebugEnabled;
std::function<void(int64_t, const std::string&, fw::Color)> DebugConsoleLogCat;
std::function<void(const std::string&, fw::Color)> DebugConsoleLog;
std::function<void(const std::string&, fw::Color)> BetaDebugConsoleLog;
std::function<SocketCounts()> LiveSocketCounts;

std::array<std::string, kCrashRingSize> mCrashRing;
std::array<std::string, kCrashRingSize> mCrashFirst;
std::array<std::string, kCrashRingSize> mCrashShapeAt;
std::array<int64_t, kCrashRingSize> mCrashSeen {};
std::unordered_map<std::string, int64_t> mCrashShapes;
int64_t mCrashRingHead = 0;
int64_t mCrashRingCount = 0;

std::vector<std::string> mWV2Calls;
std::vector<double> mWV2CallStartUs;
double mWV2LastFlushUs = 0;

namespace {

const std::string kTags[] = {"LOG", "USR", "HOT", "NET", "GFX", "WEB", "ZIRN", "UI", "BOO"};

const std::string& tagOf(int64_t category) { return kTags[category >= 1 && category <= 8 ? category : 0]; }

fw::CallLaterHandle gFlushCall;

// At most one write every 2.5 s; while a web-view call runs (and might never come back)
// at most every 0.1 s.
void scheduleFlush() {
  if (!mWV2Calls.empty()) {
    double now = fw::Microseconds();
    if (now - mWV2LastFlushUs >= 100000) {
      mWV2LastFlushUs = now;
      CrashRingFlush();
      return;
    }
  }
  if (!gFlushCall.Pending()) gFlushCall = fw::CallLater(2500, [] { CrashRingFlushInBackground(); });
}

// Chat texts come out; the fold count after the first line stays readable.
std::string ringText(bool hideChat) {
  std::string out;
  const int64_t start = mCrashRingCount < kCrashRingSize ? 0 : mCrashRingHead;
  for (int64_t i = 0; i < mCrashRingCount; ++i) {
    const size_t slot = size_t((start + i) % kCrashRingSize);
    if (i > 0) out += '\n';
    if (!hideChat) {
      out += mCrashRing[slot];
      continue;
    }
    const std::string& first = mCrashFirst[slot];
    const std::string& shown = mCrashRing[slot];
    out += diagnostics::HideChat(first);
    if (shown.size() > first.size()) out.append(shown, first.size());
  }
  return out;
}

bool consoleShowsAll() { return diagnostics::DebugConsoleOn() || diagnostics::BetaConsoleOn(); }

}  // namespace

const char* DebugCategoryTag(int64_t category) { return tagOf(category).c_str(); }

void DebugLogCat(int64_t category, const std::string& text, fw::Color colour) {
  if (DebugConsoleLogCat && diagnostics::DebugConsoleOn()) DebugConsoleLogCat(category, text, colour);
  AppendCrashLog(tagOf(category), text);
}

void AppendCrashLog(const std::string& tag, const std::string& text) {
  std::string shape;
  shape.reserve(tag.size() + text.size() + 4);
  shape += '[';
  shape += tag;
  shape += "] ";
  if (diagnostics::MightHoldPassword(text)) diagnostics::AppendEscaped(shape, diagnostics::MaskPasswords(text));
  else diagnostics::AppendEscaped(shape, text);
  if (!mWV2Calls.empty()) {
    shape += " {WV2 ";
    diagnostics::AppendEscaped(shape, mWV2Calls.back());
    shape += '}';
  }
  std::string time;
  diagnostics::AppendTimeOfDayMs(time);

  auto found = mCrashShapes.find(shape);
  if (found != mCrashShapes.end()) {
    const size_t slot = size_t(found->second);
    ++mCrashSeen[slot];
    mCrashRing[slot] = mCrashFirst[slot] + " (x" + std::to_string(mCrashSeen[slot]) + ", last " + time + ")";
  } else {
    const size_t slot = size_t(mCrashRingHead);
    if (mCrashSeen[slot] > 0) mCrashShapes.erase(mCrashShapeAt[slot]);
    std::string& first = mCrashFirst[slot];
    first.clear();
    first += '[';
    first += time;
    first += "] ";
    first += shape;
    mCrashRing[slot] = first;
    mCrashSeen[slot] = 1;
    mCrashShapeAt[slot] = std::move(shape);
    mCrashShapes.emplace(mCrashShapeAt[slot], int64_t(slot));
    mCrashRingHead = (mCrashRingHead + 1) % kCrashRingSize;
    mCrashRingCount = std::min(mCrashRingCount + 1, kCrashRingSize);
  }
  scheduleFlush();
}

void CrashRingFlush() {
  fw::FolderItem file = diagnostics::LogFile("crashring.log");
  if (!file) return;
  diagnostics::ReplaceFile(file, ringText(!consoleShowsAll()));
}

void CrashRingFlushInBackground() {
  fw::FolderItem file = diagnostics::LogFile("crashring.log");
  if (!file) return;
  diagnostics::ReplaceFileInBackground(file, ringText(!consoleShowsAll()));
}

std::string DumpCrashLog() { return ringText(!consoleShowsAll()); }
std::string DumpCrashLogRedacted() { return ringText(true); }

namespace diagnostics {
void CrashRingDataFolderKnown() {
  if (mCrashRingCount > 0) scheduleFlush();
}
}  // namespace diagnostics

}  // namespace Globals
