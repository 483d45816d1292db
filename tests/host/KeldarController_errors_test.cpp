// The script error report as the error window receives it: scope, colours, and the fold
// of repeats.
#include <algorithm>

#include "tests/host/HostTestSupport.h"
#include "tests/support/CrashRing.h"

using namespace kc_test;

TEST_F(HostTest, AReportIsFramedAndColouredLineByLine) {
  kc().lastParsedSpotid = 12;
  kc().setIsRoomScript(true);
  kc().logError("  Stack trouble:\r\n  1 2 POP\r  ^\n  hint: pop less");
  EXPECT_EQ(hooks->lines, (std::vector<std::string>{
                              "808080|----------------------------------------",
                              "FF0000|Zirnscript error in Room Script (spot ID: 12).",
                              "AA00FF|  Stack trouble:", "AA00FF|  1 2 POP", "CC9900|  ^", "FF8000|  hint: pop less"}));
  hooks->lines.clear();
  kc().logError("");
  EXPECT_EQ(hooks->lines.back(), "AA00FF|(no error message provided by Zirnscript engine)");
}

TEST_F(HostTest, RepeatsFoldWithNoticesAtTheFiftiethAndEveryFiveHundredth) {
  kc().lastParsedSpotid = -999999999;
  kc().setIsRoomScript(false);  // the cached scope whatever the kind says
  for (int i = 0; i < 1001; ++i) kc().logError(i % 2 ? "Boom" : "boom");  // letter case does not matter
  std::vector<std::string> expected = {"808080|----------------------------------------",
                                       "FF0000|Zirnscript error in Cached Script (server).", "AA00FF|boom",
                                       "808080|  (same error still repeating, x50)",
                                       "808080|  (same error still repeating, x500)",
                                       "808080|  (same error still repeating, x1000)"};
  EXPECT_EQ(hooks->lines, expected);
  kc().logError("other");
  EXPECT_EQ(hooks->lines[6], "808080|  (previous error repeated 1000 more time(s))");
  EXPECT_EQ(hooks->lines.size(), 10u);
}

TEST_F(HostTest, AccentedLettersInOtherCaseFoldAsTheSameReport) {
  kc().lastParsedSpotid = 3;
  kc().setIsRoomScript(true);
  kc().logError("Variable \xC3\x89T\xC3\x89 inconnue");  // ÉTÉ
  kc().logError("variable \xC3\xA9t\xC3\xA9 inconnue");  // été
  kc().logError("other");
  EXPECT_EQ(hooks->lines[3], "808080|  (previous error repeated 1 more time(s))");
}

TEST_F(HostTest, HiddenErrorsTouchNeitherTheWindowNorTheFold) {
  hooks->show = false;
  kc().logError("boom");
  Pref::scriptErrorsHidden = true;
  hooks->show = true;
  kc().logError("boom");
  EXPECT_TRUE(hooks->lines.empty());
  Pref::scriptErrorsHidden = false;
  kc().logError("boom");
  EXPECT_EQ(hooks->lines.size(), 3u) << "a first report, not a repeat";
}

TEST_F(HostTest, AScriptFaultReachesTheWindowWithItsScope) {
  kc().executeScript("1 2 3 POP POP POP POP", false);
  ASSERT_GE(hooks->lines.size(), 3u);
  EXPECT_EQ(hooks->lines[1], "FF0000|Zirnscript error in User-provided Script (cyborg/macro, spot ID: 0).");
  bool named = false;
  for (const auto& l : hooks->lines) named = named || l.find("Cannot pop from an empty stack.") != std::string::npos;
  EXPECT_TRUE(named);
}

namespace {
struct MessageRecorder : ChatHooks {
  std::vector<std::string> lines;
  void AppendRealMessage(TheRoom&, const std::string& t, fw::Color c) override { lines.push_back(Hex6(c) + "|" + t); }
};
}  // namespace

TEST_F(HostTest, TheManagerTellsTheRoomOfAnAbortAndATornDownTabLogsOnly) {
  auto chat = std::make_shared<MessageRecorder>();
  ChatHooks::Install(chat);
  kc().scriptManager->Event_Abort();
  EXPECT_EQ(chat->lines, std::vector<std::string>{"FF0000|Script Halted by User"});
  KeldarZirnManager* m = kc().scriptManager.get();
  m->kc = nullptr;
  m->Event_Trace("late");
  EXPECT_TRUE(hooks->lines.empty());
  m->kc = &kc();
  ChatHooks::Install(nullptr);
}

// A script error's line in the debug log is green, RGB (0, 255, 0), from a tab and from a
// torn-down one alike.
TEST_F(HostTest, TheDebugLogsScriptErrorLineIsGreen) {
  std::vector<std::string> debug;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLogCat = [&](int64_t category, const std::string& text, fw::Color c) {
    if (category == Globals::ZIRN) debug.push_back(Hex6(c) + "|" + text);
  };
  kc().logError("boom");
  KeldarZirnManager* m = kc().scriptManager.get();
  m->kc = nullptr;
  m->Event_Trace("late");
  m->kc = &kc();
  Globals::DebugConsoleLogCat = nullptr;
  Globals::MainDebugEnabled = nullptr;
  EXPECT_EQ(debug, (std::vector<std::string>{"00FF00|Zirnscript error: boom", "00FF00|Zirnscript error: late"}));
}

