// Commands whose work grows with their operands' elements, occurrences or bytes, in a room's
// entry script under the tab's script host: a loop that only the step limit ends meets it
// after no more passes than the work each pass is charged allows, and one call on the
// largest operand a run can build still completes within one run.
#include <malloc.h>

#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnMemory.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/ScriptShapes.h"

using namespace kc_test;

namespace {

constexpr int64_t kChargeStep = ZirnMemory::kWorkBytesPerStep;

struct ChargedLoop {
  const char* kind;
  std::string build;  // makes the operands
  std::string pass;   // one pass, leaving the stack as it found it
  int64_t steps;      // the least a pass is charged
};

// "1," doubled to 2^doublings pairs, as S.
std::string PairsOfOne(int doublings) {
  return "\"1,\" S = 0 K = { S S & S = K ++ } { K " + std::to_string(doublings) + " < } WHILE ";
}
// The letter x doubled to 2^doublings letters, as T.
std::string LettersX(int doublings) {
  return "\"x\" T = 0 K = { T T & T = K ++ } { K " + std::to_string(doublings) + " < } WHILE ";
}

// M: 4,096 "$1"; G: 4,096 letters x.
const std::string kMarkers = R"z("$1" M = { M M & M = } { M STRLEN 8192 < } WHILE "x" G = { G G & G = } { G STRLEN 4096 < } WHILE )z";
// M: 1 MiB of the two bytes given, and a remembered first group that is empty.
std::string EmptyGroupTemplate(const char* piece) {
  return std::string("\"") + piece + R"z(" M = { M M & M = } { M STRLEN 1048576 < } WHILE "x" "(y*)x" GREPSTR POP )z";
}
const std::string kEmptyGroupMarkers = EmptyGroupTemplate("$1");

}  // namespace

class KeywordCharges : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // The user's own avatar, for the face and colour changes.
    room->currentUserId = 5;
    auto me = std::make_shared<UserInfo>();
    me->userid = 5;
    me->x = me->y = 100;
    me->parentroom = room.get();
    room->user.push_back(me);
    room->currentUser = me;
  }
  // Runs `build`, then `pass` in a loop that never ends by itself, as the room's entry
  // script: the passes it made, and whether the step limit ended it.
  int64_t Passes(const std::string& build, const std::string& pass, bool& atStepLimit) {
    room->door.clear();
    addSpot(5, "ON ENTER { I GLOBAL 0 I = " + build + " { " + pass + " I ++ } { 1 } WHILE }");
    room->triggerEvents("ENTER");
    atStepLimit = kc().scriptManager->stepsOfLastRun > ZirnManager::kMaxSteps;
    const std::string said = runScript("I GLOBAL I ITOA SAY");
    return said.rfind("talk ", 0) == 0 ? std::stoll(said.substr(5)) : -1;
  }
  // Runs the entry script once: what it said, and the steps it took.
  std::string Once(const std::string& script, int64_t& steps) {
    room->door.clear();
    room->sent.clear();
    hooks->lines.clear();
    addSpot(5, "ON ENTER { " + script + " }");
    room->triggerEvents("ENTER");
    steps = kc().scriptManager->stepsOfLastRun;
    return Joined(room->sent);
  }
};

