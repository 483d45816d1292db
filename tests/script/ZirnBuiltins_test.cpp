/*
 * Runs short scripts through the interpreter and compares what they leave behind, often as rows of
 * a script and its expected text. outcome gives either the final stack, bottom entry first, or a
 * text starting with "error:", so one column covers both. Tests that need step counts, traces,
 * globals or a remembered match drive a manager themselves: they build a context on it, run the
 * script, read the stack and then call Destructor on the context.
 */
#include <gtest/gtest.h>

#include "platform/data/RegEx.h"
#include "script/engine/ZirnHostTokens.h"
#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

struct Case {
  const char* script;
  const char* result;
};

// IF takes a block and, above it, a condition. The empty text, the text "0" and -1 count as true
// and the integer 0 as false, which leaves 1 2 4. An unassigned V is false, and EXEC on it does
// nothing. RETURN as the last token of an IF block leaves the enclosing block too, so `{ RETURN }
// 1 IF 4` skips the 4, while `{ RETURN 9 } 1 IF 4` still pushes it. EXIT, and BREAK outside a
// loop, end the script.
TEST(ZirnBuiltins, ConditionalsCallsAndExits) {
  const Case cases[] = {
      {"{ 1 } \"\" IF { 2 } \"0\" IF { 3 } 0 IF { 4 } -1 IF", "1 2 4"},
      {"{ 1 } V IF V EXEC 9", "9"},
      {"5 EXEC", "error:   EXECCommand:\nExpected an ZirnTokenList object.  Got a IntegerToken"},
      {"\"s\" EXEC", "error:   EXECCommand:\nExpected an ZirnTokenList object.  Got a StringToken"},
      {"1 2 IF", "error:   IFCommand:\nExpected ZirnTokenList element.  Got IntegerToken element instead."},
      {"{ 1 } { 2 } 0 IFELSE { 1 } { 2 } 1 IFELSE", "2 1"},
      {"{ 1 } 1 IF 2", "1 2"},
      {"\"1 2\" STRTOATOM EXEC", "1 2"},
      {"\"\" STRTOATOM EXEC 7", "7"},
      {"\"}\" STRTOATOM", "error:   STRTOATOMCommand:\nParse error: unexpected '}' encountered"},
      {"{ 1 RETURN 2 } EXEC 3", "1 3"},
      {"{ { RETURN } 1 IF 4 } EXEC 5", "5"},
      {"{ { RETURN 9 } 1 IF 4 } EXEC 5", "4 5"},
      {"{ 1 EXIT 2 } EXEC 3", "1"},
      {"1 BREAK 2", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.script), c.result) << c.script;
}

TEST(ZirnBuiltins, StrtoatomPlacesTokensInsideTheLiteral) {
  RecordingManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeWithContext("  \"1 FAIL\" STRTOATOM EXEC", *ctx, false);
  m.run();
  // No FAIL command in the real vocabulary: the name is a variable at offset 3 + 2.
  auto list = m.parser->tokenize("  \"1 2\" STRTOATOM", 0, false);
  m.executeTokenListWithContext(*list, *ctx);
  auto* atom = static_cast<ZirnTokenList*>(ctx->stack->pick(0).get());
  // The opening quote stands at 2, so the literal's text begins at 3, and the token 2 is at index
  // 2 within it. Counted from the start of the literal alone, the offset would be 2.
  EXPECT_EQ(atom->tokenList->tokens[1]->scriptCharacterOffset, 5);
  ctx->Destructor();
}

TEST(ZirnBuiltins, Loops) {
  const Case cases[] = {
      {"0 I = { I 1 + I = } { I 5 < } WHILE I 0 +", "5"},
      {"{ 99 } { 0 } WHILE 7", "7"},
      {"1 { 0 } { } WHILE", ""},  // the 1 below decides the first test and is consumed
      {"{ } { } WHILE",
       "error: Unable to get result of condition clause from stack: Cannot pop from an empty stack."},
      {"0 I = { I ++ { BREAK } I 3 == IF } { 1 } WHILE I 0 +", "3"},
      {"0 I = { I ++ 0 J = { J ++ { BREAK } J 2 == IF } { 1 } WHILE } { I 3 < } WHILE I 0 + J 0 +", "3 2"},
      {"0 I = { I ++ RETURN 9 } { I 3 < } WHILE I 0 +", "3"},
      {"0 I = { I ++ EXIT } { 1 } WHILE 5", ""},
      {"{ } [ 1 2 3 ] FOREACH", "1 2 3"},
      {"{ } [ ] FOREACH 4", "4"},
      {"{ E = E 0 + { BREAK } E 2 == IF } [ 1 2 3 ] FOREACH", "1 2"},
      {"{ } 5 FOREACH", "error:   FOREACHCommand:\nExpected Hash or Array element.  Got IntegerToken element instead."},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.script), c.result) << c.script;
}

