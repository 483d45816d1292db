// What a hostile script can hold and do: memory per manager, copy work per step, arrays
// and hashes in cycles, and the steps of one alarm firing.
#include <gtest/gtest.h>
#include <time.h>

#include "script/engine/ZirnAlarm.h"
#include "script/engine/ZirnHostTokens.h"
#include "tests/script/ZirnLogCapture.h"
#include "tests/script/ZirnTestSupport.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace zirn_test;

struct Outcome {
  std::string error;  // the first trace, "" for none
  bool aborted { false };
  int64_t counter { 0 };  // the script's I
  int64_t memoryAfter { 0 };
};

// Runs the text in a fresh manager and context; what came of it once the context is gone.
Outcome runHostile(const std::string& script) {
  RecordingManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeWithContext(script, *ctx, false);
  m.run();
  Outcome r;
  if (!m.traces.empty()) r.error = m.traces[0];
  r.aborted = m.eventText().find("Abort") != std::string::npos;
  r.counter = ctx->variableStore->getVariable("I")->value()->toInteger();
  ctx->Destructor();
  ctx = nullptr;
  r.memoryAfter = m.memory->used;
  return r;
}

TEST(ZirnLimits, MemoryPastTheManagersBudgetEndsTheRunAsAScriptError) {
  const char* hostile[] = {
      // Arrays of a million slots piled on the stack.
      "0 I = { 1000000 ARRAY I ++ } { I 100 < } WHILE",
      // Arrays held in an array.
      "100 ARRAY A = 0 I = { 1000000 ARRAY A I PUT I ++ } { I 100 < } WHILE",
      // A text of 8 MiB, then new texts made from it.
      "\"0123456789abcdef\" S = { S S & S = } { S STRLEN 8000000 < } WHILE "
      "0 I = { S \"x\" & I ++ } { I 100 < } WHILE",
      // Token lists made from a long text.
      "\"1 \" S = { S S &= } { S STRLEN 8000000 < } WHILE 0 I = { S STRTOATOM I ++ } { I 100 < } WHILE",
      // Texts grown in place and kept in an array.
      "100 ARRAY A = 0 I = { \"\" S = { S S &= \"0123456789abcdef\" S &= } { S STRLEN 8000000 < } WHILE "
      "S A I PUT I ++ } { I 100 < } WHILE",
  };
  for (const char* script : hostile) {
    LogCapture log;
    const Outcome r = runHostile(script);
    EXPECT_TRUE(r.error.find("Out of script memory") != std::string::npos ||
                r.error.find("Text too long") != std::string::npos)
        << script << "\n" << r.error;
    EXPECT_LT(r.counter, 20) << script;
    EXPECT_EQ(r.memoryAfter, 0) << "what the run held is given back: " << script;
  }
  // Within the budget: one array of the largest size, and texts of the largest size.
  EXPECT_EQ(outcome("1000000 ARRAY LENGTH"), "1000000");
  EXPECT_EQ(outcome("\"0123456789abcdef\" S = { S S & S = } { S STRLEN 8000000 < } WHILE S S & STRLEN"),
            "16777216");
}

// A search counts the backtracking it took as steps: a loop of searches that backtrack long
// is ended by the step limit after a few of them, as many on every machine (uncharged, some
// 70,000 searches of a second each), while searches that take little are charged nothing
// beyond their own step and the compile of their short pattern (a step a byte).
TEST(ZirnLimits, SearchesCountTheirBacktrackingAsSteps) {
  const struct {
    const char* search;
    int64_t least, most;
  } cases[] = {
      {"\"aaaaaaaaaaaaaaaX\" \"^(a+)+$\" GREPSTR", 3, 40},
      {"\"aaaaaaaaaaaaaaaX\" \"^(a+)+$\" REGEXP", 3, 40},
      {"\"key=value\" \"(.*)=(.*)\" GREPSTR", 20000, 500000},
      {"\"key=value\" \"(.*)=(.*)\" REGEXP", 20000, 500000},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const Outcome r = runHostile(std::string("0 I = { ") + c.search + " POP I ++ } { 1 } WHILE");
    EXPECT_TRUE(r.aborted) << c.search;
    EXPECT_EQ(r.error, "") << c.search;
    EXPECT_GE(r.counter, c.least) << c.search;
    EXPECT_LE(r.counter, c.most) << c.search;
  }
}

