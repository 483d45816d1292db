#include "script/commands/ZirnIntegerPass.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/gui/Keyboard.h"
#include "script/engine/ZirnHostTokens.h"

#include "tests/script/ZirnLogCapture.h"
#include "tests/script/ZirnTestSupport.h"

// The key events as the display's event hook notes them (the glue's header needs GTK).
namespace fw::glue {
void NoteKey(unsigned hardwareKeycode, bool down);
void ForgetHeldKeys();
}  // namespace fw::glue

namespace {

using namespace zirn_test;

struct Outcome {
  std::string stack, events, variables, log;
  int64_t steps;
};

// One run of a script, with what a script or its host can observe afterwards.
Outcome runScript(const std::string& script, bool fast,
                  const std::function<void(ZirnExecutionContext&)>& prepare = nullptr) {
  const bool saved = ZirnIntegerPass::enabled, savedStepping = ZirnManager::stepByStep;
  ZirnIntegerPass::enabled = fast;
  ZirnManager::stepByStep = !fast;
  Outcome o;
  {
    RecordingManager m;
    LogCapture log;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    if (prepare) prepare(*ctx);
    m.executeWithContext(script, *ctx, false);
    m.run();
    o.stack = describe(*ctx->stack);
    o.events = m.eventText();
    for (const char* name : {"I", "S", "N", "F", "X", "T", "R", "U", "W"}) o.variables += std::string(name) + "=" + ctx->variableStore->getVariable(name)->toString() + " ";
    o.variables += "G=" + m.globalVariableStore->getVariable("G")->toString();
    o.log = std::to_string(log.starting("!! ZirnManager.run hot loop").size()) + "/" +
            std::to_string(log.starting("!! ZirnManager.run ABORT").size());
    // The lines themselves show where in the script the run was when they were written.
    for (const auto& line : log.starting("!! ZirnManager.run")) o.log += "|" + line;
    o.steps = m.stepsOfLastRun;
    for (const auto& t : m.traces) o.events += "|" + t;
    ctx->Destructor();
  }
  ZirnIntegerPass::enabled = saved;
  ZirnManager::stepByStep = savedStepping;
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
      // Division and remainder as the operators take them: by 0 gives 0, the most negative
      // number by -1 itself (remainder 0), signs as C++'s.
      {"0 I = 0 S = { I 7 % I 3 / + S += I ++ } { I 100 < } WHILE S 0 +", "1912"},
      {"-7 X = 0 S = { X 0 / S += X 0 % S += X -2 / S += X -2 % S += X 2 % S += X ++ } { X 7 < } WHILE S 0 +", "1"},
      {"1 X = 0 N = { X X += N ++ } { N 63 < } WHILE 0 N = { X -1 / T = X -1 % F = N ++ } { N 2 < } WHILE T 0 + F 0 +",
       "-9223372036854775808 0"},
      {"1 X = 0 N = { 3 X *= 7 X %= 2 X /= 1 X += N ++ } { N 30 < } WHILE X 0 +", "3"},
      // == and != (and <>) in IF and IFELSE, blocks in blocks, blocks that start nothing.
      {"0 I = 0 S = { { S ++ } I 3 % 0 == IF { 2 S += } { 1 S -= } I 5 % 1 != IFELSE I ++ } { I 300 < } WHILE S 0 +",
       "520"},
      {"0 I = 0 S = { { { 1 S += } { 2 S += } I 3 % 1 == IFELSE } { 3 S += } I 2 % 0 == IFELSE "
       "{ S ++ } I 7 % 3 > IF I ++ } { I 300 < } WHILE S 0 +", "828"},
      {"0 I = 0 S = { { { { S ++ } I 4 % 0 <> IF } I 2 % IF } I 3 % IF { } I IF I ++ } { I 99 < } WHILE S 0 +", "33"},
      {"0 S = { N = { N S += } { 100 S += } N 2 % 1 == IFELSE } [ 1 2 3 4 ] FOREACH S 0 +", "204"},
      {"0 S = { X = { 2 S *= } X 3 > IF S ++ } [ 1 2 3 4 5 ] FOREACH S 0 +", "15"},
      // Blocks that are not taken at once, or conditions on texts, run as tokens.
      {"0 I = 0 S = { { S ++ } I 2 % IF { 2 S += } POP I ++ } { I 10 < } WHILE S 0 +", "5"},
      {"\"a\" T = 0 I = 0 S = { { S ++ } T \"A\" == IF I ++ } { I 10 < } WHILE S 0 +", "10"},
      // GET and PUT of integers; an index past either end, an element that is no number or
      // a name that is a number and an array hand the pass to the token lists, undoing the
      // elements the pass had already replaced.
      {"10 ARRAY A = 0 I = { I I * A I PUT I ++ } { I 10 < } WHILE 0 I = 0 S = { A I GET S += I ++ } { I 10 < } WHILE "
       "S 0 +", "285"},
      {"5 ARRAY A = 0 I = { I A I PUT I ++ } { I 9 < } WHILE I 0 +", ""},
      {"3 ARRAY A = 0 I = 0 S = { A I GET S += I ++ } { I 5 < } WHILE", ""},
      {"0 I = 0 S = { A -1 I + GET S += I ++ } { I 5 < } WHILE", ""},
      {"[ 1 2 \"x\" 4 ] A = 4 ARRAY B = 0 I = 0 S = { B I GET I + B I PUT A I GET S += I ++ } { I 4 < } WHILE "
       "B 2 GET B 3 GET", "2 3"},
      {"[ 1 2 ] A = 0 N = { A 0 GET N += A ++ N ++ } { N 3 < } WHILE N", ""},
      {"5 ARRAY B = 0 I = { B I PUT I ++ } [ 5 6 7 8 9 ] FOREACH B 4 GET B 0 GET", "9 5"},
      {"[ 1 2 3 ] A = 0 S = { A SWAP 1 - GET S += } [ 1 2 3 4 ] FOREACH S 0 +", ""},
      {"3 ARRAY B = { 0 GET S += } [ 1 2 ] FOREACH", ""},
      {"100 ARRAY A = 0 I = { I A I 100 % PUT I ++ } { 1 } WHILE", ""},
      // EXEC of a list a name holds: on the caller's entries, with blocks and calls inside,
      // and as tokens where the name changes or the list would fail.
      {"{ R += } F = 0 I = 0 R = { I F EXEC I ++ } { I 100 < } WHILE R 0 +", "4950"},
      {"{ X = { R ++ } X 2 % IF } F = 0 X = 0 I = 0 R = { I F EXEC I ++ } { I 100 < } WHILE R 0 +", "50"},
      {"{ 2 * } F = 0 I = 0 R = { I F EXEC R += I ++ } { I 10 < } WHILE R 0 +", "90"},
      {"{ R ++ } G = { G EXEC } F = 0 I = 0 R = { F EXEC I ++ } { I 50 < } WHILE R 0 +", "50"},
      {"{ R ++ } F = 0 I = 0 R = { F EXEC { 10 R += } F = I ++ } { I 5 < } WHILE R 0 +", "41"},
      {"{ R += } F = 0 I = 0 R = { F EXEC I ++ } { I 5 < } WHILE", ""},
      {"{ R += } F = 0 R = { F EXEC } [ 1 2 3 ] FOREACH R 0 +", "6"},
      {"0 F = 0 I = { F EXEC I ++ } { I 5 < } WHILE I 0 +", "5"},
      // Runs long enough to write the hot-loop line and meet the abort inside a block.
      {"0 I = 0 S = { { S ++ } I 2 % IF { S -- } I 3 % 0 == IF I ++ } { 1 } WHILE", ""},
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
  EXPECT_EQ(runScript("0 I = { I ++ } { 1 } WHILE", true).log.substr(0, 4), "1/1|");
  // Whatever step the passes would end on, the hot-loop line and the abort show the same
  // place in the script.
  std::string padding;
  for (int i = 0; i < 7; ++i, padding += "1 POP ") {
    const std::string script = padding + "0 I = { I ++ } { 1 } WHILE";
    EXPECT_EQ(runScript(script, true).log, runScript(script, false).log) << script;
  }
  EXPECT_EQ(runScript("0 I = { I ++ } { 1 } WHILE", true).events, "Start Abort Finish Finish");
}

// The loop kinds of the Zirnscript benchmark, run both ways (the loops the whole passes do
// not cover must come out the same too).
TEST(ZirnIntegerPass, BenchmarkLoopsMatchTokenByToken) {
  auto array = [](ZirnExecutionContext& c) {
    auto a = zirnMake<ArrayToken>(nullptr, -1);
    for (int64_t i = 0; i < 40000; ++i) a->data->elements.push_back(zirnMake<IntegerToken>(i, int64_t(-1)));
    c.variableStore->getVariable("A")->setValue(ZirnRef<ZirnToken>(a));
  };
  auto hash = [](ZirnExecutionContext& c) {
    c.variableStore->getVariable("H")->setValue(zirnMake<HashToken>(nullptr, false, -1));
  };
  struct Row {
    const char* script;
    std::function<void(ZirnExecutionContext&)> prepare;
  } rows[] = {
      {"0 I = 0 R = { I R += I ++ } { I 30000 < } WHILE", nullptr},
      {"0 I = \"\" S = { \"x\" S &= I ++ } { I 10000 < } WHILE S STRLEN R =", nullptr},
      {"0 R = { R += } A FOREACH", array},
      {"0 I = 0 R = { I 7 % I 3 / + R += I ++ } { I 25000 < } WHILE", nullptr},
      {"0 I = 0 R = { { R ++ } I 3 % 0 == IF { 2 R += } { 1 R -= } I 5 % 1 != IFELSE I ++ } { I 12000 < } WHILE",
       nullptr},
      {"10000 ARRAY A = 0 I = { I I * A I PUT I ++ } { I 10000 < } WHILE "
       "0 I = 0 R = { A I GET R += I ++ } { I 10000 < } WHILE",
       nullptr},
      {"20000 ARRAY A = 0 I = { I 3 * A I PUT I ++ } { I 20000 < } WHILE 0 R = { R += } A FOREACH", nullptr},
      {"0 I = { I H \"k\" I ITOA & PUT I ++ } { I 6000 < } WHILE "
       "0 I = 0 R = { H \"k\" I ITOA & GET R += I ++ } { I 6000 < } WHILE",
       hash},
      {"\"hello world, how are you\" T = \"\" U = 0 I = 0 R = "
       "{ \"ab\" U &= U STRLEN R += T I 10 % 3 SUBSTRING STRLEN R += I ++ } { I 8000 < } WHILE",
       nullptr},
      {"{ R += } F = 0 I = 0 R = { I F EXEC I ++ } { I 20000 < } WHILE", nullptr},
      {"0 I = 0 R = { I ITOA ATOI R += I ITOA STRLEN R += I ++ } { I 20000 < } WHILE", nullptr},
      {"0 I = 0 R = { { { 1 R += } { 2 R += } I 3 % 1 == IFELSE } { 3 R += } I 2 % 0 == IFELSE "
       "{ R ++ } I 7 % 3 > IF I ++ } { I 12000 < } WHILE",
       nullptr},
      {"[ \"alice\" \"bob\" \"carol\" \"dave\" ] NAMES = 0 I = 0 R = "
       "{ NAMES I 4 % GET W = { R ++ } W \"bob\" == IF { 2 R += } W \"a\" SUBSTR IF I ++ } { I 10000 < } WHILE",
       nullptr},
      {"[ \"alpha\" \"bob\" \"carol\" \"delta\" \"echo\" \"foxtrot\" \"golf\" \"bob\" ] WORDS = 0 I = 0 R = "
       "{ WORDS I 8 % GET W = { R ++ } W \"bob\" == IF { 2 R += } { R -- } W \"o\" SUBSTR IFELSE "
       "{ 3 R += } W \"echo\" != IF I ++ } { I 10000 < } WHILE",
       nullptr},
      {"[ \"alpha\" \"bob\" \"carol\" \"delta\" \"echo\" \"foxtrot\" \"golf\" \"bob\" ] WORDS = 0 I = 0 R = "
       "{ WORDS I 8 % GET W = { R ++ } W \"bob\" == IF { 2 R += } { R -- } W \"o\" SUBSTR IFELSE "
       "{ 3 R += } W \"echo\" != IF { W UPPERCASE POP } I 1000 % 999 == IF I ++ } { I 10000 < } WHILE",
       nullptr},
      {"[ \"alpha\" \"bob\" \"carol\" \"delta\" ] WORDS = 0 I = 0 R = "
       "{ WORDS I 4 % GET W = W \".\" & S = { \"+\" S &= } W \"o\" SUBSTR IF { \"!\" S &= } W \"bob\" == IF "
       "S STRLEN R += I ++ } { I 8000 < } WHILE",
       nullptr},
      {"[ \"red\" \"green\" \"blue\" \"cyan\" \"gold\" ] K = 0 I = { I 1 + H K I GET PUT I ++ } { I 5 < } WHILE "
       "0 I = 0 R = { H K I 5 % GET GET R += I ++ } { I 10000 < } WHILE",
       hash},
      {"[ \"red\" \"green\" \"blue\" \"cyan\" \"gold\" ] K = 0 I = { I 1 + H K I GET PUT I ++ } { I 5 < } WHILE "
       "0 I = 0 R = { K I 5 % GET W = H W GET R += { R ++ } W \"blue\" == IF I ++ } { I 10000 < } WHILE",
       hash},
  };
  for (const auto& r : rows) {
    Outcome fast = runScript(r.script, true, r.prepare), slow = runScript(r.script, false, r.prepare);
    EXPECT_EQ(fast.stack, slow.stack) << r.script;
    EXPECT_EQ(fast.variables, slow.variables) << r.script;
    EXPECT_EQ(fast.events, slow.events) << r.script;
    EXPECT_EQ(fast.steps, slow.steps) << r.script;
    EXPECT_EQ(fast.log, slow.log) << r.script;
  }
}

// Scripts of every kind (calls, requests, loops over texts and hashes, errors with their
// places, traces) leave what stepping one token at a time through the full step leaves.
TEST(ZirnIntegerPass, ScriptsOfEveryKindMatchStepByStep) {
  const std::string scripts[] = {
      "{ 1 } \"\" IF { 2 } \"0\" IF { 3 } 0 IF { 4 } -1 IF",
      "{ 1 } V IF V EXEC 9",
      "5 EXEC",
      "\"s\" EXEC 4",
      "{ 1 } { 2 } 0 IFELSE { 1 } { 2 } 1 IFELSE",
      "\"1 2\" STRTOATOM EXEC",
      "\"}\" STRTOATOM",
      "{ 1 RETURN 2 } EXEC 3",
      "{ { RETURN } 1 IF 4 } EXEC 5",
      "{ { RETURN 9 } 1 IF 4 } EXEC 5",
      "{ 1 EXIT 2 } EXEC 3",
      "1 BREAK 2",
      "{ 99 } { 0 } WHILE 7",
      "1 { 0 } { } WHILE",
      "0 I = { I ++ { BREAK } I 3 == IF } { 1 } WHILE I 0 +",
      "0 I = { I ++ 0 N = { N ++ { BREAK } N 2 == IF } { 1 } WHILE } { I 3 < } WHILE I 0 + N 0 +",
      "0 I = { I ++ RETURN 9 } { I 3 < } WHILE I 0 +",
      "0 I = { I ++ EXIT } { 1 } WHILE 5",
      "{ X = X 0 + { BREAK } X 2 == IF } [ 1 2 3 ] FOREACH",
      "{ } 5 FOREACH",
      "[ 1 ] -1 GET",
      "1 [ 1 ] 1 PUT",
      "NEWH H = 5 H \"k\" PUT 0 H \"k\" PUT H LENGTH H \"k\" GET",
      "NEWH H = 1 H \"a\" PUT 2 H \"b\" PUT \"\" S = { N = S & S = } H FOREACH S",
      "10 20 30 3 PICK",
      "1 SWAP",
      "\"hello world\" \"lo w\" SUBSTR \"x\" \"\" SUBSTR \"Hello\" \"LL\" STRINDEX",
      "\"a\" \"b\" + 5 *",
      "\"12\" 9 > \"2.9\" 2 > \"10\" \"9\" < [ 1 ] 2 <",
      "\"x\" T = \"\" S = 0 I = { T S &= I ++ } { I 3000 < } WHILE S STRLEN",
      "[ \"ab\" \"cd\" \"ef\" ] A = \"\" S = { \"-\" & S &= } A FOREACH S",
      "0 I = 0 R = { { R ++ } \"bob\" \"BOB\" == IF { I R += } \"abc\" \"b\" SUBSTR IF I ++ } { I 100 < } WHILE R 0 +",
      "{ N ++ { N 2 * } N 5 < IF } F = 0 N = F EXEC F EXEC F EXEC N 0 +",
      "{ R ++ F EXEC } F = 0 R = F EXEC",
      "0 I = { \"line \" I ITOA & TRACE I ++ } { I 3 < } WHILE",
      "\"x\" T = { T T & T = } { T STRLEN 200000 < } WHILE T STRLEN",
      "0 I = { I ++ { \"a\" } I 2 % IF } { 1 } WHILE",
      "1 2 3 + + 4 5 NOSUCH 6",
      "{ 1 2 + 3 ] } EXEC",
      // A name or literal with an operator, taken at once where the operands allow.
      "\"5\" A = A 2 * A ++ A 0 + \"a\" \"b\" + \"3\" 4 - \"x\" 1 <",
      "U 1 + Q ++ Q 0 + Z Y = Y 0 + 2 V -= V 0 +",
      "7 G = G GLOBAL G ++ G 3 + 4 G += G G * H G = H 0 +",
      "5 R = R R += R R *= R 0 + 5 0 / 5 0 % -9 2 % 9 -2 /",
      "\"Bob\" W = W \"bOB\" == W \"bo\" != W 2 < 3 W >= [ 1 ] A = A A ==",
      "CHATSTR \"\" == CHATSTR 1 + 3 CHATSTR = CHATSTR 0 +",
      "[ 1 ] A = A ++",
      "{ } F = F 1 + ",
      "0 R = 1 2 + R += 7 R *= 2 R /= R 0 + \"ab\" \"c\" & R += \"x\" S = 1 2 + S += S R 0 + 9 U %= U 0 +",
      // SUBSTR of names and literals: two texts at once; numbers, unset, global and
      // self-referencing names, containers and a changing text as tokens.
      "\"Carol\" W = W \"A\" SUBSTR W \"ol\" SUBSTR W \"x\" SUBSTR W \"\" SUBSTR \"\" W SUBSTR W W SUBSTR",
      "12345 N = N 23 SUBSTR N \"5\" SUBSTR U \"0\" SUBSTR U U SUBSTR \"abc\" Q SUBSTR 1234 \"23\" SUBSTR",
      "\"Grüße aus Köln\" W = W \"KÖ\" SUBSTR W \"e a\" SUBSTR W \"ÜSSE\" SUBSTR W \"longer than the text is\" SUBSTR",
      "\"xyz\" G = G GLOBAL G \"Y\" SUBSTR G G SUBSTR \"Y\" G = \"xyz\" G SUBSTR",
      "\"ab\" S = 0 I = 0 R = { S \"ba\" SUBSTR R += \"b\" S &= I ++ } { I 5 < } WHILE R 0 +",
      "[ \"a\" ] A = A \"a\" SUBSTR",
      "\"a\" \"a\" SUBSTR NEWHASH \"a\" SUBSTR",
      // Fused tests of IF that fail, hold, or hold for a while; tests that fall back to the
      // tokens; a block that starts nothing.
      "\"ab\" W = 0 I = 0 R = { { R ++ } W \"AB\" == IF { R -- } W \"x\" SUBSTR IF { 5 R += } I 2 % IF "
      "{ R ++ } I 250 < IF { } I 7 % 3 > IF I ++ } { I 300 < } WHILE R 0 +",
      "{ 1 } \"b\" \"a\" > IF { 2 } U \"\" == IF [ 1 ] A = { 3 } A 1 == IF { 4 } \"x\" 5 * IF { 5 } A \"x\" SUBSTR IF",
      "{ 1 } 9 0 / IF { 2 } 9 G != IF G GLOBAL 4 G = { 3 } G 4 == IF { 6 } G G == IF",
      // A fused run with no room left on the stack: its tokens run alone and meet the limit.
      "0 I = { I } { I ++ I 100000 < } WHILE",
      "0 I = { { 7 } I 2 % IF \"a\" POP } { I ++ I 100000 < } WHILE",
      "0 I = { { 7 } I 2 % 0 == IF \"a\" POP } { I ++ I 100000 < } WHILE",
      "0 I = { \"ab\" \"a\" SUBSTR } { I ++ I 100000 < } WHILE",
      "0 I = { I 1 } { I 1 + I = I 100000 < } WHILE",
      // A literal block pushed again while an earlier copy is held or running.
      "3 ARRAY A = 0 I = { { I 10 * } A I PUT I ++ } { I 3 < } WHILE 5 I = A 0 GET EXEC A 2 GET EXEC",
      "{ N ++ { F EXEC N 10 * M += } N 4 < IF } F = 0 N = 0 M = F EXEC M 0 +",
      "0 I = { { I 2 % } B = B EXEC POP I ++ } { I 5 < } WHILE B EXEC",
      // Conditions of one fused form, run in place, beside those that are not, a request
      // from the body, an unset counter and loops nested until the call stack is too deep.
      "0 I = { I ++ { BREAK } I 5 == IF } { I 10 < } WHILE I 0 +",
      "0 I = { I ++ { RETURN } I 3 == IF } { I 10 < } WHILE I 0 +",
      "\"a\" S = { \"b\" S &= } { S STRLEN 5 < } WHILE S \"x\" { S \"ab\" != } WHILE",
      "{ J ++ } { J 3 < } WHILE J 0 + { K -- } { K -3 > } WHILE K 0 +",
      "\"q\" W = 0 I = { I ++ } { W \"q\" == I 4 < AND } WHILE { W \"z\" = } { W \"q\" == } WHILE W",
      "{ N ++ 0 J = { F EXEC J ++ } { J 1 < } WHILE } F = 0 N = F EXEC N 0 +",
      // Blocks of IF and IFELSE, run in place when they are one fused form, and the cases
      // that start them or leave the choice to the command: a condition in a name, a text
      // counter, a longer block, a block that is no block, a short stack.
      "0 R = { R ++ } 1 IF { R ++ } 0 IF { 5 R += } { 7 R += } R 1 == IFELSE { R -- } { R ++ } 0 IFELSE R 0 +",
      "1 C = 0 R = { R ++ } C IF \"a\" S = { S ++ } 1 IF { R ++ 1 POP } 1 IF { { R ++ } 1 IF } 1 IF R 0 + S",
      "0 R = 5 1 IF { R ++ } 1 IF",
      "1 IF",
      "{ 1 } { 2 } 1 2 IFELSE",
      "0 I = 0 R = { { R ++ } { 2 R += } I 2 % IFELSE { R R += } I 3 % 0 == IF I ++ } { I 40 < } WHILE R 0 +",
      // GET and PUT read on the stack, and where they leave it to the general path: wrong
      // types, indexes out of range, unset, global and self-holding variables, hash
      // elements that are copied, a short stack.
      "[ 1 2 3 ] A = A 1 GET A I GET A 3 GET",
      "[ 1 2 ] A = A \"1\" GET",
      "[ 1 2 ] A = 7 A 2 PUT A 0 GET",
      "[ 1 2 ] A = 7 A \"0\" PUT",
      "[ 1 2 ] A = U A 1 PUT A 1 GET 5 A I PUT A 0 GET",
      "U 0 GET",
      "3 ARRAY A = A GLOBAL 0 N = { N N * A N PUT N ++ } { N 3 < } WHILE A 2 GET G 0 GET",
      "3 ARRAY G = G GLOBAL 4 G 1 PUT G 1 GET 1 N = G N GET",
      "2 ARRAY A = A A 0 PUT A 0 GET 1 GET A 0 GET 0 GET LENGTH",
      "NEWHASH H = 3 H \"k\" PUT 4 H 5 PUT H \"k\" GET H 5 GET H \"5\" GET H \"K\" GET 0 H \"k\" PUT H LENGTH",
      "NEWHASH H = NEWHASH Q = 1 Q \"x\" PUT Q H \"q\" PUT 2 H \"q\" GET \"y\" PUT H \"q\" GET LENGTH Q LENGTH",
      "[ 1 ] 0 GET GET",
      "1 GET",
      "5 \"x\" 0 GET",
      // A join made in the right text's own token, and where it is made anew.
      "\"k\" 5 ITOA & \"k\" 12 ITOA & & 5 ITOA S = \"a\" S & S \"\xc3\xa9\" 7 ITOA & STRLEN",
      "5 ITOA 0 PICK & \"abcdefghijklmn\" 12 ITOA & STRLEN 3 ITOA \"\" & 1 ITOA 2 ITOA & 4 ITOA STRLEN",
      "NEWHASH H = 0 I = { I H \"k\" I ITOA & PUT I ++ } { I 300 < } WHILE "
      "0 R = { H \"k\" I ITOA & GET R += I -- } { I 0 > } WHILE R 0 + H LENGTH",
      // Whole passes with GET and PUT at hand and conditionals holding their blocks, and
      // the passes they hand back: an index past the end, an element that is no number, an
      // array not yet counted, a condition read from a name.
      "5 ARRAY A = 0 I = { I 2 * A I PUT I ++ } { I 8 < } WHILE A 4 GET",
      "[ 1 2 \"x\" 4 ] A = 0 I = 0 R = { A I GET R += I ++ } { I 4 < } WHILE R",
      "[ 5 6 7 ] A = 0 I = 0 R = { A 2 GET R += A I GET R += I A 0 PUT I ++ } { I 3 < } WHILE R 0 + A 0 GET",
      "3 ARRAY A = 0 I = 0 R = { { A -1 GET R += } I 2 == IF I ++ } { I 5 < } WHILE R 0 + I 0 +",
      "0 I = 0 R = { { R ++ } I IF { 2 R += } { R -- } I 3 % IFELSE { 5 R += } I 4 > IF I ++ } { I 50 < } WHILE R 0 +",
      "NEWHASH H = 300 ARRAY A = 0 I = { I H \"k\" I ITOA & PUT I I * A I PUT I ++ } { I 300 < } WHILE "
      "0 I = { 0 H \"k\" I ITOA & PUT 3 I += } { I 300 < } WHILE "
      "0 R = 0 I = { H \"k\" I ITOA & GET R += A I GET R += I ++ } { I 300 < } WHILE R ITOA \" \" & H LENGTH ITOA &",
      "[ 1 2 3 ] A = 0 I = 0 R = { { 1 R += } { R -- } I IFELSE { A I GET R += } I 1 + 5 < IF I ++ } { I 6 < } WHILE R",
      // Tests of long texts charged to the steps, with nothing but fused forms and
      // conditionals between them, until the step limit.
      "\"" + std::string(700, 'x') + "\" W = 0 I = 0 R = { { R ++ } W W == IF { R -- } W \"y\" SUBSTR IF I ++ } { 1 } WHILE",
      "\"" + std::string(300, 'q') + "\xc3\xa9\" W = 0 R = { { R ++ } { R -- } W \"Q\" == IFELSE W \"\xc3\x89\" SUBSTR POP } { 1 } WHILE",
      "\"" + std::string(900, 'a') + "\" W = { W \"b\" SUBSTR { R ++ } SWAP IF } { R 100000 < } WHILE R 0 +",
      "\"" + std::string(600, 'x') + "\" W = 0 I = 0 R = { { W W == } { 5 } I 2 % IFELSE R += I ++ } { 1 } WHILE",
      "NEWHASH H = \"" + std::string(1500, 'k') + "\" K = 5 H K PUT 0 R = { H K GET R += } { 1 } WHILE",
      "NEWHASH H = 5 H \"a\" PUT [ \"a\" \"" + std::string(800, 'b') + "\" ] A = 0 I = 0 R = "
      "{ H A I 2 % GET GET R += I ++ } { 1 } WHILE",
      // Texts joined by names and literals: short joins and appends at once; numbers, unset,
      // global and shared texts, a text joined to itself, long and non-ASCII texts as tokens.
      "\"ab\" W = W \".\" & \"x\" W & W W & \"\" \"\" & 5 W & W 7 & U \"a\" & \"Grü\" W &",
      "\"ab\" S = \"c\" S &= S S &= W S &= 5 S &= \"\xc3\xa9\" S &= S STRLEN S \"" + std::string(20, 'z') + "\" S &= S",
      "[ 1 ] A = \"ab\" S = S A 0 PUT \"c\" S &= A 0 GET S \"ab\" G = G GLOBAL \"c\" G &= G 3 N = \"x\" N &= N",
      "\"\" S = 0 I = { \"ab\" S &= S \"-\" & T = I ++ } { I 3000 < } WHILE S STRLEN T STRLEN",
      "\"\" S = { \"" + std::string(40, 'w') + "\" S &= } { 1 } WHILE",
      "\"\" S = 0 I = { { \"a\" S &= } I 2 % IF { S \"b\" & S = } I 3 % 0 == IF I ++ } { 1 } WHILE",
      // Blocks a text test chooses that fail, start deeper than the call stack allows, or
      // end the loop.
      "\"ab\" W = 0 I = { { 1 NOSUCH } W \"AB\" == IF I ++ } { I 5 < } WHILE I 0 +",
      "{ N ++ { F EXEC } \"a\" \"a\" == IF } F = 0 N = F EXEC N 0 +",
      "\"ab\" W = 0 I = { I ++ { BREAK } { R ++ } W \"b\" SUBSTR I 4 > AND IFELSE } { 1 } WHILE I 0 + R 0 +",
      "\"ab\" W = 0 I = { I ++ { BREAK } { R ++ } I 4 > IFELSE { EXIT } W \"x\" == IF } { 1 } WHILE I 0 + R 0 +",
      // Whole passes over texts: names given texts and tested with == / != and SUBSTR, elements
      // of arrays and hashes read as the texts or integers their use wants, by integer and
      // text keys (from arrays and from names); and the passes handed back: an element of
      // another kind, a missing or empty element, a hash element, a name also given a number,
      // a PUT beside a name holding a text, texts that are not plain ASCII.
      "[ \"bob\" 5 \"Bob\" \"x\" ] A = 0 I = 0 R = { A I 4 % GET W = { R ++ } W \"BOB\" == IF "
      "{ 2 R += } { R -- } W \"o\" SUBSTR IFELSE I ++ } { I 50 < } WHILE R 0 + W",
      "0 I = 0 R = { \"ab\" W = { R ++ } W \"AB\" != IF { 3 R += } \"abc\" W SUBSTR IF I ++ } { I 40 < } WHILE R 0 + W",
      "NEWHASH H = 1 H \"red\" PUT 2 H 7 PUT \"x\" H \"t\" PUT NEWHASH H \"h\" PUT [ \"red\" 7 \"RED\" \"none\" ] K = "
      "0 I = 0 R = { K I 4 % GET W = H W GET R += I ++ } { I 60 < } WHILE R 0 + W",
      "NEWHASH H = 1 H \"red\" PUT \"X\" H \"t\" PUT [ \"t\" \"t\" \"red\" ] K = 0 I = 0 R = "
      "{ { R ++ } H K I 3 % GET GET \"x\" == IF I ++ } { I 30 < } WHILE R 0 +",
      "NEWHASH H = 4 H \"a\" PUT NEWHASH H \"h\" PUT [ \"a\" \"a\" \"h\" ] K = 0 I = 0 R = "
      "{ H K I 3 % GET GET R += I ++ } { I 30 < } WHILE R 0 +",
      "NEWHASH H = 3 H 1 PUT 0 I = 0 R = { H I 2 % GET R += { R ++ } H \"k\" GET 0 == IF I ++ } { I 20 < } WHILE R 0 +",
      "NEWHASH H = \"v\" H 0 PUT [ 0 1 ] K = 0 I = 0 R = { { R ++ } H K I 2 % GET GET \"V\" == IF I ++ } { I 20 < } WHILE R",
      "[ \"a\" 1 ] A = 3 ARRAY B = 0 I = 0 R = { { R ++ } A I 2 % GET \"a\" == IF { R ++ } B 1 GET \"\" == IF I ++ } "
      "{ I 10 < } WHILE R 0 +",
      "[ \"a\" \"b\" ] A = 0 I = 0 R = { A 0 GET W = 5 A 1 PUT { R ++ } W \"a\" == IF I ++ } { I 5 < } WHILE R 0 + W",
      "0 I = 0 R = { \"a\" W = { R ++ } W \"A\" == IF 5 W = I ++ } { I 5 < } WHILE R 0 + W",
      "\"Gr\xc3\xbc\xc3\x9f" "e\" W = 0 I = 0 R = { { R ++ } W \"GR\xc3\x9c\xc3\x9f" "E\" == IF "
      "{ R ++ } W \"\xc3\xbc\" SUBSTR IF "
      "I ++ } { I 30 < } WHILE R 0 +",
      "\"a\" \"1\" & V = \"b\" \"2\" & W = \"c\" T = 0 I = 0 R = { { R ++ } V \"a1\" == IF { R ++ } W \"b2\" == IF "
      "{ R ++ } T \"c\" == IF V T = W V = T W = I ++ } { I 5 < } WHILE R 0 + V W T",
      "\"ab\" W = 0 R = { { R ++ } W \"AB\" == IF R += } [ 1 2 3 ] FOREACH R 0 +",
      "\"go\" W = 0 I = { I ++ { \"stop\" W = } I 5 == IF } { W \"GO\" == } WHILE I 0 + W",
      "[ \"abc\" \"Gr\xc3\xbc\xc3\x9f\" \"\" 7 ] A = 0 I = 0 R = { A I 4 % GET STRLEN R += { R ++ } A I 3 % GET W = W STRLEN 3 == IF "
      "I ++ } { I 30 < } WHILE R 0 + W",
      "5 W = 0 I = 0 R = { { R ++ } W STRLEN 1 == IF I ++ } { I 3 < } WHILE R 0 +",
      "\"" + std::string(200, 'a') + "\xc3\xa9\" W = 0 R = { W STRLEN R += { R ++ } W \"x\" == IF } { 1 } WHILE",
      // Blocks outside the whole passes (a BREAK, a command, a name met only there, a block
      // in a block): the passes that start them run as tokens.
      "[ \"alpha\" \"bob\" \"carol\" ] A = 0 I = 0 R = { A I 3 % GET W = { BREAK } W \"carol\" == IF R ++ I ++ } "
      "{ I 100 < } WHILE R 0 + I 0 + W",
      "0 I = 0 R = { { \"hit \" I ITOA & TRACE } I 7 % 0 == IF R ++ I ++ } { I 30 < } WHILE R 0 +",
      "0 I = 0 R = { { { \"x\" Q = Q TRACE } I 4 % 0 == IF R ++ } I 2 % IF I ++ } { I 20 < } WHILE R 0 + Q",
      "0 I = 0 R = { { \"x\" TRACE } I 100000 == IF R ++ I ++ } { 1 } WHILE",
      // ... until the hot-loop line and the abort, with the charge of short texts making a
      // step every few hundred passes and that of long ones every pass or two.
      "[ \"alpha\" \"bob\" ] A = 0 I = 0 R = { A I 2 % GET W = { R ++ } W \"bob\" == IF { R -- } W \"o\" SUBSTR IF "
      "I ++ } { 1 } WHILE",
      "NEWHASH H = 5 H \"green\" PUT [ \"green\" \"blue\" ] K = 0 I = 0 R = { H K I 2 % GET GET R += I ++ } { 1 } WHILE",
      "NEWHASH H = 5 H \"green\" PUT [ \"green\" 9 ] K = 0 I = 0 R = { K I 2 % GET W = H W GET R += I ++ } { 1 } WHILE",
      "\"" + std::string(700, 'x') + "\" W = 0 I = 0 R = { { R ++ } W \"x\" != IF { R -- } W W == IF I ++ } { 1 } WHILE",
      "\"" + std::string(300, 'q') + "\" W = 0 I = 0 R = { { R ++ } W \"Q\" SUBSTR IF I ++ } { 1 } WHILE",
      "\"" + std::string(20000, 'x') + "\" W = 0 I = 0 R = { { R ++ } W \"x\" != IF I ++ } { 1 } WHILE",
      // Blocks in blocks, each holding entries under the block it starts.
      "0 I = 0 R = { 1 2 { 3 4 { 5 6 { 7 8 { 9 10 { I R += } I 2 % IF + R += } 1 IF + R += } I 3 % IF + R += } 1 IF "
      "+ R += } I IF + R += I ++ } { I 40 < } WHILE R 0 +",
  };
  for (const std::string& script : scripts) {
    Outcome fast = runScript(script, true), slow = runScript(script, false);
    EXPECT_EQ(fast.stack, slow.stack) << script;
    EXPECT_EQ(fast.variables, slow.variables) << script;
    EXPECT_EQ(fast.events, slow.events) << script;
    EXPECT_EQ(fast.steps, slow.steps) << script;
    EXPECT_EQ(fast.log, slow.log) << script;
  }
  // The errors name their place in the text, the same either way.
  EXPECT_NE(runScript("[ 1 ] -1 GET", true).events.find("Trace"), std::string::npos);
  EXPECT_NE(runScript("0 I = { I } { I ++ I 100000 < } WHILE", true).events.find("Stack depth of 15048 exceeded"),
            std::string::npos);
}

// The abort key, looked at before every step, stops the run on the same step whether the
// steps are taken one by one or many at a time.
TEST(ZirnIntegerPass, EscapeStopsOnTheSameStepEitherWay) {
  struct HostManager : RecordingManager {
    bool abortKeyHonoured() override { return true; }
  };
  static int looks = 0, downAfter = 0;
  auto savedReader = ZirnManager::escapeKeyDown;
  auto savedKey = Globals::Keys[Globals::kEsc];
  const bool savedPass = ZirnIntegerPass::enabled, savedStepping = ZirnManager::stepByStep;
  ZirnManager::escapeKeyDown = [](int64_t code) { return code == 53 && ++looks > downAfter; };
  Globals::Keys[Globals::kEsc] = 53;
  // Whole passes look at the key less often; here only the stepping differs.
  ZirnIntegerPass::enabled = false;
  auto stepsUntilAbort = [](const char* script, bool oneByOne) {
    ZirnManager::stepByStep = oneByOne;
    looks = 0;
    HostManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeWithContext(script, *ctx, false);
    m.run();
    std::string seen = m.eventText() + " " + std::to_string(m.stepsOfLastRun) + " " + describe(*ctx->stack);
    ctx->Destructor();
    return seen;
  };
  for (const char* script : {"0 I = { I ++ } { 1 } WHILE", "{ 1 2 + POP { 3 POP } 1 IF } { 1 } WHILE",
                             "{ \"a\" \"b\" == POP } F = { F EXEC 1 POP F EXEC } { 1 } WHILE",
                             "0 I = 0 J = { I J + POP I J < POP 1 J += J ++ I J = } { 1 } WHILE",
                             "0 I = 0 R = { { R ++ } I 3 % 0 == IF { R -- } I 2 % IF I ++ } { 1 } WHILE"}) {
    for (int after : {1, 2, 3, 7, 50, 333}) {
      downAfter = after;
      EXPECT_EQ(stepsUntilAbort(script, false), stepsUntilAbort(script, true)) << script << " " << after;
    }
  }
  ZirnManager::stepByStep = savedStepping;
  ZirnIntegerPass::enabled = savedPass;
  ZirnManager::escapeKeyDown = savedReader;
  Globals::Keys[Globals::kEsc] = savedKey;
}

// With the program's own reader, which answers from the key events taken in, the key goes
// down only while a command lets events in (here a trace whose handler takes the press):
// the run stops on the step after that command, as when stepping one by one.
TEST(ZirnIntegerPass, ThePressedKeyStopsOnTheStepAfterTheCommandThatTookItIn) {
  struct HostManager : RecordingManager {
    bool abortKeyHonoured() override { return true; }
    void Event_Trace(const std::string& message) override {
      RecordingManager::Event_Trace(message);
      if (message == "esc") fw::glue::NoteKey(9, true);  // the hardware code of Esc
    }
  };
  ASSERT_EQ(ZirnManager::escapeKeyDown, &fw::Keyboard::AsyncKeyDown);
  auto savedKey = Globals::Keys[Globals::kEsc];
  const bool savedPass = ZirnIntegerPass::enabled, savedStepping = ZirnManager::stepByStep;
  Globals::Keys[Globals::kEsc] = 53;
  auto run = [](const char* script, bool oneByOne) {
    ZirnManager::stepByStep = oneByOne;
    fw::glue::ForgetHeldKeys();
    HostManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeWithContext(script, *ctx, false);
    m.run();
    std::string seen = m.eventText() + " " + std::to_string(m.stepsOfLastRun) + " " + describe(*ctx->stack) + " I=" +
                       ctx->variableStore->getVariable("I")->toString();
    ctx->Destructor();
    fw::glue::ForgetHeldKeys();
    return seen;
  };
  for (bool pass : {false, true}) {
    ZirnIntegerPass::enabled = pass;
    for (const char* script : {"0 I = { I ++ { \"esc\" _TRACE } I 40 == IF 1 2 POP POP } { 1 } WHILE",
                               "0 I = { I ++ 7 8 { \"esc\" _TRACE I ++ } I 3 == IF I 2 + POP POP POP } { 1 } WHILE",
                               "0 I = { I ++ { \"esc\" _TRACE } I 4 == IF 0 J = { J ++ } { J 50 < } WHILE } { 1 } WHILE"}) {
      const std::string fast = run(script, false);
      EXPECT_EQ(fast, run(script, true)) << script;
      EXPECT_NE(fast.find("Abort"), std::string::npos) << fast;
    }
  }
  ZirnManager::stepByStep = savedStepping;
  ZirnIntegerPass::enabled = savedPass;
  Globals::Keys[Globals::kEsc] = savedKey;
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
