// Starting work, the run loop and one step, alarms of the manager, teardown.
#include "script/engine/ZirnManager.h"

#include <algorithm>
#include <new>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "script/engine/ZirnParserTokens.h"
#include "script/engine/ZirnUtil.h"
#include "platform/gui/Keyboard.h"

bool (*ZirnManager::escapeKeyDown)(int64_t) = &fw::Keyboard::AsyncKeyDown;

namespace {
const fw::Color kYellow = fw::Color::RGB(0xFF, 0xFF, 0x00);

// Lists a run's context among those under way for as long as the run lasts, a wait at a box
// included: an alarm that shares the context and runs meanwhile must not end it.
class RunUnderWay {
public:
  RunUnderWay(std::vector<const ZirnExecutionContext*>& running, const ZirnExecutionContext& context)
      : running_(running) {
    running_.push_back(&context);
  }
  ~RunUnderWay() { running_.pop_back(); }
  RunUnderWay(const RunUnderWay&) = delete;
  RunUnderWay& operator=(const RunUnderWay&) = delete;

private:
  std::vector<const ZirnExecutionContext*>& running_;
};
}

ZirnManager::ZirnManager() {
  globalContext_ = zirnMake<ZirnExecutionContext>(this);
  globalVariableStore = zirnMake<ZirnVariableStore>(globalContext_.get());
  parser = std::make_unique<ZirnParser>(this, nullptr);
  alarmExecuter = std::make_unique<ZirnAlarmTimer>(this);
}

ZirnManager::~ZirnManager() {
  clearAlarms();
  // A list left running lets go of its context: a literal block's kept copy would hold it.
  for (auto& item : callStack)
    if (item.list) item.list->Destructor();
  callStack.clear();
  // Whatever the scripts left in cycles goes with the manager.
  memory->breakAll();
  globalsMemory->breakAll();
}

// Runs fn; a failure is reported (a script error against the script with the given
// compensation, anything else as a runtime fault of `site`) and false answered. Memory
// exhaustion and every other exception count: room scripts come from servers and must
// not end the program.
template <class Fn>
bool ZirnManager::reported(Fn&& fn, const std::string& script, int64_t compensation, const char* site) {
  try {
    fn();
    return true;
  } catch (const ZirnError& e) {
    outputError(script, e, compensation);
  } catch (const fw::RuntimeException& e) {
    outputRuntimeException(e, script, site);
  } catch (const std::bad_alloc& e) {
    outputRuntimeException("std::bad_alloc", e.what(), script, site);
  } catch (const std::exception& e) {
    outputRuntimeException("std::exception", e.what(), script, site);
  }
  return false;
}

// A start that fails aborts the manager.
template <class Fn>
bool ZirnManager::guardedStart(Fn&& fn, const std::string& script, int64_t compensation, const char* site) {
  if (reported(fn, script, compensation, site)) return true;
  abort();
  return false;
}

ZirnRef<ZirnExecutionContext> ZirnManager::newExecutionContext(int64_t) { return zirnMake<ZirnExecutionContext>(this); }

void ZirnManager::execute(const std::string& script, bool semicolonComments, int64_t spotId) {
  ZirnRef<ZirnExecutionContext> ctx = newExecutionContext(spotId);
  {
    RunUnderWay underWay(runningContexts, *ctx);
    executeWithContext(script, *ctx, semicolonComments);
    run();
  }
  if (!ctx->contextInUse()) ctx->Destructor();
}

void ZirnManager::executeWithContext(const std::string& script, ZirnExecutionContext& context, bool semicolonComments) {
  ZirnRef<ZirnExecutionContext> hold(&context);
  currentScript = script;
  ZirnRef<ZirnTokenList> list;
  auto tokenize = [&] {
    try {
      list = parser->tokenize(script, 0, semicolonComments);
    } catch (const ZirnError& e) {
      throw ZirnError("Parse Error: " + e.Message(), e.characterOffset);
    }
  };
  ZirnMemory::Scope counted(memory.get());
  if (!guardedStart(tokenize, currentScript, 0, "executeWithContext (tokenize)")) return;
  guardedStart(
      [&] {
        list->execute(context);
        Event_Start();
      },
      currentScript, list->characterOffsetCompensation, "executeWithContext (execute)");
}

