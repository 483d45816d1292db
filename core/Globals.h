#pragma once
// The program-wide helper module: the state and the helpers that many subsystems share.
// Every property lives for the whole run and has its default before the application opens;
// users read and write them directly. Everything here runs on the loop thread; nothing is
// locked.
//
// The header is grouped by concern, one section each; a new concern adds its own section
// (folders, server addresses, versions, error texts, keys, pictures, small helpers).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Color.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"

namespace fw {
class TextOutputStream;
}

namespace Globals {

// ===================================================================== Application state
// True while the application is the active one; the stall watch and the performance tick
// only judge the loop while it is.
extern bool AppActive;
// Set when the main window closes: from then on nothing here reaches for the debug consoles.
extern bool MainClosed;
// Set when the system asks the program to end (a logout, SIGTERM): such a quit waits on no
// dialog, and what it meets goes to the debug log instead.
extern bool QuitBySignal;

// ====================================================== Diagnostics: where the logs live
// The data folder is not known before start-up resolves it. Until this is called the crash
// ring, the performance lines and the session log stay in memory (or wait), and nothing
// fails; from then on they go to its "logs" folder, made on first write.
void SetDataFolder(const fw::FolderItem& dataFolder);
fw::FolderItem DataFolder();  // nil until set
fw::FolderItem LogsFolder();  // the "logs" folder inside it; nil until set

// ============================ Diagnostics: hooks that later subsystems install at start-up
// Left empty, the diagnostics act as if there were no debug console and no main window.
// The main window's debug switches.
extern std::function<bool()> MainDebugEnabled;
extern std::function<bool()> MainBetaDebugEnabled;
// The debug console's intake; it filters by category, adds its own tags and time stamps.
extern std::function<void(int64_t category, const std::string& text, fw::Color colour)> DebugConsoleLogCat;
extern std::function<void(const std::string& text, fw::Color colour)> DebugConsoleLog;
extern std::function<void(const std::string& text, fw::Color colour)> BetaDebugConsoleLog;
// Live socket counts of the network layer for the memory snapshot.
struct SocketCounts {
  int64_t http = 0;   // HTTP sockets alive
  int64_t posix = 0;  // raw sockets alive
  int64_t held = 0;   // HTTP sockets kept for reuse
};
extern std::function<SocketCounts()> LiveSocketCounts;

// ====================================================== Diagnostics: debug lines and ring
// Category numbers of DebugLogCat; any other number logs under "LOG".
enum DebugCategory : int64_t { USR = 1, HOT, NET, GFX, WEB, ZIRN, UI, BOO };
// "USR" ... "BOO" for 1 to 8, "LOG" for anything else.
const char* DebugCategoryTag(int64_t category);

// One categorised debug line: to the debug console while the main window is open and has
// debugging on, and in every case into the crash ring under the category's tag. The text
// goes as it is (callers put their own "[TAG] " in front); the colour is only for the
// console. Raises nothing of its own; a failure of the console passes to the caller.
void DebugLogCat(int64_t category, const std::string& text, fw::Color colour);

// The crash ring keeps the last 500 lines in memory. A line is "[HH:mm:ss.fff] [tag] text",
// with " {WV2 name}" while a web-view call runs. A line whose shape (everything after the
// time) is still in the ring is folded into that slot: "(xN, last HH:mm:ss.fff)" follows the
// first line. Password values are masked before a line is stored. The ring goes to
// "crashring.log" at most every 2.5 s, or 0.1 s while a web-view call runs.
constexpr int64_t kCrashRingSize = 500;
// A debug line's text is cut to this many bytes where it is made, for the console and for
// the ring, and marked " [cut: N bytes in all]": the ring's file holds at most 500 such
// lines (with time, tag, fold count and mark, under 2.1 MiB).
constexpr size_t kLogLineBytes = 4096;
// No one kind of line (its tag and the bracketed word its text starts with, such as
// "[GFX] [PICFLOOD]") holds more than a quarter of the ring, and no one tag more than half:
// a new line past its share takes the place of the oldest of its kind (or tag).
constexpr int64_t kCrashKindLines = kCrashRingSize / 4;
constexpr int64_t kCrashTagLines = kCrashRingSize / 2;
void AppendCrashLog(const std::string& tag, const std::string& text);
// Replaces "crashring.log" with the ring (through ".tmp"). Nothing while the data folder is
// unknown; write failures are dropped, as every caller would drop them.
void CrashRingFlush();
// The same with the file written on a worker thread: for the periodic write and the stall
// watch's, which a busy disk would otherwise turn into loop stalls of their own. A later
// CrashRingFlush is never overtaken by it.
void CrashRingFlushInBackground();
// The ring, oldest line first, joined by line feeds; "" when empty. Chat texts are hidden
// unless a debug or beta debug console is on.
std::string DumpCrashLog();
// The same with chat texts always hidden: what leaves the machine in a bug report.
std::string DumpCrashLogRedacted();

extern std::array<std::string, kCrashRingSize> mCrashRing;     // lines as shown, by slot
extern std::array<std::string, kCrashRingSize> mCrashFirst;    // first full line of each slot
extern std::array<std::string, kCrashRingSize> mCrashShapeAt;  // folding key of each slot
extern std::array<int64_t, kCrashRingSize> mCrashSeen;         // times each slot's line was seen
extern std::unordered_map<std::string, int64_t> mCrashShapes;  // shape -> slot
extern int64_t mCrashRingHead;   // slot of the next new line; wraps 499 -> 0
extern int64_t mCrashRingCount;  // filled slots, at most 500

// ======================================================= Diagnostics: web-view calls
// Brackets a call into a web view, which may hang or take the process down: the ring is
// written at once on both edges and more often in between.
void WV2CallEnter(const std::string& name);
void WV2CallLeave();  // nothing when no call is open
bool WV2CallInProgress();
extern std::vector<std::string> mWV2Calls;     // innermost last
extern std::vector<double> mWV2CallStartUs;    // same index
extern double mWV2LastFlushUs;  // last write of the ring during a call

// ================================================= Diagnostics: session log and crashes
// "session.log" in the logs folder gets "== session start " lines at open and
// "== clean shutdown " lines at a clean close; a start without a shutdown after it is a
// crash. Past 1 MiB the log is renamed "session.log.old" when it opens.
void SessionLogOpen();        // waits for the data folder when that is not known yet
void SessionLogCloseClean();  // nothing when the log is not open
// The previous run's "crashring.log" (NULs removed, trimmed) when its session did not shut
// down cleanly; "" otherwise or when there is no session log.
std::string DetectPriorCrash();
extern std::shared_ptr<fw::TextOutputStream> mSessionLog;

// ============================================================= Diagnostics: stall watch
// A 100 ms timer: a tick that comes 300 ms or more after the one before means the loop was
// blocked; that stall goes to the crash ring under "STALL" with the longest gap between the
// marks since the previous tick and the last 8 marks. A mark writes nothing and costs
// little, so that hot paths can leave them.
void StartStallWatch();
void StallMark(const std::string& place);
constexpr int64_t kStallRingSize = 8;
extern std::unique_ptr<fw::Timer> mStallTimer;
extern double mStallLastTickUs;
extern std::string mStallMark;
extern double mStallMarkUs;
extern std::array<std::string, kStallRingSize> mStallRing;
extern std::array<double, kStallRingSize> mStallRingUs;
extern int64_t mStallRingPos;  // slot of the last mark
extern int64_t mStallMarkSeq;
extern int64_t mStallSeqAtTick;
extern double mStallGapMaxUs;  // longest gap since the last tick
extern std::string mStallGapFrom;
extern std::string mStallGapTo;
extern int64_t mStallCount;     // since the last memory snapshot
extern int64_t mStallWorstMs;   // since the last memory snapshot

// ============================================================ Diagnostics: memory, census
// label + ": rss=... MB vm=... MB | http=N posix=N held=N | stalls=N worst=N ms"; reading it
// reports and resets the stall counts.
std::string MemorySnapshot(const std::string& label);
// The snapshot into the crash ring under "MEM", and to the debug console while it is on.
void LogMemory(const std::string& label);
// Classes that want to be counted call these from their constructors and destructor.
void CensusCreated(const char* className);
void CensusDestroyed(const char* className);
// The `limit` classes with the most live objects, most first: "Class=count" joined by
// blanks; "census failed" when the counts cannot be trusted.
std::string ObjectCensus(int64_t limit);

// ============================================================= Diagnostics: beta log
// Always into the crash ring under "BETA"; to the debug console while it is on; to the beta
// console and "KeldarChat5_beta_debug.log" on the desktop while beta debugging is on.
void BetaLog(const std::string& text, fw::Color colour);
// A 2 s timer that writes "[ALIVE] tick=N" through BetaLog.
void BetaWatchdogStart();
void BetaWatchdogStop();
extern std::unique_ptr<fw::Timer> mBetaWatchdogTimer;
extern int64_t mBetaTickCounter;

}  // namespace Globals
#include "core/GlobalsHelpers.h"