// The counts are exact because a run is ended by its step limit, and a loop that spends more or
// fewer steps moves that point. The sums come to 39 and 13; a pass of 9 is 4 for the condition, 1
// for the test, 3 for the body and 1 for the restart.
TEST(ZirnBuiltins, LoopStepCounts) {
  struct Row {
    const char* script;
    int64_t steps;
  } rows[] = {
      // Six tokens (WHILE starts its condition inside its own step); a pass is the
      // condition's 3 tokens and its end, the test that starts the body, the body's 2
      // tokens and its end, and the step that starts the condition again; the last
      // condition and test end the loop; then the script's own end.
      {"0 I = { I ++ } { I 3 < } WHILE", 6 + 3 * 9 + 5 + 1},
      // FOREACH: per element one step to push and start, the body's tokens plus its end.
      {"{ POPPED } [ 1 2 ] FOREACH", 6 + 2 * 3 + 1},
  };
  for (const auto& r : rows) {
    RecordingManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeWithContext(r.script, *ctx, false);
    m.run();
    EXPECT_EQ(m.stepsOfLastRun, r.steps) << r.script;
    EXPECT_TRUE(m.traces.empty());
    ctx->Destructor();
  }
}

TEST(ZirnBuiltins, ForeachFollowsArraysThatChangeAndCopiesHashes) {
  CommandTable t = basicCommands();
  ZirnRef<ArrayToken> array = zirnMake<ArrayToken>(nullptr, -1);
  for (int i = 1; i <= 3; ++i) array->data->elements.push_back(zirnMake<IntegerToken>(int64_t(i), int64_t(-1)));
  ZirnHash source;
  source.SetValue(fw::Variant("a"), zirnMake<IntegerToken>(int64_t(1), int64_t(-1)));
  source.SetValue(fw::Variant(int64_t(2)), zirnMake<StringToken>("two", -1));
  ZirnRef<HashToken> hash = zirnMake<HashToken>(&source, false, -1);
  t["GROW"] = [&] {
    return ZirnRef<ZirnToken>(new TestCommand("GROWCommand", [&](ZirnExecutionContext&) {
      // The bound of 5 lets the walk finish, since each pass would otherwise add another element.
      // Starting from 3, the first pass makes 4 and the second 5, so the body runs five times.
      if (array->data->elements.size() < 5) array->data->elements.push_back(zirnMake<IntegerToken>(int64_t(9), int64_t(-1)));
    }));
  };
  t["SHRINK"] = [&] {
    // The size is read again for each pass: it falls to 2 while the 1 is handled and to 1 while
    // the 2 is, so index 2 is past the end and the 3 is never pushed.
    return ZirnRef<ZirnToken>(new TestCommand("SHRINKCommand", [&](ZirnExecutionContext&) { array->data->elements.pop_back(); }));
  };
  t["ADDKEYS"] = [&] {
    return ZirnRef<ZirnToken>(new TestCommand("ADDKEYSCommand", [&](ZirnExecutionContext&) {
      // The first pass takes the hash from 2 to 5 entries, and the second sets the same keys
      // again. The third step then asks for an entry that the two-entry copies do not have.
      for (int k = 10; k < 13; ++k) hash->data->SetValue(fw::Variant(int64_t(k)), zirnMake<IntegerToken>(int64_t(k), int64_t(-1)));
    }));
  };
  auto runWith = [&](const std::string& script) {
    RecordingManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    ctx->variableStore->getVariable("ARR")->setValue(ZirnRef<ZirnToken>(array));
    ctx->variableStore->getVariable("H")->setValue(ZirnRef<ZirnToken>(hash));
    auto list = parse(m, script, t);
    m.executeTokenListWithContext(*list, *ctx);
    std::string out = describe(*ctx->stack);
    if (!m.traces.empty()) out += " | " + m.traces[0];
    ctx->Destructor();
    return out;
  };
  EXPECT_EQ(runWith("{ GROW } ARR FOREACH"), "1 2 3 9 9");
  // The array lives on between runs and now holds 1 2 3 9 9, so it is cut back to its starting
  // elements.
  array->data->elements.resize(3);
  EXPECT_EQ(runWith("{ SHRINK } ARR FOREACH"), "1 2");
  // A hash walk pushes each key and its value from the copies taken at its start; one that
  // gained keys runs past the copies, a run-time fault that ends the run.
  const std::string grown = runWith("{ ADDKEYS } H FOREACH");
  EXPECT_EQ(grown.substr(0, grown.find(" | ")), "\"a\" 1 2 \"two\"");
  EXPECT_NE(grown.find("class: OutOfBoundsException"), std::string::npos) << grown;
}