void ZirnManager::executeTokenListWithContext(ZirnTokenList& list, ZirnExecutionContext& context) {
  // Held for the run: a handler may replace its own list or drop its spot.
  ZirnRef<ZirnTokenList> holdList(&list);
  ZirnRef<ZirnExecutionContext> holdContext(&context);
  RunUnderWay underWay(runningContexts, context);
  currentScript = list.sourceScript();
  const size_t floor = callStack.size();
  bool started = guardedStart(
      [&] {
        list.execute(context);
        Event_Start();
      },
      list.sourceScript(), 0, "executeTokenListWithContext");
  if (started) run(floor);
}

std::shared_ptr<ZirnEventHandlers> ZirnManager::parseEventHandlers(const std::string& script) {
  std::shared_ptr<ZirnEventHandlers> table;
  ZirnMemory::Scope counted(memory.get());
  reported([&] { table = parser->parseEventHandlers(script); }, script, 0, "parseEventHandlers");
  return table;
}

void ZirnManager::executeCommand(ZirnToken& command, ZirnExecutionContext& ctx) {
  if (!commandWatch) {
    static_cast<ZirnCommand&>(command).execute(ctx);
    return;
  }
  struct Told {
    const ZirnToken& command;
    explicit Told(const ZirnToken& c) : command(c) { commandWatch->Begin(c); }
    ~Told() {
      if (commandWatch) commandWatch->End();
    }
  } told(command);
  static_cast<ZirnCommand&>(command).execute(ctx);
}

void ZirnManager::run(size_t floor) {
  RunCount own;
  int64_t& steps = own.steps;
  bool hot = false;
  // The key code of Esc; 0 while the keyboard map is not loaded (then no key aborts).
  const int64_t esc = Globals::Keys[Globals::kEsc];
  // Copying counts as steps of this run; an outer run's share waits until this one ends.
  ZirnMemory::Scope counted(memory.get());
  ZirnMemory& budget = *memory;
  const int64_t outerWork = runDepth_ > 0 ? budget.work : 0;
  // Started from inside a run that goes on (a command raising an event): this run may take
  // what that one has left, and its steps are that one's.
  RunCount* const outer = run_;
  const bool nested = outer && !outer->parked;
  if (nested)
    own.limit = std::max<int64_t>(
        0, outer->limit - outer->steps - stepsInTop_ - outerWork / ZirnMemory::kWorkBytesPerStep);
  own.outer = outer;
  const int64_t outerInTop = stepsInTop_;
  stepsInTop_ = 0;
  budget.work = 0;
  run_ = &own;
  ++runDepth_;
  bool limitHit = false;
  while (callStack.size() > floor) {
    if (esc != 0 && escapeKeyDown(esc) && abortKeyHonoured()) {
      abort();
    } else {
      bool endRun = false;
      int64_t taken =
          stepTop((hot ? own.limit + 1 : std::min(kHotLoopSteps, own.limit + 1)) - steps, esc, floor, endRun);
      stepsInTop_ = 0;
      if (endRun) break;
      steps += taken - 1;  // the last one is counted below, as every step
      if (budget.work >= ZirnMemory::kWorkBytesPerStep) {
        steps += budget.work / ZirnMemory::kWorkBytesPerStep;
        budget.work %= ZirnMemory::kWorkBytesPerStep;
      }
    }
    ++steps;
    if (steps >= kHotLoopSteps && !hot) {
      Globals::BetaLog("!! ZirnManager.run hot loop 50k iter: " + scriptContextDisplay(), kYellow);
      hot = true;
    }
    if (steps > own.limit) {
      Globals::BetaLog("!! ZirnManager.run ABORT @500k iter: " + scriptContextDisplay(), kYellow);
      abort();
      limitHit = true;
      break;
    }
  }
  --runDepth_;
  run_ = outer;
  stepsInTop_ = outerInTop;
  // Counted as the outer run's work, a nested run's steps reach its count before its next step
  // (one that met the limit has ended the outer run's work too).
  budget.work = outerWork + (nested && !limitHit ? steps * ZirnMemory::kWorkBytesPerStep : 0);
  stepsOfLastRun = steps;
  // Cycles left by the scripts are looked for once their memory has grown by a quarter of
  // the limit since the last look, between runs only.
  if (runDepth_ == 0 && callStack.empty() && budget.used > collectAt_) collectCycles();
  if (runDepth_ == 0 && callStack.empty() && budget.used > settleAt_) settleGlobals();
  if (callStack.empty()) finish();
}

int64_t ZirnManager::stepsLeft() const {
  if (!run_) return kMaxSteps;
  return std::max<int64_t>(
      0, run_->limit - run_->steps - stepsInTop_ - memory->work / ZirnMemory::kWorkBytesPerStep);
}

