/*
 * Checks the keyword table that turns a word into a new command token. DefaultCommands answers an
 * object or null, and RegisterKeyword swaps the factory behind a keyword. The table is compared
 * with hand-written rows and with its own row list, ZirnKeywords.def, and is then used from
 * scripts, where a keyword with no working command must raise an error instead of turning into a
 * variable.
 */
#include "script/commands/ZirnCommands.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

// A word has to match whole and in upper case: say, SAY1 and ANDY make nothing, although SAY and
// AND are keywords.
TEST(ZirnKeywordTable, EveryKeywordAndAliasMakesItsClass) {
  struct Case {
    const char* word;
    const char* className;  // "" for no keyword
  } cases[] = {
      {"SAY", "SAYCommand"},           {"CHAT", "SAYCommand"},
      {"ME", "MECommand"},             {"ID", "MECommand"},
      {"LOADSCRIPT", "HTTPGETCommand"}, {"HTTPGET", "HTTPGETCommand"},
      {"CLEARHELPTAG", "CLEARTOOLTIPCommand"}, {"SETHELPTAG", "SETTOOLTIPCommand"},
      {"IMAGESAVEAS", "IMAGETOMEDIACommand"},  {"STATUSMSGEX", "STATUSMSGCommand"},
      {"AND", "LogicalAndOperator"},   {"OR", "LogicalOrOperator"},
      {"NOT", "LogicalNotOperator"},   {"DEF", "AssignOperator"},
      {"LAUNCHAPP", "UnsupportedCommand"}, {"LAUNCHEVENT", "UnsupportedCommand"},
      {"LAUNCHKVB", "UnsupportedCommand"}, {"LAUNCHPPA", "UnsupportedCommand"},
      {"LOADJAVA", "UnsupportedCommand"},  {"SHELLCMD", "UnsupportedCommand"},
      {"GETPICCONTRAST", "GETPICCONSTRASTCommand"}, {"SETPICCONTRAST", "SETPICCONSTRASTCommand"},
      {"_BREAKPOINT", "BREAKPOINTCommand"}, {"_TRACE", "TRACECommand"},
      {"GOTOROOM", "GOTOROOMCommand"}, {"ZIRNVERSION", "ZIRNVERSIONCommand"},
      {"LINE", "LINECommand"},         {"LINETO", "LINETOCommand"},
      {"STOPALARM", "STOPALARMCommand"}, {"STOPALARMS", "STOPALARMSCommand"},
      {"say", ""},  {"SAY1", ""}, {"SAY.", ""}, {"_X", ""}, {"QUIT", ""}, {"X", ""},
      {"Y", ""},    {"9", ""},    {"", ""},     {"CHATSTR", ""}, {"ANDY", ""},
  };
  for (const auto& c : cases) {
    ZirnRef<ZirnToken> t = ZirnCommands::DefaultCommands(c.word);
    EXPECT_EQ(t ? std::string(t->className()) : "", c.className) << c.word;
    EXPECT_EQ(ZirnCommands::IsKeyword(c.word), *c.className != 0) << c.word;
    if (t) {
      EXPECT_EQ(t->scriptCharacterOffset, -1);
      EXPECT_TRUE(t->isCommand());
      EXPECT_NE(ZirnCommands::DefaultCommands(c.word).get(), t.get());  // new on every call
    }
  }
}

TEST(ZirnKeywordTable, EveryRowMakesAnObjectNamedAsItsRow) {
  // Built families register their own classes; a factory that made another class than its
  // row names would show a wrong name in every error of that keyword.
  struct Row {
    const char* keyword;
    const char* className;
  } rows[] = {
#define ZIRN_KEYWORD(word, cls, family) {word, #cls},
#include "script/commands/ZirnKeywords.def"
#undef ZIRN_KEYWORD
  };
  // The rows come from the table's own list, with each class name turned into text, so a keyword
  // added there is tested without a change here.
  for (const auto& r : rows) {
    ZirnRef<ZirnToken> t = ZirnCommands::DefaultCommands(r.keyword);
    // Ends the test on a null, which the next check would dereference.
    ASSERT_TRUE(t) << r.keyword;
    EXPECT_STREQ(t->className(), r.className) << r.keyword;
  }
}

TEST(ZirnKeywordTable, HoldsEveryRow) {
  // 351 keywords of 340 classes, and the one extra unsupported word.
  EXPECT_EQ(ZirnCommands::RowCount(), 352);
  std::set<std::string> classes;
  // AND has a class of its own, while CHAT is an alias that shares SAY's, so three words give two
  // names.
  for (const char* w : {"AND", "SAY", "CHAT"}) classes.insert(ZirnCommands::ClassNameOf(w));
  EXPECT_EQ(classes.size(), 2u);
}

TEST(ZirnKeywordTable, StandInsFailVisiblyInsteadOfBecomingVariables) {
  // DefaultCommands makes nothing for lower-case "say", so the script's word has to be put in
  // upper case before the lookup to reach this error.
  EXPECT_EQ(outcome("\"hi\" say"), "error:   SAYCommand:\nSAY is not available in this build");
  EXPECT_EQ(outcome("5 gotoroom"), "error:   GOTOROOMCommand:\nGOTOROOM is not available in this build");
  // A later layer puts its class in place of the stand-in.
  ZirnCommands::RegisterKeyword("WHOME", [] {
    // The factory stays registered after this statement, so it captures nothing that could go out
    // of scope.
    return ZirnRef<ZirnToken>(new TestCommand("WHOMECommand", [](ZirnExecutionContext& c) {
      c.stack->Push(zirnMake<IntegerToken>(int64_t(5), int64_t(-1)));
    }));
  });
  EXPECT_EQ(outcome("WHOME"), "5");
  ZirnCommands::RegisterKeyword("WHOME", nullptr);  // back to the stand-in for other tests
  EXPECT_EQ(outcome("WHOME"), "error:   WHOMECommand:\nWHOME is not available in this build");
}

}  // namespace