// A negative size gives the integer 0, not an empty array, as the LENGTH error shows. PUT takes
// value, array and index and does not grow the array: index 1 is refused when there is one
// element. Assignment shares an array, so the 7 stored through B is read back through A, and a
// nested array fetched with GET is the stored one.
TEST(ZirnBuiltins, ArrayElements) {
  const Case cases[] = {
      {"3 ARRAY", "[0 0 0]"},
      {"0 ARRAY LENGTH", "0"},
      {"0 ARRAY 0 GET", "error:   GETCommand:\nAttempted to fetch nonexistant array item at index 0."},
      {"-3 ARRAY", "0"},
      {"-3 ARRAY LENGTH", "error:   LENGTHCommand:\nExpected ArrayToken or HashToken element.  Got IntegerToken element instead."},
      {"\"3\" ARRAY LENGTH", "3"},
      {"[ ] ARRAY", "error:   ARRAYCommand:\nExpected IntegerToken element.  Got ArrayToken element instead."},
      {"1000001 ARRAY", "error:   ARRAYCommand:\nArray size 1000001 is above the limit of 1000000."},
      {"3 ARRAY A = 5 A 1 PUT A", "A"},
      {"3 ARRAY A = 5 A 1 PUT A 0 GET A 1 GET A 2 GET", "0 5 0"},
      {"[ 1 ] -1 GET", "error:   GETCommand:\nAttempted to fetch nonexistant array item at index -1."},
      {"1 [ 1 ] 1 PUT", "error:   PUTCommand:\nArray index 1 out of range"},
      {"[ 1 ] \"0\" GET",
       "error:   GETCommand:\nExpected Integertoken element since an ArrayToken was passed.  Got StringToken element instead."},
      {"3 ARRAY A = A B = 7 B 0 PUT A 0 GET", "7"},
      {"[ [ 1 ] ] A = 2 A 0 GET 0 PUT A 0 GET 0 GET", "2"},
      {"[ X ] 0 GET", "X"},
      {"V LENGTH", "error:   LENGTHCommand:\nExpected ArrayToken or HashToken element.  Got IntegerToken element instead."},
      {"5 GET", "error:   GETCommand:\nCannot pop from an empty stack."},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.script), c.result) << c.script;
}

// Storing the integer 0 under an existing key removes the entry, but under a new key it is kept,
// and the text "0" does not remove. Keys differ by letter case and by type, so 2 and "2" are two
// entries. Unlike a nested array, the hash fetched from O is separate from I, which stays at
// length 0.
TEST(ZirnBuiltins, HashElements) {
  CommandTable t = basicCommands();
  t["NEWH"] = [] {
    return ZirnRef<ZirnToken>(new TestCommand("NEWHCommand", [](ZirnExecutionContext& c) {
      ZirnHash empty;
      c.stack->Push(zirnMake<HashToken>(&empty, false, -1));
    }));
  };
  struct Row {
    const char* script;
    const char* result;
  } rows[] = {
      {"NEWH H = 5 H \"k\" PUT H \"k\" GET H \"K\" GET H LENGTH", "5 0 1"},
      {"NEWH H = 5 H \"k\" PUT 0 H \"k\" PUT H LENGTH H \"k\" GET", "0 0"},
      {"NEWH H = 0 H \"k\" PUT H LENGTH", "1"},
      {"NEWH H = \"0\" H \"k\" PUT \"0\" H \"k\" PUT H LENGTH", "1"},
      {"NEWH H = 1 H 2 PUT 2 H \"2\" PUT H LENGTH H 2 GET", "2 1"},
      {"NEWH H = H [ ] GET", "| "},
      {"NEWH I = NEWH O = I O \"in\" PUT 5 O \"in\" GET \"x\" PUT I LENGTH", "0"},
  };
  for (const auto& r : rows) {
    RecordingManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    auto list = parse(m, r.script, t);
    m.executeTokenListWithContext(*list, *ctx);
    std::string out = describe(*ctx->stack);
    if (!m.traces.empty()) out += "| ";
    EXPECT_EQ(out, r.result) << r.script;
    ctx->Destructor();
  }
}

}  // namespace