void ZirnManager::collectCycles() {
  if (runDepth_ > 0) return;
  memory->collectCycles();
  globalsMemory->collectCycles();
  collectAt_ = memory->used + memory->limit / 4;
}

void ZirnManager::settleGlobals() {
  if (runDepth_ > 0) return;
  for (ZirnVariableStore* store : {globalVariableStore.get(), globalVariableStoreRoom.get(), globalVariableStoreCyborg.get()}) {
    if (!store) continue;
    // By name, so that which values fit does not depend on the order of the store.
    std::vector<std::pair<std::string, ZirnVariable*>> held;
    for (const auto& [name, v] : store->variables)
      if (!v->_globalized && v->_value) held.emplace_back(name, v.get());
    std::sort(held.begin(), held.end());
    for (const auto& [name, v] : held) {
      if (memory->moveHeld(v->_value.get(), *globalsMemory)) continue;
      v->_value = zirnMake<IntegerToken>(int64_t(0), int64_t(-1));
      outputError("", ZirnError(globalsMemory->outOfMemoryText(), -1), 0);
      boundMet(globalsMemory->boundText(), store != globalVariableStoreCyborg.get());
    }
  }
  settleAt_ = memory->used + std::max(kSettleGrowth, globalsMemory->used / 8);
}

// A list that is one fused form (`{ R ++ }`, `{ I 10000 < }`) run in place of starting and
// ending it, where `room` holds the form's steps and the list's end and nothing can stop it
// between them: the list is left as its end leaves it. Answers those steps, or 0 having
// changed nothing. A form whose reading was charged a step's worth or more is left started
// on the call stack before its end (`started`): the run counts that charge before the end's
// step, as when stepping one by one.
inline int64_t ZirnManager::runInPlace(ZirnTokenList& list, ZirnExecutionContext& ctx, int64_t room, bool& started) {
  if (ctx.anyRequest() || list.finish || list._isOverFlowEvent) return 0;
  const ZirnOp& op = *list.tokenList->code();
  if (op.fused == ZirnOp::Fused::None || size_t(op.width) != list.tokenList->tokens.size() || op.width + 1 > room ||
      !ZirnCode::runFused(op, ctx))
    return 0;
  if (memory->work >= ZirnMemory::kWorkBytesPerStep) [[unlikely]] {
    startList(list, ctx);
    list.position = op.width - 1;
    started = true;
    return op.width;
  }
  if (list.context) list.context = nullptr;
  list.position = op.width - 1;
  list._running = false;
  return op.width + 1;
}

// IF and IFELSE as their commands take them, where no error can come of it: a plain
// condition over lists, and room on the call stack for the list that runs. A chosen block
// of one fused form runs in place when nothing can be seen between its steps (`quiet`: no
// key can have gone down) and `room` holds them with the command's own. Answers the steps taken,
// 0 when it is not that case (nothing done); `started` when the chosen list is on top.
int64_t ZirnManager::conditionalStep(ZirnExecutionContext& ctx, bool ifElse, int64_t room, bool quiet,
                                     bool& started) {
  auto& stack = ctx.stack->stack;
  const size_t operands = ifElse ? 3 : 2, size = stack.size();
  if (size < operands || callStack.size() > kMaxCallDepth) return 0;
  const ZirnToken* condition = stack[size - 1].get();
  ZirnToken* whenTrue = stack[size - operands].get();
  ZirnToken* whenFalse = ifElse ? stack[size - 2].get() : nullptr;
  if (condition->tokenType() == ZirnConstants::VariableType || whenTrue->tokenType() != ZirnConstants::TokenListType ||
      (whenFalse && whenFalse->tokenType() != ZirnConstants::TokenListType))
    return 0;
  auto* chosen = static_cast<ZirnTokenList*>(IntegerToken::truthOf(*condition) ? whenTrue : whenFalse);
  ZirnRef<ZirnToken> hold(chosen);  // the operands go first, as the command pops them
  for (size_t i = 0; i < operands; ++i) stack.pop_back();
  if (!chosen) return 1;
  if (quiet)
    if (const int64_t steps = runInPlace(*chosen, ctx, room - 1, started)) return steps + 1;
  startList(*chosen, ctx);
  started = true;
  return 1;
}

