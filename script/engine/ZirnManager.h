#pragma once
// The script manager: owns the parser, the global variable stores, the call stack of
// runnable items and the pending alarms, and is the only place where script code is
// driven. Entry points place work on the call stack; `run` steps the top item one unit at
// a time until the stack is empty, watching for the abort key and runaway scripts.
//
// Edges:
// - No script fault escapes an entry point: faults are reported (Trace event and the
//   debug log) and end the work in hand.
// - `executeTokenListWithContext` starts the list and runs it to its end before it returns
//   (handler dispatch, alarms and downloaders want the handler done on return).
// - Calls of `run` nest: a command that fires a host event runs its handler on the same
//   call stack under an inner `run`. Each step holds its item and context strongly, so an
//   inner run that clears or rewinds the stack cannot free what an outer step still uses.
//   An inner run may take only what the run it is nested in has left of its steps, and its
//   steps count as that run's: a loop raising events whose handlers loop in turn is still
//   bounded by the one step limit. Runs made while a run waits at a box (`parkRun`) count
//   afresh.
// - After `Destroy` the manager must not be started again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/engine/ZirnAlarm.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnEventHandlers.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnParser.h"
#include "script/engine/ZirnTokenList.h"

namespace fw {
class RegExMatch;
}

// One entry of the call stack: the item, kept alive, and how to run it. Lists are stepped
// without a virtual call.
struct ZirnCallItem {
  explicit ZirnCallItem(ZirnTokenList* list) : token(list), runnable(list), list(list) {}
  explicit ZirnCallItem(ZirnCommand* command) : token(command), runnable(command), list(nullptr) {}
  bool running() const { return list ? list->_running : runnable->running(); }
  bool operator==(const ZirnCallItem& o) const { return token == o.token; }

  ZirnRef<ZirnToken> token;
  Runnable* runnable;
  ZirnTokenList* list;  // the item when it is a token list
};

// The host's view of a report's origin (error scope line, stale-room delivery).
struct ZirnReportScope {
  std::string scope { "user script" };
  std::string suffix;
  bool staleRun { false };
};

class ZirnManager {
public:
  static constexpr int64_t kHotLoopSteps = 50000;
  static constexpr int64_t kMaxSteps = ZirnMemory::kMaxRunSteps;
  static constexpr size_t kMaxAlarms = 4096;
  // Steps one firing of the alarm timer may take in all; due alarms beyond wait for the
  // next turn of the loop, in their order.
  static constexpr int64_t kAlarmFiringSteps = kMaxSteps;

  ZirnManager();
  virtual ~ZirnManager();
  ZirnManager(const ZirnManager&) = delete;
  ZirnManager& operator=(const ZirnManager&) = delete;

  // --- starting and running work ---------------------------------------------------
  // Runs script text once in a new context (of `newExecutionContext`), then releases the
  // context unless a pending alarm holds it.
  void execute(const std::string& script, bool semicolonComments, int64_t spotId);
  // Tokenizes the text and starts the list in the context; does not run it.
  void executeWithContext(const std::string& script, ZirnExecutionContext& context, bool semicolonComments);
  // Starts a parsed list in the context and runs it to its end. Under a running script
  // (a command raising a host event) it returns when that list is done: the rest of the
  // outer script goes on after the command, not inside it.
  void executeTokenListWithContext(ZirnTokenList& list, ZirnExecutionContext& context);
  // The handlers of a script by event name; nothing after a reported fault.
  std::shared_ptr<ZirnEventHandlers> parseEventHandlers(const std::string& script);
  // Steps until the call stack holds no more than `floor` items (all of them by default).
  void run(size_t floor = 0);
  // The steps the run in hand may still take (what the outermost run would allow when none
  // runs): work that a command does at once, such as a search, is bounded by it.
  int64_t stepsLeft() const;
  // Marks the run in hand as waiting at a box (true) or going on (false): the runs made
  // meanwhile (the room's events, alarms) are not nested in it and count from their own limit.
  void parkRun(bool parked) {
    if (run_) run_->parked = parked;
  }
  bool _step();
  // Every step through `_step` alone, without runs of steps taken at once: the plain form
  // that the quicker ways of stepping are checked against.
  static inline bool stepByStep = false;
  // Told when each command step begins and ends, on the thread that runs it (a fuzzing
  // harness times the steps with it); none in the program.
  struct CommandWatch {
    virtual ~CommandWatch() = default;
    virtual void Begin(const ZirnToken& command) = 0;
    virtual void End() = 0;
  };
  static inline CommandWatch* commandWatch = nullptr;
  // Runs one command, with the watch told around it.
  static void executeCommand(ZirnToken& command, ZirnExecutionContext& ctx);