namespace {

using namespace zirn_test;

// PICK counts from 0 at the top after popping its index, which it reads as an unsigned 32-bit
// number, so -1 becomes 4294967295. TOPTYPE and VARTYPE leave the entry in place and push a
// number. TOPTYPE tells of the entry itself and VARTYPE of a variable's value: the unassigned X
// gives 2 and then 1, and S holding a text gives 4 from VARTYPE.
TEST(ZirnBuiltins, StackCommands) {
  const Case cases[] = {
      {"10 20 30 2 PICK", "10 20 30 10"},
      {"10 20 30 0 PICK", "10 20 30 30"},
      {"10 20 30 3 PICK",
       "error:   PICKCommand:\nYou requested element #3 from the top of the stack, but there are only 3 element(s) available."},
      {"10 -1 PICK",
       "error:   PICKCommand:\nYou requested element #4294967295 from the top of the stack, but there are only 1 element(s) "
       "available."},
      {"10 20 \"1\" PICK", "10 20 10"},
      {"10 { } PICK", "error:   PICKCommand:\nExpected IntegerToken element.  Got ZirnTokenList element instead."},
      {"DUP",
       "error:   DUPCommand:\nYou requested element #0 from the top of the stack, but there are only 0 element(s) available."},
      {"1 OVER",
       "error:   OVERCommand:\nYou requested element #1 from the top of the stack, but there are only 1 element(s) available."},
      {"1 2 OVER", "1 2 1"},
      {"1 2 SWAP", "2 1"},
      {"1 SWAP", "error:   SWAPCommand:\nCannot pop from an empty stack."},
      {"X POP 5", "5"},
      {"STACKDEPTH STACKDEPTH", "0 1"},
      {"TOPTYPE", "0"},
      {"X TOPTYPE SWAP VARTYPE", "2 X 1"},
      {"\"s\" S = S TOPTYPE POP VARTYPE", "S 4"},
      {"{ } TOPTYPE POP VARTYPE", "{ } 3"},
      {"[ TOPTYPE", "[ 5"},
      {"3 GLOBAL", "error:   GLOBALCommand:\nExpected ZirnVariable element.  Got IntegerToken element instead."},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.script), c.result) << c.script;
}

TEST(ZirnBuiltins, GlobalsAcrossRunsAndManagers) {
  RecordingManager m, other;
  // Each script gets a fresh context, so local variables do not carry over; what GLOBAL bound in
  // the manager's store does. The checks below therefore depend on their order.
  auto run = [](ZirnManager& mm, const std::string& script) {
    auto ctx = zirnMake<ZirnExecutionContext>(&mm);
    mm.executeWithContext(script, *ctx, false);
    mm.run();
    std::string out = describe(*ctx->stack);
    ctx->Destructor();
    return out;
  };
  EXPECT_EQ(run(m, "G GLOBAL G 0 +"), "0");             // never assigned: 0
  EXPECT_EQ(run(m, "7 G = G GLOBAL G 0 +"), "7");       // an assigned local goes to the global
  // Lower-case g finds the global that G set, so names ignore letter case. The sum is pushed
  // before 9 is stored, hence 7 here and 9 in the next run.
  EXPECT_EQ(run(m, "g GLOBAL g 0 + 9 g = g GLOBAL"), "7");
  EXPECT_EQ(run(m, "G GLOBAL G 0 +"), "9");             // the next run sees what the last one left
  EXPECT_EQ(run(other, "G GLOBAL G 0 +"), "0");         // another manager has its own globals
  EXPECT_EQ(m.globalVariableStore->getVariable("G")->value()->toInteger(), 9);
}

}  // namespace

