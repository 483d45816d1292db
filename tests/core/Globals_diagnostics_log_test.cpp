/*
 * Exercises the crash ring and the log calls that feed it: tags, escaping, folding of repeats,
 * eviction, cutting of long lines, masking, and the delayed write to crashring.log. Log calls put
 * a stamped, tagged line in the ring and, if debugging is on and the window open, pass the text to
 * a console hook. The dump reads the ring oldest first. File writes happen later from the event
 * loop or through CrashRingFlush, so tests that look at the file must run the loop or flush first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <vector>

#include "core/Globals_diagnostics_support.h"
#include "tests/core/DiagnosticsTestSupport.h"

namespace {

using kc_test::DiagnosticsTest;

// The ring as the dump gives it, one entry a line.
std::vector<std::string> RingLines() {
  const std::string dump = Globals::DumpCrashLog();
  std::vector<std::string> lines;
  // The last line has no newline after it, hence the step to dump.size() and the <= test. For
  // "a\nb" the pieces start at 0 and 2, and the next start, 4, is past the size of 3 and ends the
  // loop. An empty dump gives no lines, not one empty line.
  for (size_t at = 0, end; at <= dump.size() && !dump.empty(); at = end + 1) {
    end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    lines.push_back(dump.substr(at, end - at));
  }
  return lines;
}
namespace fs = std::filesystem;
constexpr fw::Color kGreen = fw::Color::RGB(0, 255, 0);

TEST_F(DiagnosticsTest, EachCategoryLogsUnderItsTag) {
  // Categories 1 to 8 have their own tags; any other number tried here, down to the lowest 64-bit
  // value, must fall back to LOG.
  struct Case {
    int64_t category;
    const char* tag;
  } cases[] = {{1, "USR"}, {2, "HOT"}, {3, "NET"}, {4, "GFX"}, {5, "WEB"}, {6, "ZIRN"}, {7, "UI"},
               {8, "BOO"}, {0, "LOG"}, {9, "LOG"}, {-1, "LOG"}, {INT64_MIN, "LOG"}};
  for (const Case& c : cases) {
    const std::string text = "[TEST] line of " + std::to_string(c.category);
    Globals::DebugLogCat(c.category, text, kGreen);
    EXPECT_TRUE(std::regex_match(LastLine(), std::regex(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[)" + std::string(c.tag) +
                                                        R"(\] \[TEST\] line of -?\d+)")))
        << LastLine();
  }
}

TEST_F(DiagnosticsTest, ConsoleGetsTheLineOnlyWhileTheMainWindowIsOpenWithDebuggingOn) {
  struct Seen {
    int64_t category;
    std::string text;
    fw::Color colour;
  };
  std::vector<Seen> seen;
  // Captured by reference, so the three calls below run with debugging off, then on, then on with
  // the window closed. Only the middle one may reach the console.
  bool debugOn = false;
  Globals::MainDebugEnabled = [&] { return debugOn; };
  Globals::DebugConsoleLogCat = [&](int64_t category, const std::string& text, fw::Color colour) {
    seen.push_back({category, text, colour});
  };

  Globals::DebugLogCat(3, "off", kGreen);
  debugOn = true;
  Globals::DebugLogCat(3, "on", kGreen);
  Globals::MainClosed = true;
  Globals::DebugLogCat(3, "closed", kGreen);

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].category, 3);
  EXPECT_EQ(seen[0].text, "on");
  EXPECT_EQ(seen[0].colour, kGreen);
  EXPECT_EQ(Globals::mCrashRingCount, 3);  // the ring has them all
}

// Every log line is one line: breaks and control bytes come escaped, text is kept as it is.
TEST(DiagnosticsEscaping, ControlBytesAreWrittenEscapedAndTextAsItIs) {
  // Backslashes in the text are doubled, so a written \n can be told from a real line break. The
  // third input passes its length, 19, because the NUL inside would otherwise end the string
  // early.
  struct Case {
    std::string in, out;
  } cases[] = {{"plain text", "plain text"},
               {"a\r\nb\tc", "a\\r\\nb\\tc"},
               {std::string("nul\0bell\a esc\x1b del\x7f", 19), "nul\\x00bell\\x07 esc\\x1b del\\x7f"},
               {"C:\\dir\\n", "C:\\\\dir\\\\n"},
               {"caf\xc3\xa9 \xe2\x80\xa6", "caf\xc3\xa9 \xe2\x80\xa6"}};
  for (const Case& c : cases) EXPECT_EQ(Globals::diagnostics::Escaped(c.in), c.out) << c.in;
}

TEST_F(DiagnosticsTest, RepeatsFoldIntoTheirSlotWithCountAndLastTime) {
  Globals::AppendCrashLog("NET", "retry");
  Globals::AppendCrashLog("NET", "other");
  Globals::AppendCrashLog("NET", "retry");
  Globals::AppendCrashLog("NET", "retry");
  Globals::AppendCrashLog("GFX", "retry");  // another tag is another line

  // Five appends fill three slots: the NET "retry" folds into slot 0 even with "other" in between,
  // and the GFX "retry" takes a slot of its own because the tag is part of what is compared.
  EXPECT_EQ(Globals::mCrashRingCount, 3);
  EXPECT_EQ(Globals::mCrashSeen[0], 3);
  EXPECT_TRUE(std::regex_match(Globals::mCrashRing[0],
                               std::regex(R"(\[[0-9:.]{12}\] \[NET\] retry \(x3, last \d\d:\d\d:\d\d\.\d\d\d\))")))
      << Globals::mCrashRing[0];
  // The first form of the line stays without a count. The 15 characters skipped here and in other
  // tests are the stamp: 14 for "[hh:mm:ss.mmm]" and one space.
  EXPECT_EQ(Globals::mCrashFirst[0].substr(15), "[NET] retry");
}

// Four tags, each within its share of the ring, fill it; the oldest line goes first.
TEST_F(DiagnosticsTest, RingWrapsAt500AndForgetsWhatItDropped) {
  const char* tags[] = {"LOG", "NET", "GFX", "USR"};
  for (int i = 0; i < 501; ++i) Globals::AppendCrashLog(tags[i % 4], "line " + std::to_string(i));
  EXPECT_EQ(Globals::mCrashRingCount, 500);
  EXPECT_EQ(Globals::mCrashRingHead, 1);
  EXPECT_EQ(Globals::mCrashShapes.size(), 500u);

  const std::vector<std::string> lines = RingLines();
  ASSERT_EQ(lines.size(), 500u);
  EXPECT_EQ(lines.front().substr(15), "[NET] line 1");  // oldest first; line 0 was dropped
  EXPECT_EQ(lines.back().substr(15), "[LOG] line 500");

  // The dropped line comes back as new, evicting the next oldest; a line still held folds.
  Globals::AppendCrashLog("BOO", "line 0");
  Globals::AppendCrashLog("LOG", "line 300");
  EXPECT_EQ(Globals::mCrashRing[1].substr(15), "[BOO] line 0");
  EXPECT_EQ(Globals::mCrashSeen[300], 2);
  EXPECT_EQ(Globals::mCrashShapes.count("[NET] line 1"), 0u);
  EXPECT_EQ(Globals::mCrashRingCount, 500);
}

// A flood of one kind of line keeps a quarter of the ring, its newest lines, and one tag of
// many kinds keeps half: every other line stays, in the order it came, and still folds.
TEST_F(DiagnosticsTest, NoKindOfLineTakesMoreThanItsShareOfTheRing) {
  // The numbers come from a ring of 500: a quarter is 125 and half is 250. Names that differ only
  // in their digits count as one kind in the first case, while the changing [W...] prefix makes
  // many kinds in the second.
  struct Case {
    const char* what;
    std::string (*line)(int);
    size_t kept;
  } cases[] = {
      {"one kind", [](int i) { return "[PICFLOOD] RequestPicture filen=p" + std::to_string(i) + ".png"; }, 125},
      {"one tag, many kinds", [](int i) { return "[W" + std::to_string(i) + "] picture"; }, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases run in one test and share the global ring, so the second would otherwise start
    // with the first one's flood.
    kc_test::ClearCrashRing();
    for (int i = 0; i < 20; ++i) Globals::AppendCrashLog(i % 2 ? "NET" : "GFX", "other " + std::to_string(i));
    // 2000 lines are four times the ring, enough to push out everything else if there were no
    // shares.
    for (int i = 0; i < 2000; ++i) {
      Globals::AppendCrashLog("GFX", c.line(i));
      if (i == 1000) Globals::AppendCrashLog("NET", "other 1");  // folds where it stands
    }
    const std::vector<std::string> lines = RingLines();
    ASSERT_EQ(lines.size(), size_t(Globals::mCrashRingCount));
    std::vector<std::string> others, flood;
    for (const std::string& line : lines)
      (line.find(" other ") != std::string::npos ? others : flood).push_back(line.substr(15));
    // The tag's own older lines give way within its half; the other tag keeps all of its.
    EXPECT_EQ(others.size(), c.kept == 125 ? 20u : 10u) << "other lines were pushed out";
    ASSERT_EQ(flood.size(), c.kept);
    // With 125 kept, the first flood line left must be number 1875 and the last 1999.
    for (size_t i = 0; i < flood.size(); ++i)
      EXPECT_EQ(flood[i], "[GFX] " + c.line(int(2000 - c.kept + i))) << "the newest, oldest first";
    // Compares 13 characters only, because "other 1" carries a repeat count after its text. In the
    // second case the ten GFX lines are gone, which leaves a NET line at the front.
    EXPECT_EQ(others.front().substr(0, 13), c.kept == 125 ? "[GFX] other 0" : "[NET] other 1");
    const auto folded = std::find_if(others.begin(), others.end(), [](const std::string& l) {
      return l.rfind("[NET] other 1 (x2, last ", 0) == 0;
    });
    EXPECT_NE(folded, others.end()) << "a line of another kind no longer folds";
    // Every slot the fold map names holds that shape.
    for (const auto& [shape, slot] : Globals::mCrashShapes) EXPECT_EQ(Globals::mCrashShapeAt[size_t(slot)], shape);
  }
}

// A line longer than a few KiB is cut where it is made, on a character and escape boundary,
// and says how long it was: in the ring (every tag, chat log lines too) and on the console.
TEST_F(DiagnosticsTest, LongLinesAreCutWhereTheyAreMadeAndSaySo) {
  std::vector<std::string> console;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLogCat = [&](int64_t, const std::string& text, fw::Color) { console.push_back(text); };
  Globals::DebugConsoleLog = [&](const std::string& text, fw::Color) { console.push_back(text); };
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a megabyte", std::string(1 << 20, 'q')},
      {"line breaks", std::string(5000, '\n')},
      {"two-byte characters", [] {
         // The single "x" puts every two-byte character at an odd offset, so a cut at an even byte
         // count would land inside one.
         std::string t = "x";
         for (int i = 0; i < 3000; ++i) t += "\xc3\xa9";
         return t;
       }()},
      {"control bytes", std::string(5000, '\x01')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console.clear();
    Globals::AppendCrashLog("ROOM", c.text);
    Globals::DebugLogCat(Globals::GFX, c.text, kGreen);
    Globals::DebugLog(c.text, kGreen);
    // The size in the mark is that of the text as passed, not as escaped: 5000 line breaks take
    // 10000 bytes once escaped but are reported as 5000.
    const std::string mark = " [cut: " + std::to_string(c.text.size()) + " bytes in all]";
    // Walks the three lines just added, oldest first. The ring size is added before subtracting so
    // the index cannot go negative: with the head at 1 and back at 3, 1 + 500 - 3 gives slot 498.
    for (int back = 3; back >= 1; --back) {
      const std::string& line =
          Globals::mCrashRing[size_t((Globals::mCrashRingHead + Globals::kCrashRingSize - back) % Globals::kCrashRingSize)];
      // Starting at 16 skips the bracket that closes the stamp and finds the one that closes the
      // tag. For "[GFX] " that is at 19, so the text begins at 21.
      const size_t text = line.find("] ", 16) + 2;
      ASSERT_GE(line.size(), text + mark.size());
      EXPECT_EQ(line.substr(line.size() - mark.size()), mark);
      const std::string kept = line.substr(text, line.size() - mark.size() - text);
      EXPECT_LE(kept.size(), Globals::kLogLineBytes);
      // The longest escape here, such as \x01, takes four bytes, so stopping at a boundary may
      // give up three bytes at most.
      EXPECT_GT(kept.size(), Globals::kLogLineBytes - 4) << "cut shorter than it needed";
      const std::string escapedWhole = Globals::diagnostics::Escaped(c.text);
      EXPECT_EQ(escapedWhole.compare(0, kept.size(), kept), 0) << "not a head of the text";
      // In UTF-8 a byte of the form 10xxxxxx continues a character, so the first byte left out
      // must not be one.
      EXPECT_TRUE(kept.size() == escapedWhole.size() || escapedWhole[kept.size()] == '\\' ||
                  (static_cast<unsigned char>(escapedWhole[kept.size()]) & 0xC0) != 0x80)
          << "an escape or a character cut in half";
    }
    // AppendCrashLog does not write to a console, so three log calls give two console lines.
    ASSERT_EQ(console.size(), 2u);
    for (const std::string& shown : console) {
      EXPECT_EQ(shown.substr(shown.size() - mark.size()), mark);
      EXPECT_LE(shown.size(), Globals::kLogLineBytes + mark.size());
      // The console text is a head of the raw text, where the ring's was a head of the escaped
      // one.
      EXPECT_EQ(c.text.compare(0, shown.size() - mark.size(), shown, 0, shown.size() - mark.size()), 0);
      EXPECT_NE(static_cast<unsigned char>(c.text[shown.size() - mark.size()]) & 0xC0, 0x80u);
    }
  }
  // A line that fits is kept whole, without a mark.
  const std::string fits(Globals::kLogLineBytes, 'f');
  Globals::DebugLogCat(Globals::GFX, fits, kGreen);
  EXPECT_EQ(LastLine().substr(15), "[GFX] " + fits);
  EXPECT_EQ(console.back(), fits);
}

TEST_F(DiagnosticsTest, FlushIsThrottledAndReplacesTheFileThroughTmp) {
  const fs::path file = Logs() / "crashring.log";
  for (int i = 0; i < 100; ++i) Globals::AppendCrashLog("LOG", "burst " + std::to_string(i));
  EXPECT_FALSE(fs::exists(file));  // nothing is written at the append itself

  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fs::exists(file); }, 20000));
  const std::string first = kc_test::ReadWhole(file);
  EXPECT_NE(first.find("burst 0"), std::string::npos);
  EXPECT_NE(first.find("burst 99"), std::string::npos);  // one write took the whole burst

  // A second name for the written file: a write in place would change it too.
  const fs::path keep = data_ / "kept-link";
  // A hard link keeps pointing to the old contents when a new file is renamed over the name, so
  // the link must still read as the first write did.
  fs::create_hard_link(file, keep);
  Globals::AppendCrashLog("LOG", "later");
  EXPECT_EQ(kc_test::ReadWhole(file), first);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::ReadWhole(file).find("later") != std::string::npos; }, 20000));
  EXPECT_EQ(kc_test::ReadWhole(keep), first);
  // The temporary name is gone once it has taken the real file's place.
  EXPECT_FALSE(fs::exists(Logs() / "crashring.log.tmp"));
}

TEST_F(DiagnosticsTest, PasswordsNeverReachTheRingAndChatIsHiddenFromTheDumpUnlessDebugging) {
  // An unquoted value ends at a space or "&", while a quoted one is masked up to its closing
  // quote, spaces included. The last two cases only contain "pass" within a longer word.
  struct Case {
    const char* text;
    const char* stored;
  } cases[] = {
      {"login password=hunter2 ok", "login password=*** ok"},
      {"auth {\"pass\": \"s3cret x\", \"user\": \"bo\"}", "auth {\"pass\": \"***\", \"user\": \"bo\"}"},
      {"PWD: abc&next=1", "PWD: ***&next=1"},
      {"passes: 3 loops", "passes: 3 loops"},  // not a password key
      {"bypass=1", "bypass=1"},
  };
  for (const Case& c : cases) {
    Globals::AppendCrashLog("SEC", c.text);
    // 21 is the stamp's 15 characters plus the 6 of "[SEC] ".
    EXPECT_EQ(LastLine().substr(21), c.stored) << c.text;
  }

  // The text after "chat: " is 26 characters long, the number the dump shows in its place.
  Globals::AppendCrashLog("USR", "chat: meet me at the usual place");
  std::string dump = Globals::DumpCrashLog();
  EXPECT_EQ(dump.find("usual place"), std::string::npos);
  EXPECT_NE(dump.find("chat: <26 characters hidden>"), std::string::npos);
  EXPECT_EQ(dump.find("hunter2"), std::string::npos);

  bool beta = true;
  Globals::MainBetaDebugEnabled = [&] { return beta; };
  // The same ring now gives the chat text, so hiding it is done when dumping. Passwords stay
  // masked because they were replaced when the line was stored.
  dump = Globals::DumpCrashLog();
  EXPECT_NE(dump.find("meet me at the usual place"), std::string::npos);
  EXPECT_EQ(dump.find("hunter2"), std::string::npos);

  beta = false;
  // Flushes directly instead of waiting for the loop. With beta off again, the file must hide chat
  // just as the dump does.
  Globals::CrashRingFlush();
  const std::string file = kc_test::ReadWhole(Logs() / "crashring.log");
  EXPECT_EQ(file.find("usual place"), std::string::npos);
  EXPECT_EQ(file.find("hunter2"), std::string::npos);
}

TEST_F(DiagnosticsTest, LoggingBeforeTheDataFolderIsKnownWaitsForIt) {
  // With an empty folder item there is no place to write, so LogsFolder gives nothing and the
  // lines wait in the ring.
  Globals::SetDataFolder(fw::FolderItem());
  const std::string big(100000, 'x');
  const std::string withNul("a\0b", 3);
  for (const std::string& text : {std::string(), big, withNul, std::string("\xff\xfe not UTF-8")})
    EXPECT_NO_THROW(Globals::DebugLogCat(4, text, kGreen));
  EXPECT_NO_THROW(Globals::CrashRingFlush());
  EXPECT_NO_THROW(Globals::DumpCrashLog());
  EXPECT_FALSE(Globals::LogsFolder());

  Globals::SetDataFolder(fw::FolderItem(data_.string()));
  // Nothing is appended after the folder is set, so the file can only come from the lines that
  // were waiting.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fs::exists(Logs() / "crashring.log"); }, 20000));
  EXPECT_NE(kc_test::ReadWhole(Logs() / "crashring.log").find("not UTF-8"), std::string::npos);
}

TEST_F(DiagnosticsTest, AnUnwritableLogsFolderIsNoFailure) {
  // A plain file at this path means the folder cannot be created. The logging calls must then go
  // on without throwing, and no prior crash may be reported.
  kc_test::WriteWhole(Logs(), "a file where the folder should be");
  Globals::AppendCrashLog("LOG", "still fine");
  EXPECT_NO_THROW(Globals::CrashRingFlush());
  EXPECT_NO_THROW(Globals::SessionLogOpen());
  EXPECT_NO_THROW(Globals::SessionLogCloseClean());
  EXPECT_EQ(Globals::DetectPriorCrash(), "");
}

}  // namespace
