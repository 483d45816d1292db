/*
 * Drives a script manager through starting, stepping, failing, aborting and tearing down runs,
 * judging each by the events, traces and log lines it leaves. Starting a list puts it on the
 * manager's call stack, and stepping the top item moves values onto the stack of the context it
 * was started with. executeTokenListWithContext both starts a list and runs it, while
 * executeWithContext with false, or a list's own execute, leaves the work to a later run(). A
 * context's values have to be read before its Destructor, which empties the variable store.
 */
#include "script/engine/ZirnManager.h"

#include <gtest/gtest.h>

#include "core/GlobalsHelpers.h"
#include "tests/script/ZirnLogCapture.h"
#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

// A command that stays on the call stack and never ends, like a loop whose condition is
// always true; with `failAt` its step raises a script error at that step.
class ForeverCommand : public ZirnCommand {
public:
  explicit ForeverCommand(int failAt = -1) : failAt_(failAt) {}
  // Marks itself running before going on the call stack, because the manager drops a top item that
  // is not running. Nothing here pops it, so it stays there until an error or an abort clears it.
  void execute(ZirnExecutionContext& ctx) override {
    running_ = true;
    ctx.manager->callStack.push_back(ZirnCallItem(this));
  }
  bool running() const override { return running_; }
  void _end() override { running_ = false; }
  void _step() override {
    // The count is raised before the comparison, so failAt 3 throws on the third step, and the
    // default -1 matches no step. The position -1 leaves the trace without an "At character"
    // prefix.
    if (++steps_ == failAt_) throw ZirnError("loop fault", -1);
  }
  const char* className() const override { return "FOREVERCommand"; }

private:
  bool running_ { false };
  int steps_ { 0 };
  int failAt_;
};

// The factory makes a new command for each FOREVER token, so every one starts with its own step
// count. failAt is captured by value because the table outlives this call.
CommandTable withForever(int failAt = -1) {
  CommandTable t = basicCommands();
  t["FOREVER"] = [failAt] { return ZirnRef<ZirnToken>(new ForeverCommand(failAt)); };
  return t;
}

// Start comes from starting a script and Finish from run(), so an empty call stack still gives one
// Finish and no Start.
TEST(ZirnManager, RunOfNothingFinishesOnce) {
  RecordingManager m;
  m.run();
  EXPECT_EQ(m.eventText(), "Finish");
}

TEST(ZirnManager, ExecuteRunsTextAndReleasesTheContext) {
  RecordingManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeWithContext("1 \"two\" X", *ctx, false);
  EXPECT_EQ(m.eventText(), "Start");
  EXPECT_EQ(ctx->stack->depth(), 0);  // started, not run
  m.run();
  EXPECT_EQ(describe(*ctx->stack), "1 \"two\" X");
  EXPECT_EQ(m.eventText(), "Start Finish");
  EXPECT_EQ(m.currentScript, "1 \"two\" X");
  ctx->Destructor();

  // The recorder keeps adding to its events, so they are cleared before the second half. Unlike
  // executeWithContext above, execute needs no run() call: both events are there when it returns.
  m.events.clear();
  m.execute("1 2", false, 0);
  EXPECT_EQ(m.eventText(), "Start Finish");
  EXPECT_FALSE(m.moreToExecute());
}

// Parsing fails before anything is started, so there is no Start among the events. Positions count
// from zero: in "1 2 }" the brace is character 4, and the caret line has four spaces before its
// mark.
TEST(ZirnManager, ParseErrorOfExecuteAbortsAndReports) {
  RecordingManager m;
  LogCapture log;
  m.execute("1 2 }", false, 0);
  EXPECT_EQ(m.eventText(), "Trace Abort Finish Finish");
  ASSERT_EQ(m.traces.size(), 1u);
  EXPECT_EQ(m.traces[0],
            "At character 4: \nParse Error: Parse error: unexpected '}' encountered\n1 2 }\n    ^\n"
            "Hint: An extra } was found with no matching {. Check brace nesting around the caret (^).");
  EXPECT_FALSE(m.moreToExecute());
  auto blocks = log.starting("--- ZIRN ERROR ---");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(log.lines.back().category, Globals::ZIRN);
}