// The blocks a conditional takes right after a fused test, the test and the command taken at
// once where nothing can be seen between their steps: the test's truth is read where it is
// made, no copy of a block is pushed, and the chosen block runs in place when it is one fused
// form, as `conditionalStep` would run it. Where a reading was charged a step's worth or more,
// what the steps so far leave is made (the blocks under the test's result, or the chosen
// block started before its end) and the caller counts the charge next. Answers the steps
// taken and the tokens of this list `consumed`, 0 having changed nothing; `started` when the
// chosen block is on top of the call stack.
// Inline in the step loop: it is taken for most conditionals of a loop over texts.
[[gnu::always_inline]] inline int64_t ZirnManager::conditionalBlocks(const ZirnOp* at, ZirnExecutionContext& ctx,
                                                                     int64_t room, bool& started, int64_t& consumed) {
  const int blocks = at->conditional;
  auto& stack = ctx.stack->stack;
  const int64_t own = blocks + 4;  // the pushes, the test's three steps and the command's
  if (own > room || stack.size() + size_t(blocks) + 2 > ZirnTokenStack::kMaxEntries ||
      callStack.size() > kMaxCallDepth)
    return 0;
  // The test reads no entry of the stack: it may come before the pushes it follows.
  int64_t result;
  if (!ZirnCode::runTest(at[blocks], ctx, result)) return 0;
  auto copyOf = [](const ZirnOp& block) { return static_cast<ZirnTokenList*>(block.token)->literalCopy(block.spare); };
  if (memory->work >= ZirnMemory::kWorkBytesPerStep) [[unlikely]] {
    for (int k = 0; k < blocks; ++k) stack.push_back(copyOf(at[k]));
    stack.push_back(ZirnUtil::integerResult(result));  // as the test pushes it
    consumed = blocks + 3;
    return blocks + 3;
  }
  const bool holds = result != 0;
  consumed = own;
  const ZirnOp* chosen = holds ? &at[0] : blocks == 2 ? &at[1] : nullptr;
  if (!chosen) return own;
  const ZirnTokenArray& tokens = *static_cast<ZirnTokenList*>(chosen->token)->tokenList;
  const ZirnOp& form = *const_cast<ZirnTokenArray&>(tokens).code();
  if (form.fused != ZirnOp::Fused::None && size_t(form.width) == tokens.tokens.size() &&
      own + form.width + 1 <= room && ZirnCode::runFused(form, ctx)) {
    if (memory->work < ZirnMemory::kWorkBytesPerStep) [[likely]]
      return own + form.width + 1;
    ZirnRef<ZirnToken> copy = copyOf(*chosen);
    auto& list = static_cast<ZirnTokenList&>(*copy);
    startList(list, ctx);
    list.position = form.width - 1;
    started = true;
    return own + form.width;
  }
  ZirnRef<ZirnToken> copy = copyOf(*chosen);
  startList(static_cast<ZirnTokenList&>(*copy), ctx);
  started = true;
  return own;
}

int64_t ZirnManager::stepTop(int64_t budget, int64_t esc, size_t floor, bool& endRun) {
  if (stepByStep) {
    stepsInTop_ = 1;
    return endRun = _step(), 1;
  }
  // Without a key to watch (no keyboard map) the looking compiles away.
  if (esc == 0) return stepTopWatching<KeyWatch::None>(budget, 0, floor, endRun);
  // The program's own reader answers from the key events the loop has taken in, and only a
  // command (through a nested loop or a dialog) can let more in: its answer stands between.
  if (escapeKeyDown == &fw::Keyboard::AsyncKeyDown)
    return stepTopWatching<KeyWatch::AfterEvents>(budget, esc, floor, endRun);
  return stepTopWatching<KeyWatch::EveryStep>(budget, esc, floor, endRun);
}