// Uncharged, each of these loops held the room for seconds before the step limit ended it
// (JSONTOHASH of 131,072 elements made some 1,870 passes in 7.9 s); charged by the elements
// made, written or walked, and by the occurrences and bytes, each ends after no more passes
// than a run's steps buy.
TEST_F(KeywordCharges, LoopsEndAtTheStepLimitAfterTheirWorksWorth) {
  const int64_t n = 131072;  // elements: 2^17 pairs
  const std::string json = PairsOfOne(17) + "\"{\\\"a\\\":[\" S & \"1]}\" & J = ";
  const ChargedLoop loops[] = {
      // The script of the report, as a server sent it.
      {"JSONTOHASH", "0K=\"1,\"A={A A&A=K++}{K 17<}WHILE\"{\\\"a\\\":[\"A&\"1]}\"&A=", "A JSONTOHASH POP",
       n * 8 * ZirnMemory::kElementReading / kChargeStep},
      {"HASHTOJSON", json + "J JSONTOHASH H = ", "H HASHTOJSON POP", n * 8 * ZirnMemory::kElementReading / kChargeStep},
      // 2^17 short keys ("k" and 17 binary digits), each stored new at every pass.
      {"JSONTOHASH of short keys",
       R"z("\"k#\":1," S = 0 K = { "0#" "#" S REPLACEALL "1#" "#" S REPLACEALL & S = K ++ } { K 17 < } WHILE )z"
       R"z("" "#" S REPLACEALL S = "{" S & "\"end\":1}" & S = )z",
       "S JSONTOHASH POP", n * (1 + int64_t(ZirnMemory::kKeyElements)) * 8 * ZirnMemory::kElementReading / kChargeStep},
      {"EXPLODE", PairsOfOne(17), "S \",\" EXPLODE POP", 2 * n * 8 * ZirnMemory::kElementReading / kChargeStep},
      {"IMPLODE", PairsOfOne(17) + "S \",\" EXPLODE A = ", "A \",\" IMPLODE POP", n * 8 * ZirnMemory::kElementReading / kChargeStep},
      {"ARRAYSEARCH", PairsOfOne(17) + "S \",\" EXPLODE A = ", "\"y\" A ARRAYSEARCH POP",
       n * 8 * ZirnMemory::kElementReading / kChargeStep},
      {"REPLACEALL", LettersX(20), "\"z\" \"x\" T REPLACEALL POP", (1 << 20) * ZirnMemory::kOccurrenceBytes / kChargeStep},
      // Every character an occurrence beyond ASCII: each mapped back from the folded text,
      // along two searches of 512 KiB.
      {"REPLACEALL beyond ASCII", "\"é\" T = 0 K = { T T & T = K ++ } { K 18 < } WHILE ", "\"z\" \"é\" T REPLACEALL POP",
       ((1 << 18) * ZirnMemory::kFoldedOccurrenceBytes + 2 * ((2 << 18) + 2) * ZirnMemory::kFoldedSearching) / kChargeStep},
      {"_TRACE", LettersX(20), "T _TRACE", (1 << 20) * ZirnMemory::kLoggedTextReading / kChargeStep},
      {"TRACESTACK", LettersX(20), "T TRACESTACK", (1 << 20) * ZirnMemory::kLoggedTextReading / kChargeStep},
      {"STRTOATOM", LettersX(20), "T STRTOATOM POP", (1 << 20) * ZirnMemory::kCharacterWalk / kChargeStep},
      // Texts walked a character at a time: decoded, filled in as a template, searched.
      {"DECODEURL", LettersX(20), "T DECODEURL POP", (1 << 20) * ZirnMemory::kCharacterWalk / kChargeStep},
      {"REGEXPREPLACE", LettersX(20) + R"z(T "(x)" GREPSTR POP )z", "T REGEXPREPLACE POP",
       (1 << 20) * ZirnMemory::kCharacterWalk / kChargeStep},
      {"GREPSTR", LettersX(20), R"z(T "y" GREPSTR POP)z", (1 << 20) * ZirnMemory::kCharacterWalk / kChargeStep},
      // 4,096 markers filled with a group of 4,096 letters: 16 MiB written, then made a token.
      {"GREPSUB of many markers", kMarkers + R"z(G "(x*)" GREPSTR POP )z", "M GREPSUB POP", 2 * (16 << 20) / kChargeStep},
      {"REGEXPREPLACE of many markers", kMarkers + R"z(G "(x*)" REGEXP POP )z", "M REGEXPREPLACE POP",
       2 * (16 << 20) / kChargeStep},
      // 1 MiB of "$1" for an empty group: nothing written, but every marker found and filled.
      {"GREPSUB of markers for an empty group", kEmptyGroupMarkers, "M GREPSUB POP",
       2 * (1 << 19) * ZirnMemory::kOccurrenceBytes / kChargeStep},
      // Every other byte a "$" that starts no marker: each looked at.
      {"GREPSUB of dollars", EmptyGroupTemplate("$x"), "M GREPSUB POP", (1 << 19) * ZirnMemory::kOccurrenceBytes / kChargeStep},
      {"ADDPIC", LettersX(20), "T 5 ADDPIC", (1 << 20) * ZirnMemory::kHostTextReading / kChargeStep},
      {"SETCOLOR", "", "I 2 % 3 + SETCOLOR", ZirnMemory::kAvatarRedrawBytes / kChargeStep},
      {"SETFACE", "", "I 2 % 3 + SETFACE", ZirnMemory::kAvatarRedrawBytes / kChargeStep},
  };
  for (const ChargedLoop& loop : loops) {
    bool atStepLimit = false;
    const int64_t passes = Passes(loop.build, loop.pass, atStepLimit);
    EXPECT_EQ(errorText(), "") << loop.kind;
    EXPECT_TRUE(atStepLimit) << loop.kind;
    EXPECT_GE(passes, 1) << loop.kind;
    EXPECT_LE(passes, ZirnManager::kMaxSteps / loop.steps + 1) << loop.kind;
  }
}