namespace {

using namespace zirn_test;

// Offsets and lengths count characters, and a byte that is not valid UTF-8 counts as one: a lone
// `\xe2` raises the length from 4 to 5, and adding `\x82\xac` completes a single character, so it
// stays 5. An empty search text is not found by SUBSTR but is at position 0 for STRINDEX. The
// literal "a\xff" "b" is split because the hex escape would otherwise take in the b.
TEST(ZirnBuiltins, StringCommands) {
  const Case cases[] = {
      {"\"hello world\" \"world\" STRINDEX", "6"},
      {"\"hello world\" \"xyz\" STRINDEX", "-1"},
      {"\"\" \"a\" STRINDEX", "-1"},
      {"\"abc\" \"\" STRINDEX", "0"},
      {"\"hello world\" \"lo w\" SUBSTR \"x\" \"\" SUBSTR \"\" \"\" SUBSTR", "1 0 0"},
      {"\"Hello\" \"hel\" SUBSTR \"Hello\" \"LL\" STRINDEX", "1 2"},
      {"\"hello world\" 6 5 SUBSTRING", "\"world\""},
      {"\"hello world\" 0 0 SUBSTRING", "\"\""},
      {"\"hello world\" 1 -1 SUBSTRING", "\"hello world\""},
      {"\"hello world\" -1 3 SUBSTRING", "error:   SUBSTRINGCommand:\nOffset cannot be negative."},
      {"\"hello world\" \"6\" 5 SUBSTRING", "\"world\""},
      {"\"abc\" 2 10 SUBSTRING \"abc\" 3 1 SUBSTRING \"abc\" 9 1 SUBSTRING", "\"c\" \"\" \"\""},
      {"\"h\xc3\xa9llo\" 1 2 SUBSTRING", "\"\xc3\xa9l\""},
      {"-12 STRLEN \"\" STRLEN \"\xc3\xa9\xe2\x82\xac\" STRLEN", "3 0 2"},
      {"\"a\xff" "b\" STRLEN", "3"},
      // A text that grows in place is counted anew once what it gains is not plain ASCII.
      {"\"\" S = \"ab\" S &= S STRLEN \"\xc3\xa9\" S &= S STRLEN \"c\" S &= S STRLEN \"\xe2\" S &= S STRLEN "
       "\"\x82\xac\" S &= S STRLEN",
       "2 3 4 5 5"},
      {"\"abcdefghijklmnopqrst\xc3\xa9xyz\" STRLEN \"abcdefgh\xff\" STRLEN \"abcdefghijklmnop\xe2\x82\" STRLEN", "24 9 18"},
      {"\"abcdefghijklmnopqrst\xc3\xa9xyz\" 20 2 SUBSTRING \"abc\" 2147483647 1 SUBSTRING", "\"\xc3\xa9x\" \"\""},
      {"123 ATOI \"-3.9\" ATOI \"3.9\" ATOI \"abc\" ATOI", "123 -3 3 0"},
      {"-45 ITOA \"42\" ITOA", "\"-45\" \"42\""},
      {"\"ABC\" V = V LOWERCASE V \"\" &", "\"abc\" \"ABC\""},
      {"\"caf\xc3\xa9\" UPPERCASE", "\"CAF\xc3\x89\""},
      {"{ } STRLEN", "error:   STRLENCommand:\nExpected StringToken element.  Got ZirnTokenList element instead."},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.script), c.result) << c.script;
}

}  // namespace

#include "script/commands/ZirnBuiltinsTime.h"

namespace {

using namespace zirn_test;

// Angles are whole degrees and results are thousandths, rounded to nearest: the cosine of 1
// degree, 0.99985, gives 1000. SQUAREROOT cuts instead, so 15, whose root is about 3.87, gives 3.
TEST(ZirnBuiltins, ArithmeticFunctions) {
  struct Row {
    const char* command;
    std::vector<std::pair<int, int64_t>> values;
  } rows[] = {
      {"SINE", {{0, 0}, {1, 17}, {30, 500}, {45, 707}, {60, 866}, {90, 1000}, {180, 0}, {270, -1000}, {360, 0}, {-30, -500}, {390, 500}}},
      {"COSINE", {{0, 1000}, {1, 1000}, {45, 707}, {60, 500}, {90, 0}, {120, -500}, {180, -1000}, {270, 0}, {-60, 500}}},
      {"TANGENT", {{0, 0}, {1, 17}, {30, 577}, {45, 1000}, {60, 1732}, {89, 57290}, {91, -57290}, {135, -1000}, {180, 0}, {-45, -1000}}},
      {"SQUAREROOT", {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {15, 3}, {16, 4}, {24, 4}, {25, 5}, {99, 9}, {100, 10}}},
  };
  for (const auto& r : rows)
    for (const auto& [in, out] : r.values)
      EXPECT_EQ(outcome(std::to_string(in) + " " + r.command), std::to_string(out)) << in << " " << r.command;
  EXPECT_EQ(outcome("\"45\" SINE"), "707");
  EXPECT_EQ(outcome("90 TANGENT"), "-9223372036854775808");  // beyond the range: no undefined conversion
  EXPECT_EQ(outcome("-1 SQUAREROOT"), "-9223372036854775808");
  // Random results can only be checked by range, so the draws are repeated. The bound itself is
  // excluded: 6 gives 0 to 5, -3 gives -2 to 0, and both 1 and 0 leave only 0.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(outcome("1 RANDOM 0 RANDOM"), "0 0");
    int64_t r = std::stoll(outcome("6 RANDOM"));
    EXPECT_TRUE(r >= 0 && r <= 5);
    int64_t n = std::stoll(outcome("-3 RANDOM"));
    EXPECT_TRUE(n >= -2 && n <= 0);
  }
}

