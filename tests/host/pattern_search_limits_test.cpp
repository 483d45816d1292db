// Pattern searches in a room's script under the tab's script host: a search is charged all
// the work it does, at every start position it tries, against the run's steps.
#include "script/engine/ZirnManager.h"
#include "tests/host/HostTestSupport.h"

using namespace kc_test;

namespace {

// The room's entry script: S made at least `length` bytes long by doubling `seed` (then
// `tail` appended), then a loop that never ends by itself runs `pass`; I counts its passes.
std::string SearchLoop(const std::string& seed, int length, const std::string& tail, const std::string& pass) {
  return "ON ENTER { I GLOBAL 0 I = \"" + seed + "\" S = { S S &= } { S STRLEN " + std::to_string(length) +
         " < } WHILE \"" + tail + "\" S &= { " + pass + " POP I ++ } { 1 } WHILE }";
}

struct Loop {
  const char* kind;
  std::string seed;
  int length;
  std::string tail, pass;
};

}  // namespace

class PatternSearchLimits : public HostTest {
protected:
  // Runs the loop as the room's entry script: the passes it made, and whether the step limit
  // ended it.
  int64_t Passes(const Loop& loop, bool& atStepLimit) {
    room->door.clear();
    addSpot(5, SearchLoop(loop.seed, loop.length, loop.tail, loop.pass));
    room->triggerEvents("ENTER");
    atStepLimit = kc().scriptManager->stepsOfLastRun > ZirnManager::kMaxSteps;
    EXPECT_EQ(errorText(), "") << loop.kind;
    const std::string said = runScript("I GLOBAL I ITOA SAY");
    return said.rfind("talk ", 0) == 0 ? std::stoll(said.substr(5)) : -1;
  }
};

// Uncharged, each pass of these loops took some milliseconds, and the room's script held
// the program for minutes; charged, the step limit ends each after a few passes. The plain
// search beside them is charged nothing more than before.
TEST_F(PatternSearchLimits, SearchesThatTryEveryStartPositionEndAtTheStepLimit) {
  // 999 a's and a b, 66 times: a{1000} scans to the b from every start position.
  const std::string block = std::string(999, 'a') + "b";
  const Loop hostile[] = {
      {"a repeat made possessive scans the rest", "a", 4096, "", "S \"a*[bc]\" GREPSTR"},
      {"alternatives tried at every position", "a", 1024, "", "S \"(?:a|a){1,6}[bc]\" REGEXP"},
      {"a counted repeat fails at every position", block, 65536, "", "S \"a{1000}\" GREPSTR"},
      {"the classic rewrite of a long pattern", "[", 4096, "]", "\"x\" S GREPSTR"},
  };
  for (const Loop& loop : hostile) {
    bool atStepLimit = false;
    const int64_t passes = Passes(loop, atStepLimit);
    EXPECT_TRUE(atStepLimit) << loop.kind;
    EXPECT_GE(passes, 0) << loop.kind;
    EXPECT_LE(passes, 20) << loop.kind;
  }
  // The control: the same text searched for a letter it lacks, found absent at once.
  bool atStepLimit = false;
  const int64_t passes = Passes({"control", "a", 4096, "", "S \"b\" GREPSTR"}, atStepLimit);
  EXPECT_TRUE(atStepLimit);
  EXPECT_GE(passes, 33320) << "as many passes as before searches were charged their work";
}

// Each search compiles its pattern afresh, and is charged the compile by the pattern's
// length: a loop over a pattern of 8 or 16 KiB (the largest of their items that compile)
// whose match fails before it does any work (the text lacks the pattern's last letter)
// meets the step limit after no more passes than a run's steps buy compiles of it, a step a
// byte (some 23,800 passes uncharged).
TEST_F(PatternSearchLimits, EachSearchIsChargedTheCompileOfItsPattern) {
  const Loop loops[] = {
      {"REGEXP over 8 KiB", "x*", 8192, "y", "\"x\" S REGEXP"},
      {"GREPSTR over 8 KiB", "x*", 8192, "y", "\"x\" S GREPSTR"},
      {"REGEXP over 16 KiB", "x{9}", 16384, "y", "\"x\" S REGEXP"},
      {"GREPSTR over 16 KiB", "x{9}", 16384, "y", "\"x\" S GREPSTR"},
  };
  for (const Loop& loop : loops) {
    bool atStepLimit = false;
    const int64_t passes = Passes(loop, atStepLimit);
    EXPECT_TRUE(atStepLimit) << loop.kind;
    EXPECT_GE(passes, 1) << loop.kind;
    EXPECT_LE(passes, ZirnManager::kMaxSteps / (loop.length + 1)) << loop.kind;
  }
}