template <ZirnManager::KeyWatch Watch>
int64_t ZirnManager::stepTopWatching(int64_t budget, int64_t esc, size_t floor, bool& endRun) {
  ZirnMemory& memory = *this->memory;
  // The counts stay in registers: no lambda that is not inlined takes them by reference.
  int64_t n = 0;
  // With every step watched, the key is looked at before every step, once per step: up to
  // the count `looked` it was found up (the caller looked before the first step), and
  // `downAt` is where it was found down ahead of a fused run.
  constexpr bool kEveryStep = Watch == KeyWatch::EveryStep;
  int64_t looked = 0, downAt = -1;
  // After events: the key is looked at before the first step after anything that may
  // have let key events in (a command, a full step, a list's finish), the answer standing
  // until then (up, or the run would have stopped).
  bool eventsMayHaveCome = false;
  auto keyDown = [&]() -> bool {
    if constexpr (Watch == KeyWatch::AfterEvents) {
      if (!eventsMayHaveCome) return false;
      eventsMayHaveCome = false;
      return escapeKeyDown(esc);
    } else if constexpr (kEveryStep) {
      if (n == downAt) return true;
      if (n > looked) {
        if (escapeKeyDown(esc)) return true;
        looked = n;
      }
    }
    return false;
  };
  // Whether nothing can be seen between the steps taken at once: no key looked at there.
  constexpr bool kQuiet = !kEveryStep;
  // Whether the step after a change of the top item may be taken here rather than by the
  // caller's loop: the caller would look at the floor, the budget and the key before it, and
  // count the copying done so far, so any of these hands the step back.
  auto goOn = [&] {
    return !endRun && n < budget && callStack.size() > floor && memory.work < ZirnMemory::kWorkBytesPerStep &&
           !keyDown();
  };
  for (;;) {
    const ZirnCallItem& top = callStack.back();
    ZirnTokenList* list = top.list;
    if (!list) {
      // A loop's step (WHILE, FOREACH), as `_step` takes it, or whole passes where it can.
      // A fault is reported and empties the call stack, as in `_step`.
      Runnable* runnable = top.runnable;
      ZirnToken* item = top.token.get();
      if (runnable->hasFastSteps) {
        int64_t fast = 0;
        try {
          // The program's own reader answers as it did before the passes, which let no
          // key events in: only another reader is looked at between them.
          fast = runnable->_fastSteps(budget - n, kEveryStep ? esc : 0);
        } catch (...) {
          reported([] { throw; }, currentScript, 0, "_step");
          clearCallStack();
          return n + 1;
        }
        if (fast > 0) return n + fast;
      }
      // A condition that is one fused form (`I 10000 <`) runs in place: the loop's step that
      // starts it, the form's steps and the list's end, counted as they would be taken, where
      // nothing can be seen between them (no key can have gone down, no request or limit
      // stands in the way). The list is left as its end leaves it.
      if (ZirnTokenList* condition = runnable->conditionAhead;
          condition && kQuiet && callStack.size() <= kMaxCallDepth && runnable->running()) {
        bool started = false;  // left before its end: goOn hands the charge to the caller
        if (const int64_t steps = runInPlace(*condition, *runnable->conditionContext, budget - n - 1, started)) {
          runnable->_conditionRan();
          n += steps + 1;
          if (!goOn()) return n;
          // The loop is still on top, its condition's result on the stack: its next step
          // follows here, as the next pass of this loop would take it.
          if (started) continue;
        }
      }
      if (!runnable->running()) {
        callStack.pop_back();
        endRun = false;
      } else {
        ZirnRef<ZirnToken> holdItem;  // through a fault: emptying the stack may drop the loop
        try {
          runnable->_step();  // starts a list or ends the loop: no events come in
        } catch (...) {
          holdItem = ZirnRef<ZirnToken>(item);
          reported([] { throw; }, currentScript, 0, "_step");
          clearCallStack();
        }
        // A loop still running is on the stack below what it started (or on top): nothing to
        // clean up then. The list it is in holds it when it is removed.
        const bool stillRunning = runnable->running();
        endRun = !stillRunning && runnable->isOverFlowEvent();
        if (!stillRunning) cleanupCurrentItem();
      }
      ++n;
      if (!goOn()) return n;
      continue;
    }
    if (!list->_running) {
      stepsInTop_ = n + 1;
      endRun = _step();
      eventsMayHaveCome = true;
      ++n;
      if (!goOn()) return n;
      continue;
    }
    // Each pass of this loop is one step of the list on top, exactly as its own `_step` takes
    // it, without the frame of a full step. Nothing but a command can end the list, drop it
    // or its context, or raise a request, so only a command's step holds them and is
    // followed by a look at the requests. The list's position is kept in `pos` and written
    // back before anything that may read it.
    ZirnExecutionContext* const ctx = list->context.get();
    const ZirnOp* const code = list->tokenList->code();  // the list holds its array
    const size_t depthAtEntry = callStack.size();
    const int64_t stepsAtEntry = n;
    int64_t pos = list->position;
    bool changed = false;  // the top of the call stack is no longer this list
    bool request = ctx->anyRequest();
    for (;;) {
      if (n >= budget) break;
      if (keyDown()) {
        list->position = pos;
        return n;
      }
      if (request) break;
      const int64_t next = pos + 1;
      const ZirnOp& op = code[next];
      // A fused run takes its steps at once where the caller would not have looked at the
      // key between them; it changes nothing when it cannot, and its tokens then run alone.
      if (op.fused == ZirnOp::Fused::Conditional) {
        if constexpr (kQuiet) {
          bool started = false;
          int64_t consumed = 0;
          if (const int64_t taken = conditionalBlocks(&op, *ctx, budget - n, started, consumed)) {
            pos = next + consumed - 1;
            n += taken;
            if (started) {
              list->position = pos;
              changed = true;  // the block it started is on top
              goto handBack;
            }
            if (memory.work >= ZirnMemory::kWorkBytesPerStep) [[unlikely]] {
              list->position = pos;
              return n;
            }
            continue;
          }
        }
      } else if (op.fused != ZirnOp::Fused::None && n + op.width <= budget) {
        bool clear = true;
        if constexpr (kEveryStep) {
          const int64_t last = n + op.width - 1;  // the count before the run's last step
          for (; looked < last && downAt < 0;)
            if (escapeKeyDown(esc)) downAt = looked + 1;
            else ++looked;
          clear = downAt < 0;
        }
        if (clear && ZirnCode::runFused(op, *ctx)) {
          pos = next + op.width - 1;
          n += op.width;
          // A reading charged a step's worth: the caller counts it before the next step.
          if (memory.work >= ZirnMemory::kWorkBytesPerStep) [[unlikely]] {
            list->position = pos;
            return n;
          }
          continue;
        }
      }
      ZirnToken* const t = op.token;
      switch (op.kind) {
        case ZirnOp::Kind::Value: {
          // A run of values: nothing between them can change the list, the requests or the
          // stack but the pushes themselves.
          auto& stack = ctx->stack->stack;
          int64_t limit = std::min<int64_t>(budget - n, int64_t(ZirnTokenStack::kMaxEntries) - int64_t(stack.size()));
          if (limit <= 0) goto handBack;  // a full stack: the full step raises the error
          if (kEveryStep && downAt > n) limit = std::min(limit, downAt - n);
          stack.emplace_back(t);  // the first was looked at above
          int64_t k = 1;
          for (; k < limit; ++k) {
            const ZirnOp& v = code[next + k];
            if (v.kind != ZirnOp::Kind::Value) break;
            if constexpr (kEveryStep) {
              if (n + k > looked) {
                if (escapeKeyDown(esc)) break;
                looked = n + k;
              }
            }
            stack.emplace_back(v.token);
          }
          pos = next + k - 1;
          n += k;
          continue;
        }
        case ZirnOp::Kind::Name: {
          // A name only pushes its variable.
          pos = next;
          ++n;
          auto& stack = ctx->stack->stack;
          auto* name = static_cast<VariableToken*>(t);
          if (ZirnVariable* v = name->cachedIn(*ctx); v && stack.size() < ZirnTokenStack::kMaxEntries) {
            stack.emplace_back(v);
            continue;
          }
          // A lookup that is due, or a full stack (its error): reported as a command's fault.
          list->position = pos;
          ZirnRef<ZirnToken> holdList(list);
          if (!reported(
                  [name, ctx, list, t] {
                    try {
                      name->pushInto(*ctx);
                    } catch (const ZirnError& e) {
                      throw list->wrapCommandError(e, t);
                    }
                  },
                  currentScript, 0, "_step")) {
            clearCallStack();
            endRun = !list->_running && list->_isOverFlowEvent;
            changed = true;
            goto handBack;
          }
          continue;
        }
        case ZirnOp::Kind::Block: {
          pos = next;
          ++n;
          // A literal block pushes a copy of itself: the last one again when nothing holds it.
          auto& stack = ctx->stack->stack;
          if (ZirnTokenList* again = static_cast<ZirnTokenList*>(t)->reusedSpare(op.spare);
              again && stack.size() < ZirnTokenStack::kMaxEntries) {
            stack.emplace_back(again);
            continue;
          }
          list->position = pos;
          if (!reported([ctx, t, &op] { ctx->stack->Push(static_cast<ZirnTokenList*>(t)->literalCopy(op.spare)); },
                        currentScript, 0, "_step")) {
            clearCallStack();
            return n;
          }
          continue;
        }
        case ZirnOp::Kind::End: {
          // The list's last step: it ends, and the full step's cleanup removes it.
          list->position = pos;
          ZirnRef<ZirnToken> holdList(list->finish ? list : nullptr);  // what `finish` runs may drop it
          if (list->finish) eventsMayHaveCome = true;
          list->_end();
          ++n;
          endRun = list->_isOverFlowEvent;
          cleanupCurrentItem();
          changed = true;
          goto handBack;
        }
        case ZirnOp::Kind::If:
        case ZirnOp::Kind::IfElse: {
          bool started = false;
          const int64_t taken = conditionalStep(*ctx, op.kind == ZirnOp::Kind::IfElse, budget - n,
                                                kQuiet, started);
          if (taken == 0) break;  // not the plain case: the command runs
          pos = next;
          n += taken;
          if (started) {
            list->position = pos;
            changed = true;  // the list it started is on top
            goto handBack;
          }
          continue;
        }
        case ZirnOp::Kind::Get:
          // No watch to tell: the step cannot start, end or let in anything.
          if (!commandWatch && ZirnCode::getInPlace(ctx->stack->stack)) {
            pos = next;
            ++n;
            // A hash key's reading charged a step's worth: the caller counts it next.
            if (memory.work >= ZirnMemory::kWorkBytesPerStep) [[unlikely]] {
              list->position = pos;
              return n;
            }
            continue;
          }
          break;
        case ZirnOp::Kind::Command: break;
      }
      pos = next;
      ++n;
      list->position = pos;
      stepsInTop_ = n;  // what an inner run or a search the command makes may take is left of these
      {
        // Held through the command: it may start a nested run that clears the call stack,
        // ends the list or drops its context.
        ZirnRef<ZirnToken> holdList(list);
        ZirnRef<ZirnExecutionContext> holdContext(ctx);
        // A fault of a step is reported (as the list reports its commands' errors) and
        // empties the call stack, as in `_step`; the handlers stay out of the way of the call.
        try {
          eventsMayHaveCome = true;
          executeCommand(*t, *ctx);
        } catch (...) {
          reported(
              [list, t] {
                try {
                  throw;
                } catch (const ZirnError& e) {
                  throw list->wrapCommandError(e, t);
                }
              },
              currentScript, 0, "_step");
          clearCallStack();
        }
        if (callStack.size() != depthAtEntry || callStack.back().token.get() != list || !list->_running ||
            list->context.get() != ctx) {
          // The command started something, or the list is over: the full step's ending.
          cleanupCurrentItem();
          endRun = !list->_running && list->_isOverFlowEvent;
          changed = true;
          goto handBack;
        }
      }
      pos = list->position;
      // Copying counts as steps, which the caller adds before the next step.
      if (memory.work >= ZirnMemory::kWorkBytesPerStep) return n;
      request = ctx->anyRequest();
    }
  handBack:
    if (!changed) {
      list->position = pos;
      if (n >= budget) return n;
      if (n > stepsAtEntry) return n;  // a request or a full stack: the caller's next step takes it
      // The list cannot take its next step here: the full step does.
      stepsInTop_ = n + 1;
      endRun = _step();
      eventsMayHaveCome = true;
      ++n;
    }
    if (!goOn()) return n;
  }
}

