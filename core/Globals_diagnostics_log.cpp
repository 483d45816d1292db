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
  if (DebugConsoleLogCat && diagnostics::DebugConsoleOn()) {
    if (text.size() > kLogLineBytes) DebugConsoleLogCat(category, diagnostics::CutLine(text), colour);
    else DebugConsoleLogCat(category, text, colour);
  }
  AppendCrashLog(tagOf(category), text);
}

namespace {

// A line's kind: its tag, and the bracketed word its text starts with ("[GFX] [PICFLOOD]").
std::string_view kindOf(std::string_view shape, bool tagOnly) {
  size_t end = shape.find("] ");
  if (end == std::string_view::npos) return shape;
  end += 2;
  if (tagOnly || end >= shape.size() || shape[end] != '[') return shape.substr(0, end);
  const size_t close = shape.find(']', end);
  return close != std::string_view::npos && close - end <= 24 ? shape.substr(0, close + 1) : shape.substr(0, end);
}

size_t slotAt(int64_t logical) {
  const int64_t start = mCrashRingCount < kCrashRingSize ? 0 : mCrashRingHead;
  return size_t((start + logical) % kCrashRingSize);
}

// The oldest line that must give way to a new one of this shape: the oldest of its kind
// when the kind holds its share, else of its tag when the tag holds its share; -1 when
// neither does.
int64_t evictedFor(std::string_view shape) {
  if (mCrashRingCount < kCrashKindLines) return -1;
  const std::string_view kind = kindOf(shape, false), tag = kindOf(shape, true);
  int64_t kinds = 0, tags = 0, oldestKind = -1, oldestTag = -1;
  for (int64_t i = 0; i < mCrashRingCount; ++i) {
    const std::string_view at = mCrashShapeAt[slotAt(i)];
    if (kindOf(at, true) != tag) continue;
    if (tags++ == 0) oldestTag = i;
    if (kindOf(at, false) == kind && kinds++ == 0) oldestKind = i;
  }
  if (kinds >= kCrashKindLines) return oldestKind;
  if (tags >= kCrashTagLines) return oldestTag;
  return -1;
}

// Takes the line at that place out, the younger ones moving up one, and gives back the slot
// left free at the young end.
size_t removeAt(int64_t logical) {
  mCrashShapes.erase(mCrashShapeAt[slotAt(logical)]);
  for (int64_t i = logical; i + 1 < mCrashRingCount; ++i) {
    const size_t to = slotAt(i), from = slotAt(i + 1);
    mCrashRing[to] = std::move(mCrashRing[from]);
    mCrashFirst[to] = std::move(mCrashFirst[from]);
    mCrashShapeAt[to] = std::move(mCrashShapeAt[from]);
    mCrashSeen[to] = mCrashSeen[from];
  }
  const int64_t start = mCrashRingCount < kCrashRingSize ? 0 : mCrashRingHead;
  for (auto& [shape, slot] : mCrashShapes) {
    const int64_t at = (slot - start + kCrashRingSize) % kCrashRingSize;
    if (at > logical && at < mCrashRingCount) slot = int64_t(slotAt(at - 1));
  }
  return slotAt(mCrashRingCount - 1);
}

}  // namespace

void AppendCrashLog(const std::string& tag, const std::string& text) {
  // Cut before anything else reads it: a line of a megabyte costs no more than its head.
  const std::string_view head = text.size() > kLogLineBytes ? diagnostics::Utf8Head(text, kLogLineBytes) : text;
  std::string shape;
  shape.reserve(tag.size() + head.size() + 48);
  shape += '[';
  shape += tag;
  shape += "] ";
  const size_t textAt = shape.size();
  if (diagnostics::MightHoldPassword(head)) diagnostics::AppendEscaped(shape, diagnostics::MaskPasswords(std::string(head)));
  else diagnostics::AppendEscaped(shape, head);
  if (head.size() < text.size() || shape.size() - textAt > kLogLineBytes) {
    // Escapes may have made it longer again: cut where no escape or character is left half.
    shape.resize(textAt + diagnostics::EscapedHead(std::string_view(shape).substr(textAt), kLogLineBytes).size());
    shape += diagnostics::CutMark(text.size());
  }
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
    scheduleFlush();
    return;
  }
  const int64_t evicted = evictedFor(shape);
  size_t slot = size_t(mCrashRingHead);
  if (evicted > 0 || (evicted == 0 && mCrashRingCount < kCrashRingSize)) {
    slot = removeAt(evicted);
  } else {
    if (mCrashSeen[slot] > 0) mCrashShapes.erase(mCrashShapeAt[slot]);
    mCrashRingHead = (mCrashRingHead + 1) % kCrashRingSize;
    mCrashRingCount = std::min(mCrashRingCount + 1, kCrashRingSize);
  }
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