// A hash walk takes its keys from copies made at its start but its count from the hash:
// one that gains keys during the walk runs past the copies, a run-time fault that ends the
// run, and nothing after the loop is said. One that loses keys ends the walk early.
TEST_F(HostTest, AHashThatGainsKeysDuringItsWalkEndsTheRunWithARuntimeFault) {
  const std::string fill = "NEWHASH H = 1 H \"a\" PUT 2 H \"b\" PUT ";
  EXPECT_EQ(runScript(fill + "{ SAY SAY 3 H \"c\" PUT 4 H \"d\" PUT } H FOREACH \"after\" SAY"), "talk 1|talk a|talk 2|talk b");
  EXPECT_NE(errorText().find("--- ZIRN RUNTIME EXCEPTION ---"), std::string::npos) << errorText();
  EXPECT_NE(errorText().find("OutOfBoundsException"), std::string::npos) << errorText();

  EXPECT_EQ(runScript(fill + "{ SAY SAY 0 H \"b\" PUT } H FOREACH \"after\" SAY"), "talk 1|talk a|talk after");
  EXPECT_EQ(errorText(), "");
}

// The excerpt of a fault inside a block of a spot's handler puts the caret under the command
// that failed, however deep the block and whatever command runs it.
TEST_F(HostTest, TheCaretOfAFaultInAHandlersBlockStandsUnderTheFailingCommand) {
  struct Case {
    const char* body;
    const char* excerpt;  // the excerpt's line and its caret line
  } cases[] = {
      {"\n  POP\n", "  POP\n  ^\n"},
      {"\n  { POP } 1 IF\n", " POP \n ^\n"},
      {"\n  { 1 2 + POP POP } 1 IF\n", " 1 2 + POP POP \n           ^\n"},
      {" { { POP } EXEC } EXEC ", " POP \n ^\n"},
      {" { POP } { 1 } WHILE ", " POP \n ^\n"},
  };
  for (const auto& c : cases) {
    room->door.clear();
    addSpot(5, std::string("ON BAD {") + c.body + "}");
    hooks->lines.clear();
    KeldarController::ResetErrorFold();  // the same report twice would fold
    room->triggerEvents("BAD");
    EXPECT_NE(errorText().find("Cannot pop from an empty stack.\n" + std::string(c.excerpt)), std::string::npos)
        << c.body << "\n" << errorText();
  }
}

// Long reports fold and split as short ones do: two reports fold exactly when their scope and
// their text, letter case aside, are the same, however long the text and wherever the two
// differ, and each line reaches the window whole.
TEST_F(HostTest, LongReportsFoldByTheirWholeTextAndSplitIntoTheirLines) {
  const std::string mib(size_t(1) << 20, 'r');
  std::string accented;  // 600 "é" and then 600 "É": runs beyond ASCII longer than any piece
  for (int i = 0; i < 600; ++i) accented += "\xC3\xA9";
  for (int i = 0; i < 600; ++i) accented += "\xC3\x89";
  std::string upperAccented;
  for (int i = 0; i < 1200; ++i) upperAccented += "\xC3\x89";
  struct Case {
    const char* what;
    std::string first, second;
    bool folds;
  } cases[] = {
      {"the same megabyte", mib, mib, true},
      {"the megabyte in capitals", mib, std::string(mib.size(), 'R'), true},
      {"the last letter differs", mib, mib.substr(1) + "s", false},
      {"one letter longer", mib, mib + "r", false},
      {"the first of nine letters differs", "abcdefghi", "xbcdefghi", false},
      {"a line end differs", mib + "\nx", mib + "\rx", false},
      {"accented letters in another case", accented + mib, upperAccented + std::string(mib.size(), 'R'), true},
      {"accented letters differing at the end", accented + "\xC3\xA9", accented + "\xC3\xA8", false},
      {"a broken character", mib + "\xC3", mib + "\xC3", true},
  };
  for (const auto& c : cases) {
    KeldarController::ResetErrorFold();
    hooks->lines.clear();
    kc().lastParsedSpotid = 4;
    kc().setIsRoomScript(true);
    kc().logError(c.first);
    kc().logError(c.second);
    kc().logError("other");
    const std::string repeated = "808080|  (previous error repeated 1 more time(s))";
    EXPECT_EQ(std::count(hooks->lines.begin(), hooks->lines.end(), repeated), c.folds ? 1 : 0) << c.what;
  }
  // The same scope with another spot is another report.
  KeldarController::ResetErrorFold();
  hooks->lines.clear();
  kc().logError(mib);
  kc().lastParsedSpotid = 5;
  kc().logError(mib);
  EXPECT_EQ(hooks->lines.size(), 6u) << "two reports, each framed";

  // Lines of a megabyte, ended by CR, LF and CR LF, each whole and coloured by its text.
  KeldarController::ResetErrorFold();
  hooks->lines.clear();
  kc().logError(mib + "\r\n" + mib + "\r  ^ \n\n HINT: " + mib + "\n");
  EXPECT_EQ(hooks->lines, (std::vector<std::string>{"808080|" + std::string(40, '-'),
                                                    "FF0000|Zirnscript error in Room Script (spot ID: 5).",
                                                    "AA00FF|" + mib, "AA00FF|" + mib, "CC9900|  ^ ", "AA00FF|",
                                                    "FF8000| HINT: " + mib, "AA00FF|"}));
  // The debug log's lines of these reports would read as other tests' texts.
  ClearCrashRing();
}