// A step fault ends its own run but is milder than an abort: no Abort event is raised and the
// waiting alarm stays. The 1 pushed before FAIL remains on the stack, and the 2 after it is not
// reached.
TEST(ZirnManager, StepErrorIsReportedOnceAndEmptiesTheCallStack) {
  RecordingManager m;
  ZirnRef<ZirnTokenList> list = parse(m, "1 FAIL 2");
  auto alarmList = parse(m, "9");
  auto alarm = ZirnAlarm::Constructor(*alarmList, m, 600, nullptr);
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeTokenListWithContext(*list, *ctx);
  EXPECT_EQ(m.eventText(), "Start Trace Finish");
  EXPECT_EQ(m.traces[0], "At character 2: \n  FAILCommand:\nboom\n1 FAIL 2\n  ^");
  EXPECT_EQ(describe(*ctx->stack), "1");
  EXPECT_EQ(m.alarms.size(), 1u);  // alarms survive a step fault
  ctx->Destructor();
  m.clearAlarms();
}

// The command throws at step 3 alone. If it were left on the call stack, its count would go on to
// 4 and beyond without throwing, and the run would end in an Abort at the step limit. The single
// Trace and the missing Abort show that the fault removed it.
TEST(ZirnManager, LoopStepErrorIsReportedNotRepeated) {
  RecordingManager m;
  ZirnRef<ZirnTokenList> list = parse(m, "FOREVER", withForever(3));
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeTokenListWithContext(*list, *ctx);
  EXPECT_EQ(m.eventText(), "Start Trace Finish");
  EXPECT_EQ(m.traces[0], "loop fault");
  ctx->Destructor();
}

// Unlike a step fault, the step limit also clears the waiting alarms. The 50k warning and the
// abort message each appear once, although the loop goes on stepping long after the warning.
TEST(ZirnManager, RunawayScriptStopsAfter500001Steps) {
  RecordingManager m;
  LogCapture log;
  auto pendingList = parse(m, "1");
  ZirnAlarm::Constructor(*pendingList, m, 6000, nullptr);
  ZirnRef<ZirnTokenList> list = parse(m, "FOREVER", withForever());
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeTokenListWithContext(*list, *ctx);
  EXPECT_EQ(m.eventText(), "Start Abort Finish Finish");
  EXPECT_TRUE(m.alarms.empty());
  EXPECT_EQ(log.starting("!! ZirnManager.run hot loop 50k iter: ").size(), 1u);
  auto abortLines = log.starting("!! ZirnManager.run ABORT @500k iter: ");
  ASSERT_EQ(abortLines.size(), 1u);
  EXPECT_EQ(abortLines[0], "!! ZirnManager.run ABORT @500k iter: ");  // a loop command has no excerpt
  ctx->Destructor();
}

// The call depth limit of 256 applies to lists on the call stack, not to the tokens in one list,
// so 15,000 literals run in a single list and all their values stay on the stack.
TEST(ZirnManager, AListOfLiteralsRunsToItsEnd) {
  RecordingManager m;
  std::string text;
  for (int i = 0; i < 15000; ++i) text += "1 ";
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  auto list = m.parser->tokenize(text, 0, false);
  m.executeTokenListWithContext(*list, *ctx);
  EXPECT_EQ(m.eventText(), "Start Finish");
  EXPECT_EQ(ctx->stack->depth(), 15000);
  ctx->Destructor();
}

