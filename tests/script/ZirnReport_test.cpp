/*
 * Checks the text produced when a script fails, from its parts to the finished reports.
 * highlightSource() and friendlyHint() are tried alone first; later tests make a script fail or
 * call the output methods directly. A report can go to two places, the manager's recorded traces
 * and the captured log, with different text for an ordinary error. Log capture has to start before
 * the failure, so it is set up first.
 */
#include <gtest/gtest.h>

#include "script/engine/ZirnManager.h"
#include "tests/script/ZirnLogCapture.h"
#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

// Running digits make a wrong cut visible, since a window shifted by one starts with another
// digit.
std::string digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char('0' + i % 10);
  return s;
}

// The window is 80 characters each way. Position 200 of 300 starts it at 120, and the caret goes
// to 80 plus 3 for the leading dots. At 290 it slides back to 140 to stay full, giving 150 + 3. A
// position past the end is clamped, and \r\n counts as one character, so position 4 is the d.
TEST(ZirnReports, HighlightSource) {
  const std::string line = digits(300);
  struct Case {
    std::string text;
    int64_t position;
    std::string excerpt;
  } cases[] = {
      {"abc", -1, ""},
      {"", 0, ""},
      {"abc", 3, "abc\n   ^"},
      {"abc", 99, "abc\n   ^"},
      {"ab\r\ncd\ref", 4, "cd\n ^"},
      {"ab\ncd", 2, "ab\n  ^"},
      {"abc\n", 4, "\n^"},
      {line, 10, line.substr(0, 160) + "...\n" + std::string(10, ' ') + "^"},
      {line, 200, "..." + line.substr(120, 160) + "...\n" + std::string(83, ' ') + "^"},
      {line, 290, "..." + line.substr(140) + "\n" + std::string(153, ' ') + "^"},
      // Characters, not bytes: the caret stands under the fault and no cut splits a letter.
      {"\xc3\xa9\xc3\xa9x", 2, "\xc3\xa9\xc3\xa9x\n  ^"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZirnManager::highlightSource(c.text, c.position, 80), c.excerpt) << c.position;
}

TEST(ZirnReports, FriendlyHints) {
  struct Case {
    const char* message;
    const char* hintStart;  // "" for none
  } cases[] = {
      {"", ""},
      {"Parse Error: End of string not found.", "An opening quote was never closed."},
      {"Could not parse content as json. Unexpected character: x", "An unexpected character appeared"},
      {"Could not parse content as json. Expected , or ] but got x instead.", "A command expected one type"},
      {"  SAYCommand:\nCannot pop from an empty stack.", "A command tried to read a value"},
      {"You requested element #3 from the top", "An array index reached past the end."},
      {"bad GREPSTR search pattern: (", "The regex pattern has a syntax error."},
      {"Expected nothing", ""},
      {"boom", ""},
  };
  // An empty hintStart matches any text at position 0, so the next line checks for boom that the
  // hint really is empty.
  for (const auto& c : cases) EXPECT_EQ(ZirnManager::friendlyHint(c.message).rfind(c.hintStart, 0), 0u) << c.message;
  EXPECT_EQ(ZirnManager::friendlyHint("boom"), "");
  EXPECT_EQ(ZirnManager::lastIndexOfStr("a\"b\"c", "\""), 3);
  EXPECT_EQ(ZirnManager::lastIndexOfStr("\xc3\xa9\"", "\""), 1);
  EXPECT_EQ(ZirnManager::lastIndexOfStr("abc", ""), -1);
  EXPECT_EQ(ZirnManager::lastIndexOfStr("abc", "\""), -1);
}

TEST(ZirnReports, ErrorBlockByteForByte) {
  RecordingManager m;
  LogCapture log;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  auto list = parse(m, "1 2\n  FAIL 3");
  m.executeTokenListWithContext(*list, *ctx);
  ASSERT_EQ(m.traces.size(), 1u);
  // The F is at index 6 of the script and index 2 of its line, hence two spaces before the caret.
  // The message matches no hint, so none follows.
  EXPECT_EQ(m.traces[0], "At character 6: \n  FAILCommand:\nboom\n  FAIL 3\n  ^");
  auto blocks = log.starting("--- ZIRN ERROR ---");
  ASSERT_EQ(blocks.size(), 1u);
  // The caret moves seven further columns, the width of the ctx label, to stay under the F.
  EXPECT_EQ(blocks[0],
            "--- ZIRN ERROR ---\n"
            "scope: user script\n"
            "class: ZirnError\n"
            "msg:     FAILCommand:\nboom\n"
            "char:  6 (compensation=0)\n"
            "item:  ZirnTokenList\n"
            "ctx:     FAIL 3\n"
            "         ^\n"
            "src:   1 2\n  FAIL 3\n"
            "------------------");
  ctx->Destructor();
}

TEST(ZirnReports, UnclosedQuoteAndCutScript) {
  RecordingManager m;
  LogCapture log;
  // Ten characters and 250 spaces: the parser stops at 260, beyond the 200 characters that the log
  // quotes.
  std::string script = "SAY \"hello" + std::string(250, ' ');
  m.execute(script, false, 0);
  ASSERT_EQ(m.traces.size(), 1u);
  // The trace points at the last quote, at 4, since the end of the text would not show where the
  // string began; the log keeps 260.
  EXPECT_EQ(m.traces[0].rfind("Unclosed quote opened at character 4 (parser ran out of script at 260): \n"
                              "Parse Error: End of string not found.\n",
                              0),
            0u);
  EXPECT_NE(m.traces[0].find("\n    ^\nHint: An opening quote"), std::string::npos);
  auto blocks = log.starting("--- ZIRN ERROR ---");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_NE(blocks[0].find("\nsrc:   " + script.substr(0, 200) + "...\n"), std::string::npos);
  EXPECT_NE(blocks[0].find("\nchar:  260 (compensation=0)\n"), std::string::npos);
  // The fault came before any list could run, so there is no item to name.
  EXPECT_EQ(blocks[0].find("\nitem:"), std::string::npos);

  // A script without any quote keeps the plain prefix.
  EXPECT_EQ(ZirnManager::lastIndexOfStr("no quotes", "\""), -1);
}

TEST(ZirnReports, OffsetMinusOneGivesTheMessageAlone) {
  RecordingManager m;
  LogCapture log;
  // With offset -1 the position prefix and the excerpt are dropped from both texts, though the log
  // still prints the number.
  m.outputError("1 2", ZirnError("Cannot pop from an empty stack.", -1), 0);
  EXPECT_EQ(m.traces[0],
            "Cannot pop from an empty stack.\nHint: A command tried to read a value but the stack was empty. The command "
            "before this consumed more values than were pushed.");
  auto blocks = log.starting("--- ZIRN ERROR ---");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_NE(blocks[0].find("\nchar:  -1 (compensation=0)\n"), std::string::npos);
  EXPECT_EQ(blocks[0].find("ctx:"), std::string::npos);
}

TEST(ZirnReports, ScopesAndStaleRuns) {
  // Lets a row choose the scope; s has to be set before the first report.
  struct Host : RecordingManager {
    ZirnReportScope s;
    ZirnReportScope reportScope() const override { return s; }
  };
  struct Case {
    ZirnReportScope scope;
    const char* line;
    // Applies to ordinary errors only: those of a stale run stay in the log, marked by a line in
    // front.
    bool traced;
  } cases[] = {
      {{"room script", " (spot id=12)", false}, "scope: room script (spot id=12)\n", true},
      {{"cached script", "", false}, "scope: cached script\n", true},
      {{"room script", " (spot id=3)", true}, "scope: room script (spot id=3)\n", false},
  };
  for (const auto& c : cases) {
    Host m;
    m.s = c.scope;
    LogCapture log;
    m.outputError("x", ZirnError("boom", -1), 0);
    EXPECT_EQ(m.traces.size(), c.traced ? 1u : 0u);
    ASSERT_FALSE(log.lines.empty());
    // Refers into log.lines, so it must not be used after the clear() below.
    const std::string& block = log.lines.back().text;
    EXPECT_NE(block.find(c.line), std::string::npos);
    EXPECT_EQ(block.rfind("(from a room already left, not shown)\n--- ZIRN ERROR ---", 0) == 0, c.scope.staleRun);

    // A runtime exception always reaches the Trace event and both log lines.
    log.lines.clear();
    m.outputRuntimeException(fw::OutOfBoundsException("index 3"), "x", "_step");
    EXPECT_EQ(m.traces.size(), c.traced ? 2u : 1u);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text,
              "--- ZIRN RUNTIME EXCEPTION ---\nsite:  _step\n" + std::string(c.line) +
                  "class: OutOfBoundsException\nmsg:   index 3\nsrc:   x\n-----------------------------");
    EXPECT_EQ(log.lines[1].text, "ZIRN runtime exception at _step: index 3");
    EXPECT_EQ(m.traces.back(), log.lines[0].text);
  }
}

TEST(ZirnReports, NonAsciiScriptsPointAtCharacters) {
  RecordingManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  auto list = parse(m, "\"\xc3\xa9\xc3\xa9\" FAIL");
  m.executeTokenListWithContext(*list, *ctx);
  ASSERT_EQ(m.traces.size(), 1u);
  // Each é is two bytes, so FAIL starts at byte 7 but at character 5, and the caret follows the
  // characters.
  EXPECT_EQ(m.traces[0], "At character 5: \n  FAILCommand:\nboom\n\"\xc3\xa9\xc3\xa9\" FAIL\n     ^");
  ctx->Destructor();
}

}  // namespace