  // --- call stack ------------------------------------------------------------------
  Runnable* currentRunnableItem() const { return callStack.empty() ? nullptr : callStack.back().runnable; }
  ZirnToken* currentRunnableToken() const { return callStack.empty() ? nullptr : callStack.back().token.get(); }
  void cleanupCurrentItem() {
    if (!callStack.empty() && !callStack.back().running()) callStack.pop_back();
  }
  bool moreToExecute() const { return !callStack.empty(); }
  static constexpr size_t kMaxCallDepth = 257;  // items on the call stack a list may join
  // Puts a list on the call stack to run from its start in the context, as its `execute`
  // does once its checks pass.
  void startList(ZirnTokenList& list, ZirnExecutionContext& context) {
    if (list.context.get() != &context) list.context = ZirnRef<ZirnExecutionContext>(&context);
    list.reset();
    callStack.emplace_back(&list);
  }
  std::vector<ZirnCallItem> cloneCallStack() const { return callStack; }
  // Empties the call stack, ending the items still running, so that the handler lists and
  // loop commands kept in parsed scripts let go of their contexts (and all a failed run
  // held).
  void clearCallStack();

  void abort();
  void finish() { Event_Finish(); }
  void traceMessage(const std::string& message) { Event_Trace(message); }
  // Removes global variables that hold the integer 0.
  void collectGarbage();
  // Frees arrays and hashes that only cycles among them hold (not while a script runs).
  void collectCycles();
  virtual void Destroy();

  // --- alarms ----------------------------------------------------------------------
  // Lists the alarm (refused beyond 4096 pending, and by hosts that refuse, see below).
  virtual void addAlarm(const ZirnRef<ZirnAlarm>& alarm);
  void removeAlarm(const ZirnAlarm* alarm);
  // Removes the alarm and runs it; answers the steps the run took.
  int64_t handleAlarm(const ZirnRef<ZirnAlarm>& alarm);
  void clearAlarms();
  // Removes the pending alarms of the script kind now running: the user's (spot id 0)
  // when `isRoomScript` is false, room alarms when it is true; with `onlyThisSpot`, only
  // those of `spotId`.
  void ClearRelativeAlarms(bool isRoomScript, int64_t spotId, bool onlyThisSpot);

  // --- reports (error reports) -----------------------------------------------------------
  void outputError(const std::string& script, const ZirnError& error, int64_t compensation);
  void outputRuntimeException(const std::string& className, const std::string& message, const std::string& script,
                              const std::string& site);
  void outputRuntimeException(const fw::RuntimeException& e, const std::string& script, const std::string& site) {
    outputRuntimeException(e.TypeName(), e.Message(), script, site);
  }
  // The line of a character position with a caret under it ("" for -1).
  static std::string highlightSource(const std::string& text, int64_t position, int64_t radius);
  std::string scriptContextDisplay() const;
  static std::string friendlyHint(const std::string& message);
  static int64_t lastIndexOfStr(const std::string& text, const std::string& find);

  // --- events ------------------------------------------------------------------------
  virtual void Event_Abort() {
    if (OnAbort) OnAbort();
  }
  virtual void Event_Finish() {
    if (OnFinish) OnFinish();
  }
  virtual void Event_Start() {
    if (OnStart) OnStart();
  }
  virtual void Event_Trace(const std::string& message) {
    if (OnTrace) OnTrace(message);
  }
  virtual bool IsEventImplemented(const std::string& name) const;
  std::function<void()> OnAbort, OnFinish, OnStart;
  std::function<void(const std::string&)> OnTrace;

  // --- what a host subclass provides -------------------------------------------------
  // A new context for `execute` (a host makes its own kind and sets the spot id).
  virtual ZirnRef<ZirnExecutionContext> newExecutionContext(int64_t spotId);
  // Whether the held abort key stops the run now (the host: not while it cannot escape,
  // and only while the user is an operator in the room). Asked only while Esc is down.
  virtual bool abortKeyHonoured() { return false; }
  // Last word before an alarm runs: false drops it (the host's script gag); the host also
  // notes which script kind and spot now run.
  virtual bool prepareAlarmRun(const ZirnAlarm&) { return true; }
  // After the run of an alarm that prepareAlarmRun let through: the host puts back what it
  // noted for the run.
  virtual void alarmRunDone() {}
  virtual ZirnReportScope reportScope() const { return {}; }
  // Whether the script now running is a room script, which chooses SGLOBAL's store; a
  // plain manager runs none.
  virtual bool isRoomScript() const { return false; }
  // A bound of the scripts' memory met by a room's scripts (roomScripts) or the user's own:
  // its text, such as "the globals of a tab may hold 64 MiB". A plain manager says nothing.
  virtual void boundMet(const std::string& bound, bool roomScripts) {
    (void)bound;
    (void)roomScripts;
  }