// The rates leave room for one call on the largest operand a run builds: JSONTOHASH of four
// arrays of a million elements each (8 MiB of text), HASHTOJSON of a million, EXPLODE into a
// million pieces (the array limit), REPLACEALL of every letter of a 16 MiB text (the text
// limit), each charged its work and completing within the run with its whole result.
TEST_F(KeywordCharges, OneCallOnTheLargestOperandCompletesWithinOneRun) {
  // "1,1,...,1" of exactly a million elements as S, and "[1,1,...,1]" as R.
  const std::string million = PairsOfOne(20) + "S 0 1999999 SUBSTRING S = \"[\" S & \"]\" & R = ";
  struct Case {
    const char* kind;
    std::string script;
    const char* said;
    int64_t charged;  // the least the call is charged
  };
  const int64_t element = 8 * ZirnMemory::kElementReading;
  const Case cases[] = {
      {"JSONTOHASH",
       million + R"z("{\"a\":" R & ",\"b\":" & R & ",\"c\":" & R & ",\"d\":" & R & "}" & JSONTOHASH H = )z"
                 "H \"d\" GET LENGTH ITOA SAY",
       "talk 1000000", 4000000 * element / kChargeStep},
      // Each number comes back as a text: {"a":["1","1",...]}.
      {"HASHTOJSON", million + R"z("{\"a\":" R & "}" & JSONTOHASH HASHTOJSON STRLEN ITOA SAY)z", "talk 4000007",
       2000000 * element / kChargeStep},
      {"EXPLODE", million + "S \",\" EXPLODE LENGTH ITOA SAY", "talk 1000000", 2000000 * element / kChargeStep},
      {"REPLACEALL", LettersX(24) + "\"z\" \"x\" T REPLACEALL U = U STRLEN ITOA SAY U 16777215 1 SUBSTRING SAY",
       "talk 16777216|talk z", (int64_t(1) << 24) * ZirnMemory::kOccurrenceBytes / kChargeStep},
  };
  for (const Case& c : cases) {
    int64_t steps = 0;
    EXPECT_EQ(Once(c.script, steps), c.said) << c.kind;
    EXPECT_EQ(errorText(), "") << c.kind;
    EXPECT_GE(steps, c.charged) << c.kind;
    EXPECT_LE(steps, ZirnManager::kMaxSteps) << c.kind;
  }
}

// A spot's name set by a script is laid out at once and shown: a megabyte is cut to what a
// shown text may be, and charged as one.
TEST_F(KeywordCharges, ASpotNameIsNoLongerThanAShownText) {
  int64_t steps = 0;
  Once(LettersX(20) + "T 5 SETSPOTNAMELOCAL", steps);
  EXPECT_EQ(errorText(), "");
  ASSERT_NE(room->RETURNdoorINDEX(5), nullptr);
  const std::string& name = room->RETURNdoorINDEX(5)->name;
  EXPECT_EQ(name.size(), size_t(16 << 10));
  EXPECT_EQ(name.find_first_not_of('x'), std::string::npos);
}

namespace {
// 524,289 empty texts as B, and A holding B sixteen times.
const std::string kNestedEmpties =
    R"z(","S={S S&S=}{S STRLEN 500000<}WHILE S","EXPLODE B=[B B B B B B B B B B B B B B B B]A=)z";
const char* const kOutOfMemory = "Out of script memory (the scripts of a room may hold 64 MiB).";
// STRTOATOM in a loop of T: `piece` (a script's text literal) doubled to `bytes`, between
// quotes when `quoted`, in the middle of `depth` blocks.
std::string NestedStrToAtom(const char* piece, int64_t bytes, bool quoted, int depth) {
  return std::string("\"") + piece + "\"X={X X&X=}{X STRLEN " + std::to_string(bytes) + "<}WHILE" +
         kc_test::XInBlocks(quoted, depth) + "T={T STRTOATOM POP}{1}WHILE";
}
// Processor time of this thread: what the run itself took, whatever else the machine does.
double ThreadSeconds() { return fw::ThreadCpuMicroseconds() / 1e6; }
// The allocator as the engine finds it outside the program (a fuzzing harness, a tool), where
// no picture has kept large freed blocks for reuse: each block of 128 KiB or more is mapped
// anew and its pages faulted in at every use. Left as the program's pictures set it.
struct AllocatorOutsideTheProgram {
  AllocatorOutsideTheProgram() { mallopt(M_MMAP_THRESHOLD, 128 << 10); }
  ~AllocatorOutsideTheProgram() { mallopt(M_MMAP_THRESHOLD, 32 << 20); }
};
}  // namespace