TEST(ZirnLimits, AppendingGrowsTheTextInPlaceAndCopyingCountsAsSteps) {
  // In place: the appends of a loop that runs into the step limit cost the bytes appended;
  // the loop takes as many passes as steps allow.
  {
    LogCapture log;
    const Outcome r = runHostile("0 I = { \"abcdefghijklmnop\" S &= I ++ } { 1 } WHILE");
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.error, "");
    EXPECT_GT(r.counter, 40000);
  }
  // A copy of the whole text at every pass is counted as work: the run ends after far
  // fewer passes than the steps alone allow (40,000 and more), with far less copied.
  {
    LogCapture log;
    const Outcome r = runHostile("0 I = { S \"abcdefghijklmnop\" & S = I ++ } { 1 } WHILE");
    EXPECT_TRUE(r.aborted);
    EXPECT_GT(r.counter, 2000);
    EXPECT_LT(r.counter, 12000);
  }
  // A text another holder shares is copied, never changed under it.
  EXPECT_EQ(outcome("\"0123456789abcdefg\" S = S T = \"!\" T &= S \"\" & T \"\" &"), "\"0123456789abcdefg\" \"0123456789abcdefg!\"");
  EXPECT_EQ(outcome("\"ab\" S = S S &= \"c\" S &= 5 N = \"x\" N &= S \"\" & N \"\" &"), "\"ababc\" \"5x\"");
  EXPECT_EQ(outcome("\"0123456789abcdefg\" S = 7 S += S S += S \"\" &"),
            "\"0123456789abcdefg70123456789abcdefg7\"");
  {
    LogCapture log;
    const Outcome r = runHostile("0 I = { \"abcdefghijklmnop\" S += I ++ } { 1 } WHILE");
    EXPECT_GT(r.counter, 40000) << "+= of texts grows in place too";
  }
}

TEST(ZirnLimits, CyclesOfArraysAndHashesAreFreed) {
  const int64_t before = ZirnContainer::liveCount();
  {
    RecordingManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    // Local cycles: an array in itself, two arrays in each other, an array through a
    // variable; and one held by a global, which must live on.
    m.executeWithContext(
        "1000 ARRAY A = A A 0 PUT "
        "2 ARRAY B = 2 ARRAY C = B C 0 PUT C B 1 PUT "
        "[ D ] D = "
        "G GLOBAL 3 ARRAY G = G G 1 PUT",
        *ctx, false);
    m.run();
    EXPECT_TRUE(m.traces.empty()) << m.traces[0];
    // A hash that holds itself, made by the host and closed by the script.
    auto hash = zirnMake<HashToken>(nullptr, false, -1);
    hash->data = zirnMake<ZirnHash>();
    ctx->variableStore->getVariable("H")->setValue(hash);
    hash = nullptr;
    m.executeWithContext("\"self\" H \"k\" PUT H H \"k\" PUT", *ctx, false);
    m.run();
    ctx->Destructor();
    ctx = nullptr;
    const int64_t leftByCycles = ZirnContainer::liveCount() - before;
    EXPECT_EQ(leftByCycles, 6) << "the cycles outlive their variables";
    m.collectCycles();
    EXPECT_EQ(ZirnContainer::liveCount() - before, 1) << "only the global's array is held";
    EXPECT_EQ(outcome("1 2 +"), "3");
  }
  EXPECT_EQ(ZirnContainer::liveCount(), before) << "the global's cycle goes with its manager";
}