TEST(ZirnManager, EscapeAbortsOnlyWhenTheHostAllows) {
  struct HostManager : RecordingManager {
    bool allow = false;
    bool abortKeyHonoured() override { return allow; }
  };
  // Static so that the key reader below can use it without a capture. The reader and the key table
  // are shared by every manager, so both are saved here and put back at the end.
  static bool held = false;
  auto savedReader = ZirnManager::escapeKeyDown;
  auto savedKey = Globals::Keys[Globals::kEsc];
  ZirnManager::escapeKeyDown = [](int64_t code) { return held && code == 53; };
  Globals::Keys[Globals::kEsc] = 53;
  for (bool allow : {false, true}) {
    HostManager m;
    m.allow = allow;
    held = true;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    auto list = parse(m, "1 2 3");
    m.executeTokenListWithContext(*list, *ctx);
    EXPECT_EQ(m.eventText(), allow ? "Start Abort Finish Finish" : "Start Finish") << allow;
    // The key is already down when the run starts, so an allowed abort comes before the first
    // literal is pushed and the depth is 0. When the host refuses, all three literals arrive.
    EXPECT_EQ(ctx->stack->depth(), allow ? 0 : 3);
    ctx->Destructor();
  }
  held = false;
  ZirnManager::escapeKeyDown = savedReader;
  Globals::Keys[Globals::kEsc] = savedKey;
}

// FIRE starts a second run from inside a step of the first. The inner run has to stop when its own
// handler is done: if it drained the whole call stack it would also run the outer list's 2, and
// the outer run would find nothing left. Separate contexts keep the 100 apart from the 1 and 2.
TEST(ZirnManager, NestedUsermoveRunEndsWithItsHandler) {
  RecordingManager m;
  auto handlers = m.parseEventHandlers("ON USERMOVE { 100 }");
  ASSERT_TRUE(handlers);
  ZirnRef<ZirnExecutionContext> inner = zirnMake<ZirnExecutionContext>(&m);
  int callStackAfterInner = -1;
  CommandTable t = basicCommands();
  t["FIRE"] = [&] {
    return ZirnRef<ZirnToken>(new TestCommand("FIRECommand", [&](ZirnExecutionContext&) {
      m.executeTokenListWithContext(*handlers->Lookup("USERMOVE"), *inner);
      callStackAfterInner = int(m.callStack.size());
    }));
  };
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  auto list = parse(m, "1 FIRE 2", t);
  m.executeTokenListWithContext(*list, *ctx);
  EXPECT_EQ(callStackAfterInner, 1);  // the outer list is left to the outer run
  EXPECT_EQ(describe(*inner->stack), "100");
  EXPECT_EQ(describe(*ctx->stack), "1 2");
  EXPECT_EQ(m.eventText(), "Start Start Finish");  // the inner run raised no Finish
  ctx->Destructor();
  inner->Destructor();
}

// A command raising an event whose handler loops, ten times over: the handlers' steps count
// as the outer run's, so the step limit ends the whole within the third of them; runs made
// while the outer run waits at a box count afresh, and all ten run.
TEST(ZirnManager, NestedRunsTakeWhatTheirOuterRunHasLeft) {
  const std::string handler = "ON EVENT { 0 J = { J ++ } { J 25000 < } WHILE }";
  int64_t perHandler = 0;  // the steps of one handler's run alone
  {
    RecordingManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeTokenListWithContext(*m.parseEventHandlers(handler)->Lookup("EVENT"), *ctx);
    perHandler = m.stepsOfLastRun;
    ctx->Destructor();
  }
  // These bounds give the counts below their meaning: at more than a third and less than half of
  // the limit, two handlers fit into one run's steps and a third does not. A change to the loop
  // length or to the step cost must keep them true.
  ASSERT_GT(perHandler, ZirnManager::kMaxSteps / 3);
  ASSERT_LT(perHandler, ZirnManager::kMaxSteps / 2);
  for (bool parked : {false, true}) {
    RecordingManager m;
    LogCapture log;
    auto handlers = m.parseEventHandlers(handler);
    ASSERT_TRUE(handlers);
    int fired = 0, handled = 0;
    CommandTable t = basicCommands();
    t["FIRE"] = [&] {
      return ZirnRef<ZirnToken>(new TestCommand("FIRECommand", [&](ZirnExecutionContext&) {
        ++fired;
        auto inner = zirnMake<ZirnExecutionContext>(&m);
        // Set just around the inner run and cleared straight after it, so that the rest of the
        // outer script is not treated as waiting.
        m.parkRun(parked);
        m.executeTokenListWithContext(*handlers->Lookup("EVENT"), *inner);
        m.parkRun(false);
        // J reaches 25000 only if the handler's loop ran to its end, so this tells finished
        // handlers from those merely fired. It is read before the Destructor empties the store.
        handled += inner->variableStore->getVariable("J")->value()->toInteger() == 25000;
        inner->Destructor();
      }));
    };
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    auto list = parse(m, "0 I = { FIRE I ++ } { I 10 < } WHILE", t);
    m.executeTokenListWithContext(*list, *ctx);
    // Unparked, the third handler starts but is cut off, giving 3 fired and 2 handled, and the
    // abort ends the outer loop too. Parked, each handler has a full allowance and needs less than
    // half of it, so all ten finish with no abort logged.
    EXPECT_EQ(fired, parked ? 10 : 3) << parked;
    EXPECT_EQ(handled, parked ? 10 : 2) << parked;
    EXPECT_EQ(log.starting("!! ZirnManager.run ABORT @500k iter: ").size(), parked ? 0u : 1u) << parked;
    ctx->Destructor();
  }
}