TEST(ZirnBuiltins, TimeAndEnvironment) {
  // 2000-01-01 00:00:00 UTC is 946684800.
  struct Row {
    int64_t y, mo, d, h, mi, s;
    double offset;
    int64_t value;
  } rows[] = {
      {2000, 1, 1, 0, 0, 0, 0.0, 946684800},
      {2000, 1, 1, 1, 0, 0, 1.0, 946684800},
      {1999, 12, 31, 19, 0, 0, -5.0, 946684800},
      {2000, 1, 1, 10, 20, 0, 5.5, 946684800 + 4 * 3600 + 50 * 60 - 1800},   // local 10:20, UTC 04:50
      {2000, 1, 1, 5, 10, 0, 5.5, 946684800 - 3600 + 40 * 60 + 1800},        // local 05:10, UTC 23:40 before
      {2000, 1, 1, 0, 0, 0, -3.5, 946684800 + 3 * 3600 + 30 * 60 - 1800},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ZirnBuiltinsTime::dateTimeValue(r.y, r.mo, r.d, r.h, r.mi, r.s, r.offset), r.value) << r.h << " " << r.offset;
  // Both clocks are read in one run, but the second may turn between the readings, so the later
  // value may be 1 higher.
  std::string both = outcome("DATETIME UNIXTIME");
  auto space = both.find(' ');
  EXPECT_LE(std::stoll(both.substr(space + 1)) - std::stoll(both.substr(0, space)), 1);
  EXPECT_EQ(outcome("PLATFORM ZIRNVERSION"), "\"LIN\" 2");
  EXPECT_EQ(outcome("7 BEEP"), "7");
  EXPECT_EQ(outcome("600 DELAY \"10\" DELAY 1"), "1");
  EXPECT_EQ(outcome("{ } DELAY"), "error:   DELAYCommand:\nExpected IntegerToken element.  Got ZirnTokenList element instead.");
  EXPECT_EQ(outcome("DELAY"), "error:   DELAYCommand:\nCannot pop from an empty stack.");
  EXPECT_EQ(outcome("TICKS TICKS <="), "1");
}

}  // namespace

namespace {

using namespace zirn_test;

// Traces and stack are compared side by side, which the single text from outcome could not show.
// TRACESTACK writes from the top down and empties the stack. A variable is traced as its value and
// keeps it, so V still reads 5 afterwards.
TEST(ZirnBuiltins, TraceCommands) {
  struct Row {
    const char* script;
    std::vector<std::string> traces;
    const char* stack;
  } rows[] = {
      {"\"hello\" _TRACE", {"hello"}, ""},
      {"42 _trace -7 _TRACE", {"42", "-7"}, ""},
      {"\"abc\" V = V _TRACE", {"abc"}, ""},
      {"1 \"two\" 3 TRACESTACK", {"3", "two", "1"}, ""},
      {"TRACESTACK 9", {}, "9"},
      {"5 V = V TRACESTACK V 0 +", {"5"}, "5"},
      {"1 _BREAKPOINT 2", {}, "1 2"},
  };
  for (const auto& r : rows) {
    RecordingManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeWithContext(r.script, *ctx, false);
    m.run();
    EXPECT_EQ(m.traces, r.traces) << r.script;
    EXPECT_EQ(describe(*ctx->stack), r.stack) << r.script;
    ctx->Destructor();
  }
  EXPECT_EQ(outcome("{ } _TRACE"), "error:   TRACECommand:\nExpected StringToken element.  Got ZirnTokenList element instead.");
  EXPECT_EQ(outcome("_TRACE"), "error:   TRACECommand:\nCannot pop from an empty stack.");
  // Without a Trace handler the texts are dropped.
  ZirnManager quiet;
  quiet.execute("\"x\" _TRACE 1 TRACESTACK", false, 0);
  EXPECT_FALSE(quiet.moreToExecute());
}

}  // namespace