// Operands whose shape, not their size, makes the work: arrays of arrays of empty texts
// written as text, and searches with long near-matches, also beyond ASCII. Each loop meets
// the step limit after no more passes than the work each pass is charged allows.
TEST_F(KeywordCharges, ShapedOperandsAreChargedTheirWorstWork) {
  const int64_t walked = int64_t(16) * 524289 * 8 * ZirnMemory::kElementReading / kChargeStep;
  const ChargedLoop loops[] = {
      {"==", kNestedEmpties, R"z(A "x" == POP)z", walked},
      {"ARRAYSEARCH", kNestedEmpties + "[A]C=", R"z("x" C ARRAYSEARCH POP)z", walked},
      {"IMPLODE", kNestedEmpties + "[A]C=", R"z(C "," IMPLODE POP)z", walked},
      {"TRACESTACK", kNestedEmpties, "A TRACESTACK", walked},
  };
  for (const ChargedLoop& loop : loops) {
    bool atStepLimit = false;
    const int64_t passes = Passes(loop.build, loop.pass, atStepLimit);
    EXPECT_EQ(errorText(), "") << loop.kind;
    EXPECT_TRUE(atStepLimit) << loop.kind;
    EXPECT_LE(passes, ZirnManager::kMaxSteps / loop.steps + 1) << loop.kind;
  }
}