TEST(ZirnManager, InnerAbortWhileAnOuterListIsMidStep) {
  // The inner run fails to start (a parse error) and aborts, emptying the call stack under
  // the outer step; the outer list and context stay alive until that step is over.
  RecordingManager m;
  CommandTable t = basicCommands();
  t["NEST"] = [&] {
    return ZirnRef<ZirnToken>(new TestCommand("NESTCommand", [&](ZirnExecutionContext&) { m.execute("}", false, 0); }));
  };
  {
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    auto list = parse(m, "1 NEST 2", t);
    // Pushed with execute instead of being run at once, so that the test can drop its own
    // references before the first step is taken.
    list->execute(*ctx);
    // Only the call stack holds them now.
    list = nullptr;
    ctx = nullptr;
    m.run();
  }
  EXPECT_FALSE(m.moreToExecute());
  EXPECT_NE(m.eventText().find("Abort"), std::string::npos);
}

TEST(ZirnManager, NonRunningTopItemIsDroppedWithoutItsEnd) {
  RecordingManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  auto list = parse(m, "1");
  bool ended = false;
  list->finish = [&] { ended = true; };
  list->execute(*ctx);
  list->setRunning(false);
  // The stopped list is popped without running its token or calling finish, so the context's stack
  // stays empty. The false result says that nothing is left to step.
  EXPECT_FALSE(m._step());
  EXPECT_FALSE(m.moreToExecute());
  EXPECT_FALSE(ended);
  EXPECT_EQ(ctx->stack->depth(), 0);

  EXPECT_TRUE(m.cloneCallStack().empty());
  list->execute(*ctx);
  // The copy is a separate vector that shares the tokens: clearing the manager's stack leaves it
  // intact, and putting it back yields the same list object.
  auto copy = m.cloneCallStack();
  m.clearCallStack();
  m.callStack = copy;
  EXPECT_EQ(m.callStack.size(), 1u);
  EXPECT_EQ(m.callStack[0].token.get(), list.get());
  m.clearCallStack();
  ctx->Destructor();
}

TEST(ZirnManager, CallDepthErrorAtStartAborts) {
  RecordingManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  std::vector<ZirnRef<ZirnTokenList>> held;
  // Pushing 258 lists by hand raises nothing. The error comes when one more list is started on
  // top, and as that start fails there is no Start event.
  for (int i = 0; i < 258; ++i) {
    held.push_back(zirnMake<ZirnTokenList>());
    held.back()->execute(*ctx);
  }
  auto list = parse(m, "1");
  m.executeTokenListWithContext(*list, *ctx);
  EXPECT_EQ(m.eventText(), "Trace Abort Finish");
  EXPECT_EQ(m.traces[0].rfind("Max call stack depth of 256 exceeded.", 0), 0u);
  EXPECT_FALSE(m.moreToExecute());
  ctx->Destructor();
}