  // Reads whether the key of a raw code is held; the framework's keyboard by default.
  static bool (*escapeKeyDown)(int64_t code);

  // --- state -------------------------------------------------------------------------
  std::unique_ptr<ZirnAlarmTimer> alarmExecuter;
  std::vector<ZirnRef<ZirnAlarm>> alarms;
  std::vector<ZirnCallItem> callStack;
  // The contexts of the runs under way, the outermost first: a run waiting at a box is
  // still under way, and an alarm that shares its context must not end it.
  std::vector<const ZirnExecutionContext*> runningContexts;
  std::string currentScript;
  int64_t executionContextClass { ZirnConstants::PlainContext };
  ZirnRef<ZirnVariableStore> globalVariableStore;
  ZirnRef<ZirnVariableStore> globalVariableStoreCyborg;  // made on first use by SGLOBAL
  ZirnRef<ZirnVariableStore> globalVariableStoreRoom;    // made on first use by SGLOBAL
  // SGLOBAL's store for room scripts or for the user's script, made when first asked for.
  ZirnVariableStore& scriptKindGlobals(bool roomScript);
  std::shared_ptr<fw::RegExMatch> grepMatchData;         // the last GREPSTR match
  std::unique_ptr<ZirnParser> parser;
  int64_t stepsOfLastRun { 0 };  // steps the latest call of `run` took (for diagnostics)
  // What the scripts of this manager hold and copy (see ZirnMemory).
  ZirnRef<ZirnMemory> memory { zirnMake<ZirnMemory>() };
  // What the global stores hold, kept for the manager's life: counted apart, so that what
  // earlier scripts stored leaves later ones the whole of `memory`.
  ZirnRef<ZirnMemory> globalsMemory { zirnMake<ZirnMemory>(ZirnMemory::kGlobalsLimit, ZirnMemory::kTabGlobals) };
  // Moves the count of what the global stores hold from `memory` to `globalsMemory`; a
  // value that does not fit there is let go (its variable reads 0), reported as a script
  // error. Done between runs, once what the scripts hold has grown since the last time.
  void settleGlobals();

private:
  // Steps from the top item on, at most `budget`, through the lists and loops it starts and
  // back into those that started them, while the stack stays above `floor`, the abort key
  // is up and the copying done stays under one step's worth. Answers the steps taken;
  // `endRun` as `_step` answers.
  int64_t stepTop(int64_t budget, int64_t esc, size_t floor, bool& endRun);
  // How the abort key is watched: not at all (no key to watch), after whatever may let key
  // events in (the program's own reader), or before every step (any other reader).
  enum class KeyWatch { None, AfterEvents, EveryStep };
  template <KeyWatch Watch>
  int64_t stepTopWatching(int64_t budget, int64_t esc, size_t floor, bool& endRun);
  // IF and IFELSE in their plain case, out of the step loop so that its counts stay in
  // registers: answers the steps taken (0: not that case, nothing done).
  [[gnu::noinline]] int64_t conditionalStep(ZirnExecutionContext& ctx, bool ifElse, int64_t room, bool quiet,
                                            bool& started);
  // Literal blocks, their fused test and IF or IFELSE as one (see ZirnOp::conditional).
  int64_t conditionalBlocks(const ZirnOp* at, ZirnExecutionContext& ctx, int64_t room, bool& started,
                            int64_t& consumed);
  int64_t runInPlace(ZirnTokenList& list, ZirnExecutionContext& ctx, int64_t room, bool& started);
  template <class Fn>
  bool reported(Fn&& fn, const std::string& script, int64_t compensation, const char* site);
  template <class Fn>
  bool guardedStart(Fn&& fn, const std::string& script, int64_t compensation, const char* site);
  ZirnRef<ZirnExecutionContext> globalContext_;
  int runDepth_ { 0 };
  // The run in hand: its count at its last look and what it may take in all; the runs it is
  // nested in are reached through `outer`.
  struct RunCount {
    int64_t steps { 0 };
    int64_t limit { kMaxSteps };
    bool parked { false };
    RunCount* outer { nullptr };
  };
  RunCount* run_ { nullptr };
  // Steps the step loop has taken since it was entered and not yet handed to the run's count
  // (noted before each command, which may start an inner run or ask what is left).
  int64_t stepsInTop_ { 0 };
  int64_t collectAt_ { ZirnMemory::kDefaultLimit / 4 };  // memory in use that starts a collection
  // Memory in use that starts the globals' settling: some growth since the last, and more
  // the more the globals hold, so the walk of the globals is paid for by what was made.
  static constexpr int64_t kSettleGrowth = int64_t(1) << 20;
  int64_t settleAt_ { kSettleGrowth };
};