bool ZirnManager::_step() {
  if (callStack.empty()) return false;
  // A copy: the item stays alive for the whole step whatever nested runs do to the stack.
  ZirnCallItem item = callStack.back();
  if (!item.running()) {
    callStack.pop_back();
    return false;
  }
  // A loop command's fault is reported like a list's: dropping it would let the loop fail
  // again at every step until the step limit.
  if (!reported(
          [&] {
            if (item.list) item.list->_step();
            else item.runnable->_step();
          },
          currentScript, 0, "_step"))
    clearCallStack();
  cleanupCurrentItem();
  return !item.running() && item.runnable->isOverFlowEvent();
}

void ZirnManager::clearCallStack() {
  std::vector<ZirnCallItem> gone;
  gone.swap(callStack);
  for (auto& item : gone)
    if (item.running()) item.runnable->_end();
}

void ZirnManager::abort() {
  clearAlarms();
  clearCallStack();
  Event_Abort();
  Event_Finish();
}

void ZirnManager::collectGarbage() {
  if (!globalVariableStore) return;
  std::vector<std::string> zeros;
  for (const auto& [name, v] : globalVariableStore->variables) {
    // One that a script still holds (bound by GLOBAL, or on its stack) stays: a script
    // waiting at a box across a room change would write to a variable no later GLOBAL of
    // the name finds.
    if (v->refCount() > 1) continue;
    ZirnRef<ZirnToken> value = v->value();
    if (value->tokenType() == ZirnConstants::IntegerType && static_cast<IntegerToken*>(value.get())->data == 0)
      zeros.push_back(name);
  }
  for (const auto& name : zeros) globalVariableStore->removeVariable(name);
}