// The scripts made by hand beside the fuzzing each end within half a second of processor
// time, also outside the program: the loop at the step limit, each search in one command of
// linear work, charged at least its worst rate.
TEST_F(KeywordCharges, HandMadeScriptsEndWithinHalfASecond) {
  const AllocatorOutsideTheProgram fresh;
  const struct {
    const char* kind;
    std::string script;
    bool atStepLimit;
    int64_t charged;  // the least the run is charged
    const char* error = "";
  } cases[] = {
      {"equality of nested empties", kNestedEmpties + R"z({A"x"==POP}{1}WHILE)z", true, ZirnManager::kMaxSteps},
      {"near-match", R"z("a"S={S S&S=}{S STRLEN 1048576<}WHILE"a"P={P P&P=}{P STRLEN 1024<}WHILE P"b"&P= S P SUBSTR)z",
       false, (1048576 + 1025) * ZirnMemory::kSearching / kChargeStep},
      {"beyond ASCII",
       R"z("é"E={E E&E=}{E STRLEN 262144<}WHILE"é"P={P P&P=}{P STRLEN 256<}WHILE P"X"&P= E P SUBSTR)z", false,
       (524288 + 257) * ZirnMemory::kFoldedSearching / kChargeStep},
      // Each of the sixteen arrays is sixteen times the first: written one after another
      // within one command, they would pass what a run can pay, and are refused on the way.
      {"a search through arrays of nested empties", kNestedEmpties + R"z([A A A A A A A A A A A A A A A A]C= "x" C ARRAYSEARCH)z",
       true, ZirnManager::kMaxSteps, "Text too long"},
      // Values that each make a token or a container: read once, past the scripts' memory,
      // and in loops till the step limit.
      {"JSON of 2,097,152 empty objects",
       R"z("{},"S={S S&S=}{S STRLEN 6291456<}WHILE"{\"a\":["S&"1]}"&JSONTOHASH)z", false, 0, kOutOfMemory},
      {"JSON of 2,097,152 empty arrays in a loop",
       R"z("[],"S={S S&S=}{S STRLEN 6291456<}WHILE"{\"a\":["S&"1]}"&S={S JSONTOHASH POP}{1}WHILE)z", false, 0,
       kOutOfMemory},
      {"JSON of empty arrays that fit, in a loop",
       R"z("[],"S={S S&S=}{S STRLEN 393216<}WHILE"{\"a\":["S&"1]}"&S={S JSONTOHASH POP}{1}WHILE)z", true,
       ZirnManager::kMaxSteps},
      {"JSON of 4 MB of numbers in a loop",
       R"z("1,"S={S S&S=}{S STRLEN 4194304<}WHILE"{\"a\":["S&"1]}"&S={S JSONTOHASH POP}{1}WHILE)z", true,
       ZirnManager::kMaxSteps},
      {"STRTOATOM of 1 MiB of words in a loop", R"z("x "S={S S&S=}{S STRLEN 1048576<}WHILE{S STRTOATOM POP}{1}WHILE)z", true,
       ZirnManager::kMaxSteps},
      {"STRTOATOM of 1 MiB of texts in a loop",
       R"z("\"\" "S={S S&S=}{S STRLEN 1048576<}WHILE{S STRTOATOM POP}{1}WHILE)z", true, ZirnManager::kMaxSteps},
      {"STRTOATOM of 1 MiB of blocks", R"z("{} "S={S S&S=}{S STRLEN 1048576<}WHILE{S STRTOATOM POP}{1}WHILE)z", false, 0,
       kOutOfMemory},
      // A template of 4,096 "$1" filled with a remembered group of 4,096 characters: each
      // fill makes 16 MiB.
      {"GREPSUB of 4,096 markers in a loop",
       kMarkers + R"z(G "(x*)" GREPSTR POP { M GREPSUB POP } { 1 } WHILE)z", true, ZirnManager::kMaxSteps},
      {"REGEXPREPLACE of 4,096 markers in a loop",
       kMarkers + R"z(G "(x*)" REGEXP POP { M REGEXPREPLACE POP } { 1 } WHILE)z", true, ZirnManager::kMaxSteps},
      {"GREPSUB of 1 MiB of markers for an empty group in a loop",
       kEmptyGroupMarkers + "{ M GREPSUB POP } { 1 } WHILE", true, ZirnManager::kMaxSteps},
      {"STRTOATOM of 256 KiB of blocks in a loop",
       R"z("{} "S={S S&S=}{S STRLEN 262144<}WHILE{S STRTOATOM POP}{1}WHILE)z", true, ZirnManager::kMaxSteps},
      // Each block's text is copied before it is read, so a text deep in blocks is copied
      // once a level, quoted or not. The quoted rows at 60 levels hold 512 KiB, as 60 copies
      // of 1 MiB and the text itself stand at the scripts' 64 MiB and end there instead.
      {"STRTOATOM of 512 KiB of backslashes quoted in 60 blocks", NestedStrToAtom(R"z(\\\\)z", 524288, true, 60),
       true, ZirnManager::kMaxSteps},
      {"STRTOATOM of 512 KiB of escaped quotes quoted in 60 blocks", NestedStrToAtom(R"z(\\\")z", 524288, true, 60),
       true, ZirnManager::kMaxSteps},
      {"STRTOATOM of 1 MiB of letters quoted in 32 blocks", NestedStrToAtom("x", 1048576, true, 32), true,
       ZirnManager::kMaxSteps},
      {"STRTOATOM of 1 MiB of spaces in 60 blocks", NestedStrToAtom(" ", 1048576, false, 60), true,
       ZirnManager::kMaxSteps},
      {"STRTOATOM of 256 KiB of empty texts in 60 blocks", NestedStrToAtom(R"z(\"\")z", 262144, false, 60), true,
       ZirnManager::kMaxSteps},
      {"STRTOATOM of 256 KiB of empty blocks in 60 blocks", NestedStrToAtom("{}", 262144, false, 60), true,
       ZirnManager::kMaxSteps},
      {"STRTOATOM of 256 KiB of mixed blocks and texts in 60 blocks",
       NestedStrToAtom(kc_test::MixedBlocksAndTexts().c_str(), 262144, false, 60), true, ZirnManager::kMaxSteps},
      // A comment is left out of its block's copy: one block of 1 MiB of comments two bytes
      // long, each ended by a line end of either kind.
      {"STRTOATOM of 1 MiB of # comments in a block", NestedStrToAtom(R"z(#\x0a)z", 1048576, false, 1), true,
       ZirnManager::kMaxSteps},
      {"STRTOATOM of 1 MiB of ; comments in a block", NestedStrToAtom(R"z(;\x0d)z", 1048576, false, 1), true,
       ZirnManager::kMaxSteps},
  };
  for (const auto& c : cases) {
    int64_t steps = 0;
    const double start = ThreadSeconds();
    Once(c.script, steps);
    const double took = ThreadSeconds() - start;
    if (*c.error) EXPECT_NE(errorText().find(std::string("\n") + c.error + "\n"), std::string::npos) << errorText();
    else EXPECT_EQ(errorText(), "") << c.kind;
    EXPECT_LT(took, kc_test::ProcessorSecondsBound(0.5)) << c.kind;
    EXPECT_EQ(steps > ZirnManager::kMaxSteps, c.atStepLimit) << c.kind << ": " << steps;
    EXPECT_GE(steps, c.charged) << c.kind;
  }
}