// A handler text that fails to parse gives a null result and a Trace, with no Abort, so a running
// script would not be ended by it. The second call shows that the parser still works after the
// error.
TEST(ZirnManager, ParseEventHandlersReportsWithoutAborting) {
  RecordingManager m;
  EXPECT_FALSE(m.parseEventHandlers("ON A { ] }"));
  EXPECT_EQ(m.eventText(), "Trace");
  EXPECT_TRUE(m.parseEventHandlers("ON A { 1 }"));
}

// An integer zero is dropped while the text "0" is kept, so the test is on the value's type as
// well as its content. A zero that a live context has bound survives until that context is closed,
// since removing it would part the script from the stored global.
TEST(ZirnManager, CollectGarbageDropsGlobalZeros) {
  ZirnManager m;
  m.globalVariableStore->getVariable("ZERO")->setValue(zirnMake<IntegerToken>(int64_t(0), int64_t(-1)));
  m.globalVariableStore->getVariable("TEXTZERO")->setValue(zirnMake<StringToken>("0", -1));
  m.globalVariableStore->getVariable("ONE")->setValue(zirnMake<IntegerToken>(int64_t(1), int64_t(-1)));
  // A context still alive (a waiting script's) holds the global its GLOBAL bound.
  auto held = zirnMake<ZirnExecutionContext>(&m);
  m.executeTokenListWithContext(*m.parser->tokenize("HELD GLOBAL 0 HELD =", 0, false), *held);
  m.run();
  m.collectGarbage();
  EXPECT_EQ(m.globalVariableStore->variables.count("ZERO"), 0u);
  EXPECT_EQ(m.globalVariableStore->variables.count("TEXTZERO"), 1u);
  EXPECT_EQ(m.globalVariableStore->variables.count("ONE"), 1u);
  EXPECT_EQ(m.globalVariableStore->variables.count("HELD"), 1u);
  held->Destructor();
  m.collectGarbage();
  EXPECT_EQ(m.globalVariableStore->variables.count("HELD"), 0u);
}

TEST(ZirnManager, NameTokensFollowTheStoreTheyRunIn) {
  // One parsed handler run in two contexts: each run sees its own variables.
  ZirnManager m;
  auto list = m.parser->tokenize("X", 0, false);
  auto a = zirnMake<ZirnExecutionContext>(&m), b = zirnMake<ZirnExecutionContext>(&m);
  m.executeTokenListWithContext(*list, *a);
  m.executeTokenListWithContext(*list, *b);
  // Running in a again after b matters: a variable remembered from b's run would show up here.
  // pick(0) and pick(1) are the two results of a's runs, and both must be the same variable
  // object.
  m.executeTokenListWithContext(*list, *a);
  EXPECT_EQ(a->stack->pick(0).get(), a->stack->pick(1).get());
  EXPECT_NE(a->stack->pick(0).get(), b->stack->pick(0).get());
  EXPECT_EQ(a->stack->pick(0).get(), a->variableStore->getVariable("X"));
  // After the store is torn down the name finds a new variable.
  a->Destructor();
  a->variableStore->getVariable("X");  // the emptied store makes a fresh one
  // This context is given a's store, so the name must resolve to the variable just made there and
  // not to the one from before the teardown.
  auto c = zirnMake<ZirnExecutionContext>(&m, nullptr, a->variableStore);
  m.executeTokenListWithContext(*list, *c);
  EXPECT_EQ(c->stack->pick(0).get(), a->variableStore->getVariable("X"));
  b->Destructor();
  c->Destructor();
}

// Destroy is called with an alarm still waiting. The manager's own destructor follows at the end
// of the scope, so it has to cope with a parser that is already gone.
TEST(ZirnManager, DestroyLetsGoOfEverything) {
  ZirnManager m;
  auto list = m.parser->tokenize("1", 0, false);
  ZirnAlarm::Constructor(*list, m, 10, nullptr);
  m.Destroy();
  EXPECT_TRUE(m.alarms.empty());
  EXPECT_FALSE(m.parser);
  // The timer stays with the manager, stopped and unlinked: a firing may be under way.
  ASSERT_TRUE(m.alarmExecuter);
  EXPECT_FALSE(m.alarmExecuter->Enabled());
  EXPECT_EQ(m.alarmExecuter->scriptManager, nullptr);
}

}  // namespace