ZirnVariableStore& ZirnManager::scriptKindGlobals(bool roomScript) {
  ZirnRef<ZirnVariableStore>& store = roomScript ? globalVariableStoreRoom : globalVariableStoreCyborg;
  // Bound to the manager's own context, like the store of GLOBAL: a run's context goes
  // when the run ends, the store stays.
  if (!store) store = zirnMake<ZirnVariableStore>(globalContext_.get());
  return *store;
}

void ZirnManager::Destroy() {
  clearAlarms();
  clearCallStack();
  if (parser) parser->manager = nullptr;
  parser.reset();
  // The timer stays, stopped and unlinked, as long as the manager: a tear-down from a due
  // alarm's run (a box it opened may let the tab close) returns into its firing.
  if (alarmExecuter) alarmExecuter->Destructor();
  if (globalContext_) globalContext_->Destructor();
  if (globalVariableStore) globalVariableStore->Destructor();
  if (globalVariableStoreRoom) globalVariableStoreRoom->Destructor();
  if (globalVariableStoreCyborg) globalVariableStoreCyborg->Destructor();
  collectCycles();
}

bool ZirnManager::IsEventImplemented(const std::string& name) const {
  std::string n = name;
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  if (n == "ABORT") return bool(OnAbort);
  if (n == "FINISH") return bool(OnFinish);
  if (n == "START") return bool(OnStart);
  if (n == "TRACE") return bool(OnTrace);
  return false;
}