namespace {

using namespace zirn_test;

// Pattern texts are written as script literals, where "\\" stands for one backslash.
TEST(ZirnBuiltins, GrepstrRewritesAndGrepsubTemplates) {
  // GREPSTR takes | and ? as plain characters, and in `^^u` the first ^ anchors while the second
  // stands for itself, so "^up" matches and "x^up" does not. GREPSUB also fills markers that it
  // has just inserted: $0 becomes `x$1`, whose $1 then becomes x, giving xx. A marker has one
  // digit, so $10 is group 1 followed by 0. A failed search forgets the earlier match, and the
  // template then comes back unchanged.
  const Case cases[] = {
      {R"z("hello world" "o w" GREPSTR "[$0]" GREPSUB)z", R"z(1 "[o w]")z"},
      {R"z("ABC" "abc" GREPSTR)z", "0"},
      {R"z("a|b" "a|b" GREPSTR "a" "a|b" GREPSTR)z", "1 0"},
      {R"z("color" "colou?r" GREPSTR "a colou?r" "colou?r" GREPSTR)z", "0 1"},
      {R"z("^up" "^^u" GREPSTR "up" "^^u" GREPSTR "x^up" "^^u" GREPSTR)z", "1 0 0"},
      {R"z("x\\y" "[a\\]" GREPSTR "xy" "[a\\]" GREPSTR)z", "1 0"},
      {R"z("a\\d]" "[ab]\\d]" GREPSTR "a5]" "[ab]\\d]" GREPSTR)z", "1 0"},
      {R"z("a\x0ab" "a.b" GREPSTR "ab" "^a\\d$" GREPSTR)z", "1 0"},
      {R"z("key=value=x" "(.*)=(.*)" GREPSTR POP "$1|$2" GREPSUB)z", R"z("key=value|x")z"},
      {R"z("x$1" "(x).*" GREPSTR POP "$0" GREPSUB)z", R"z("xx")z"},
      {R"z("ab" "(a)" GREPSTR POP "<$2$9$10>" GREPSUB DUP GREPSUB)z", R"z("<a0>" "<a0>")z"},
      {R"z("$1" GREPSUB "ab" "(a)" GREPSTR "x" "y" GREPSTR "$1" GREPSUB)z", R"z("$1" 1 0 "$1")z"},
      {R"z(12345 "3(4)" GREPSTR "$1" GREPSUB)z", R"z(1 "4")z"},
      {R"z("t" "(" GREPSTR)z", "error:   GREPSTRCommand:\nBad GREPSTR search pattern: missing closing parenthesis at offset 1"},
      {R"z("x" GREPSTR)z", "error:   GREPSTRCommand:\nCannot pop from an empty stack."},
      {R"z({ } "a" GREPSTR)z", "error:   GREPSTRCommand:\nExpected StringToken element.  Got ZirnTokenList element instead."},
      {R"z({ } GREPSUB)z", "error:   GREPSUBCommand:\nExpected StringToken element.  Got ZirnTokenList element instead."},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.script), c.result) << c.script;
}