// Ten alarms of about 180,000 steps each: one firing runs them while its 500,000 steps
// last; the rest wait for the next firing, in order.
TEST(ZirnLimits, AnAlarmFiringStopsAtItsStepBudgetAndTheRestFollowInOrder) {
  static int64_t now;
  now = 1000;  // again at every run of the test
  auto saved = ZirnAlarmTimer::ticksNow;
  ZirnAlarmTimer::ticksNow = [] { return now; };
  struct Host : RecordingManager {
    std::vector<std::string> ran;
    bool prepareAlarmRun(const ZirnAlarm& a) override {
      ran.push_back(std::to_string(a.spotid));
      return true;
    }
  } m;
  for (int i = 0; i < 10; ++i) {
    auto list = m.parser->tokenize("0 I = { I ++ } { I 20000 < } WHILE", 0, false);
    ZirnAlarm::Constructor(*list, m, 5, nullptr)->spotid = i;
  }
  now = 1005;
  std::vector<size_t> perFiring;
  for (int firing = 0; firing < 10 && !m.alarms.empty(); ++firing) {
    const size_t ranBefore = m.ran.size();
    m.alarmExecuter->Event_Action();
    perFiring.push_back(m.ran.size() - ranBefore);
    if (!m.alarms.empty()) {
      EXPECT_TRUE(m.alarmExecuter->Enabled());
      EXPECT_EQ(m.alarmExecuter->Period(), 1) << "the rest are due at the next turn";
    }
  }
  EXPECT_EQ(perFiring, (std::vector<size_t> {3, 3, 3, 1}));
  EXPECT_EQ(m.ran, (std::vector<std::string> {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_TRUE(m.traces.empty());
  ZirnAlarmTimer::ticksNow = saved;
}

}  // namespace

namespace {
// CPU time of this thread: what the run itself took, whatever else the machine does.
double ThreadSeconds() {
  timespec ts {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
}  // namespace

TEST(ZirnLimits, ReadingALongTextOrArrayCountsAsStepsForEveryKindOfOperation) {
  // Each loop grows its text (or array) a little in place and then has one operation read
  // all of it: the reading is charged to the steps as copying is, so the step limit ends
  // every loop soon.
  struct Case {
    const char* kind;
    const char* pass;  // the operation, on the text S (or the array A)
  } cases[] = {
      { "number of a text compared", "S 3 < POP" },
      { "number of a text read", "S ATOI POP" },
      { "texts ordered", "S S < POP" },
      { "texts equal", "S S == POP" },
      { "texts beyond ASCII ordered", "\"\xC3\xA9\" S &= S S < POP" },
      { "texts beyond ASCII equal", "\"\xC3\xA9\" S &= S S == POP" },
      { "text beyond ASCII held", "\"\xC3\xA9\" S &= S \"b\" SUBSTR POP" },
      { "text beyond ASCII found", "\"\xC3\xA9\" S &= S \"b\" STRINDEX POP" },
      { "name looked up", "S ISFUNCTION POP" },
      { "texts exactly equal", "S S === POP" },
      { "text held", "S \"b\" SUBSTR POP" },
      { "text found", "S \"b\" STRINDEX POP" },
      { "length of a text beyond ASCII", "\"\xC3\xA9\" S &= S STRLEN POP" },
      { "part of a text beyond ASCII", "\"\xC3\xA9\" S &= S I 1 SUBSTRING POP" },
      { "case folded", "S UPPERCASE POP" },
      { "pattern searched", "S \"b\" GREPSTR POP" },
      { "text encoded", "S ENCODEURL POP" },
      { "hash key", "NEWHASH H = 1 H S PUT H S GET POP" },
      { "array searched", "\"x\" A ARRAYAPPEND \"b\" A ARRAYSEARCH POP" },
      { "array joined", "A \",\" IMPLODE POP" },
  };
  for (const auto& c : cases) {
    LogCapture log;
    const std::string script = std::string("\"\" S = 0 ARRAY A = 0 I = { \"0000000000000000\" S &= ") + c.pass +
                               " I ++ } { 1 } WHILE";
    const double t0 = ThreadSeconds();
    const Outcome r = runHostile(script);
    const double took = ThreadSeconds() - t0;
    EXPECT_TRUE(r.aborted) << c.kind << ": the step limit ends it\n" << r.error;
    // Charged, each loop ends in about 0.3 s of processor time at most; uncharged, in 15 s
    // to more than a minute, as the reading grows with the square of the passes.
    EXPECT_LT(took, kc_test::ProcessorSecondsBound(1.0)) << c.kind;
  }
}