// --- alarms ----------------------------------------------------------------------------

void ZirnManager::addAlarm(const ZirnRef<ZirnAlarm>& alarm) {
  // Firing walks the list once per due alarm; a script that arms alarms in a loop must
  // not make every firing crawl.
  if (alarms.size() >= kMaxAlarms) {
    Globals::DebugLogCat(Globals::ZIRN, "[ZIRN] alarm dropped: " + std::to_string(kMaxAlarms) + " already pending",
                         kYellow);
    return;
  }
  alarms.push_back(alarm);
}

void ZirnManager::removeAlarm(const ZirnAlarm* alarm) {
  auto it = std::find_if(alarms.begin(), alarms.end(), [&](const ZirnRef<ZirnAlarm>& a) { return a.get() == alarm; });
  if (it == alarms.end()) return;
  ZirnRef<ZirnAlarm> gone = *it;  // released once the list no longer holds it
  alarms.erase(it);
}

int64_t ZirnManager::handleAlarm(const ZirnRef<ZirnAlarm>& alarm) {
  ZirnRef<ZirnAlarm> hold = alarm;
  removeAlarm(alarm.get());
  if (!prepareAlarmRun(*alarm)) return 0;
  struct Done {
    ZirnManager& m;
    ~Done() { m.alarmRunDone(); }
  } done {*this};
  const std::string mark = "script ALARM spot " + std::to_string(alarm->spotid);
  Globals::StallMark(mark + " in");
  stepsOfLastRun = 0;
  if (alarm->tokenList && alarm->context) executeTokenListWithContext(*alarm->tokenList, *alarm->context);
  Globals::StallMark(mark + " out");
  return stepsOfLastRun;
}

void ZirnManager::clearAlarms() {
  if (alarmExecuter) alarmExecuter->SetRunMode(fw::Timer::Mode::Off);
  // Destructors run while the alarms are still listed, so shared contexts are only let go.
  for (size_t i = 0; i < alarms.size(); ++i) alarms[i]->Destructor();
  alarms.clear();
}

void ZirnManager::ClearRelativeAlarms(bool isRoomScript, int64_t spotId, bool onlyThisSpot) {
  for (size_t i = alarms.size(); i-- > 0;) {
    if (i >= alarms.size()) continue;
    const ZirnAlarm& a = *alarms[i];
    if (onlyThisSpot && a.spotid != spotId) continue;
    if ((a.spotid == 0 && !isRoomScript) || (a.spotid != 0 && isRoomScript)) {
      ZirnRef<ZirnAlarm> gone = alarms[i];  // released once the list no longer holds it
      alarms.erase(alarms.begin() + std::ptrdiff_t(i));
    }
  }
}