// The match belongs to the manager, so a template in a later run with its own context can still
// use it. A pattern that does not compile leaves it alone, unlike a search that finds nothing.
TEST(ZirnBuiltins, GrepMatchOutlivesRunsAndRejectedPatterns) {
  RecordingManager m;
  auto runOnce = [&m](const std::string& script) {
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeWithContext(script, *ctx, false);
    m.run();
    std::string out = describe(*ctx->stack);
    ctx->Destructor();
    return out;
  };
  EXPECT_EQ(runOnce(R"z("left:right" "(\\w+):(\\w+)" GREPSTR)z"), "1");
  EXPECT_EQ(runOnce(R"z("t" "(" GREPSTR)z"), "");  // consumed both, pushed nothing
  ASSERT_EQ(m.traces.size(), 1u);
  EXPECT_EQ(runOnce(R"z("$2-$1" GREPSUB)z"), R"z("right-left")z");
}

// A pattern longer than the engine takes is refused before anything walks it: a classic one
// before its rewrites, which would else escape each of its "?" and charge the run for it.
TEST(ZirnBuiltins, APatternPastTheBoundIsRefusedBeforeItIsRewritten) {
  // P doubles while it is shorter than 65537, so a length of 65536 still passes the test and the
  // 17th doubling ends at 131072.
  const std::string make = R"z("?" P = { P P & P = } { P STRLEN 65537 < } WHILE )z";
  for (const char* command : {"GREPSTR", "REGEXP"}) {
    RecordingManager m;
    runText(m, make + "\"x\" P " + command);
    ASSERT_EQ(m.traces.size(), 1u) << command;
    EXPECT_NE(m.traces[0].find("search pattern: regular expression is too large at offset 65536"), std::string::npos)
        << m.traces[0];
    // Making the pattern costs a few hundred steps; escaping its 131,072 "?" would cost a
    // hundred thousand.
    EXPECT_LT(m.stepsOfLastRun, 2000) << command;
  }
  // Just within the bound, the rewrite's matches are charged as they are made, and the
  // rewritten pattern, twice as long, is refused at its compile.
  RecordingManager m;
  runText(m, R"z("?" P = { P P & P = } { P STRLEN 32768 < } WHILE "x" P GREPSTR)z");
  ASSERT_EQ(m.traces.size(), 1u);
  EXPECT_NE(m.traces[0].find("Bad GREPSTR search pattern: regular expression is too large"), std::string::npos)
      << m.traces[0];
  EXPECT_GT(m.stepsOfLastRun, 10000);
}

// A server's pattern that backtracks without end, and a template whose inserted groups
// multiply their markers pass by pass, end as script errors, not a frozen program. The
// search is charged what it did before it gave up: with the run's steps to spare, it fails
// at the engine's bound as a bad pattern; with fewer, it answers 0 and the step limit ends
// the run on that step.
TEST(ZirnBuiltins, GrepLimitsHostileInput) {
  // The b keeps $ from matching after the a's, so the engine goes through the ways to split 30 a's
  // into groups, 2^29 of them from the first position alone.
  const std::string search = "\"" + std::string(30, 'a') + "b\" \"(a+)+$\" GREPSTR";
  {
    RecordingManager m;
    runText(m, search);
    ASSERT_EQ(m.traces.size(), 1u);
    EXPECT_NE(m.traces[0].find("GREPSTRCommand:\nBad GREPSTR search pattern: match limit exceeded"), std::string::npos)
        << m.traces[0];
    EXPECT_GT(m.stepsOfLastRun, ZirnManager::kMaxSteps / 4);
    EXPECT_LE(m.stepsOfLastRun, ZirnManager::kMaxSteps);
    EXPECT_EQ(m.eventText().find("Abort"), std::string::npos) << m.eventText();
  }
  {
    RecordingManager m;
    // The loop uses up steps first: at 9 a pass, as LoopStepCounts has it, 45000 passes take
    // 405000. The match on "kept" comes after it, so that there is a remembered match to lose when
    // the last search is cut off.
    runText(m, "0 I = { I ++ } { I 45000 < } WHILE \"kept\" \"(e+)\" GREPSTR POP " + search);
    // The streamed traces[0] is evaluated only when the check fails, and then an entry exists.
    EXPECT_TRUE(m.traces.empty()) << m.traces[0];
    EXPECT_GT(m.stepsOfLastRun, ZirnManager::kMaxSteps);
    EXPECT_NE(m.eventText().find("Abort"), std::string::npos) << m.eventText();
    ASSERT_TRUE(m.grepMatchData);
    // Still the e from "kept": the search that was cut off neither replaced nor cleared the
    // remembered match.
    EXPECT_EQ(m.grepMatchData->SubExpressionString(1), "e");
  }

  std::string text, pattern, templ;
  for (int i = 1; i <= 9; ++i) {
    // Group i holds 50 copies of the marker for group i + 1, and group 9 holds 50 x's. No group
    // contains #, so the pattern can split the text in one way only.
    for (int k = 0; k < 50; ++k) text += i < 9 ? "$" + std::to_string(i + 1) : std::string("x");
    text += i < 9 ? "#" : "";
    pattern += i < 9 ? "(.*)#" : "(.*)";
  }
  // Fifty $1 become 2,500 $2 and then 125,000 $3, fifty times more with each pass; filled to the
  // end, the text would have 50^10 characters.
  for (int k = 0; k < 50; ++k) templ += "$1";
  EXPECT_EQ(outcome("\"" + text + "\" \"" + pattern + "\" GREPSTR POP \"" + templ + "\" GREPSUB"),
            "error:   GREPSUBCommand:\nText too long");
}

}  // namespace
