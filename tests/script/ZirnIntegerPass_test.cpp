#include "script/commands/ZirnIntegerPass.h"

#include <gtest/gtest.h>

#include "tests/script/ZirnLogCapture.h"
#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

struct Outcome {
  std::string stack, events, variables, log;
  int64_t steps;
};

// One run of a script, with what a script or its host can observe afterwards.
Outcome runScript(const std::string& script, bool fast) {
  const bool saved = ZirnIntegerPass::enabled;
  ZirnIntegerPass::enabled = fast;
  Outcome o;
  {
    RecordingManager m;
    LogCapture log;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeWithContext(script, *ctx, false);
    m.run();
    o.stack = describe(*ctx->stack);
    o.events = m.eventText();
    for (const char* name : {"I", "S", "N", "F", "X", "T"}) o.variables += std::string(name) + "=" + ctx->variableStore->getVariable(name)->toString() + " ";
    o.variables += "G=" + m.globalVariableStore->getVariable("G")->toString();
    o.log = std::to_string(log.starting("!! ZirnManager.run hot loop").size()) + "/" +
            std::to_string(log.starting("!! ZirnManager.run ABORT").size());
    o.steps = m.stepsOfLastRun;
    for (const auto& t : m.traces) o.events += "|" + t;
    ctx->Destructor();
  }
  ZirnIntegerPass::enabled = saved;
  return o;
}

// Integer loops taken as whole passes leave exactly what token-by-token running leaves:
// the stack, the variables (locals and globals), the events, the step count and thereby
// the hot-loop line and the 500,001-step abort.
TEST(ZirnIntegerPass, WholePassesMatchTokenByToken) {
  struct Row {
    const char* script;
    const char* stack;
  } rows[] = {
      {"0 I = 0 S = { I S += I ++ } { I 1000 < } WHILE S 0 + I 0 +", "499500 1000"},
      {"5 N = 1 F = { F N * F = N -- } { N 0 > } WHILE F 0 + N 0 +", "120 0"},
      {"1 X = 0 N = { X X += N ++ } { N 63 < } WHILE X 0 +", "-9223372036854775808"},
      {"0 I = 100 S = { 3 S -= I ++ } { I 7 <= } WHILE { S 1 - S = } { S 50 >= } WHILE S 0 +", "49"},
      {"\"a\" S = 0 I = { I S += I ++ } { I 3 < } WHILE S STRLEN", "4"},
      {"{ I ++ } { I 5 < } WHILE I 0 +", "5"},
      {"0 T = 0 I = { 0 N = { T ++ N ++ } { N 3 < } WHILE I ++ } { I 4 < } WHILE T 0 +", "12"},
      {"0 I = { } { I ++ I 5 < } WHILE I 0 +", "5"},
      {"0 I = { I 2 + I = } { 6 I - } WHILE I 0 +", "6"},
      {"G GLOBAL 0 G = { G ++ } { G 20000 < } WHILE G 0 +", "20000"},
      {"0 I = { I ++ } { 1 } WHILE", ""},
      {"0 S = { S += } [ 1 2 3 4 ] FOREACH S 0 +", "10"},
      {"0 S = 0 N = { S -= N ++ } [ 5 \"x\" 7 ] FOREACH S N 0 +", "S 3"},  // a text element: as tokens
      {"0 S = { 2 * S += } [ 1 2 3 ] FOREACH S 0 +", "12"},
      {"0 S = 9 A = { A = } [ 4 5 ] FOREACH A 0 +", "5"},
      {"0 S = { S += S ++ } 3 ARRAY FOREACH S 0 +", "3"},
  };
  for (const auto& r : rows) {
    Outcome fast = runScript(r.script, true), slow = runScript(r.script, false);
    EXPECT_EQ(fast.stack, r.stack) << r.script;
    EXPECT_EQ(fast.stack, slow.stack) << r.script;
    EXPECT_EQ(fast.variables, slow.variables) << r.script;
    EXPECT_EQ(fast.events, slow.events) << r.script;
    EXPECT_EQ(fast.steps, slow.steps) << r.script;
    EXPECT_EQ(fast.log, slow.log) << r.script;
  }
  EXPECT_EQ(runScript("0 I = { I ++ } { 1 } WHILE", true).log, "1/1");
  EXPECT_EQ(runScript("0 I = { I ++ } { 1 } WHILE", true).events, "Start Abort Finish Finish");
}

// The abort key still ends a loop that runs as whole passes.
TEST(ZirnIntegerPass, EscapeStopsALoopOfWholePasses) {
  struct HostManager : RecordingManager {
    bool abortKeyHonoured() override { return true; }
  };
  static int looks = 0;
  auto savedReader = ZirnManager::escapeKeyDown;
  auto savedKey = Globals::Keys[Globals::kEsc];
  ZirnManager::escapeKeyDown = [](int64_t code) { return code == 53 && ++looks > 1000; };
  Globals::Keys[Globals::kEsc] = 53;
  HostManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeWithContext("0 I = { I ++ } { 1 } WHILE", *ctx, false);
  m.run();
  EXPECT_EQ(m.eventText(), "Start Abort Finish Finish");
  EXPECT_LT(m.stepsOfLastRun, 500000);
  ctx->Destructor();
  looks = 0;
  ZirnManager::escapeKeyDown = savedReader;
  Globals::Keys[Globals::kEsc] = savedKey;
}

}  // namespace
