/*
 * Checks the lines PerfLog writes to perf.log and the paint figures it sums up. Probes are called
 * in the order the program would call them, and the tests then read the file back, or the stall
 * mark that some probes leave in Globals. Much of PerfLog is a set of small state machines, for
 * entering a room, switching tabs and nested paints, so calls that come too early, twice or
 * without a start matter as much as the normal path.
 */
#include "core/PerfLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "core/PerfPaintScope.h"
#include "tests/core/DiagnosticsTestSupport.h"

namespace {

using kc_test::DiagnosticsTest;

class PerfLogTest : public DiagnosticsTest {
protected:
  std::string PerfFile() const { return kc_test::ReadWhole(Logs() / "perf.log"); }
  int64_t LineCount() const {
    const std::string text = PerfFile();
    return std::count(text.begin(), text.end(), '\n');
  }
  // The last line of perf.log without its date and time.
  std::string LastPerfLine() const {
    std::string text = PerfFile();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // With a single line rfind finds nothing and returns npos; adding one wraps to 0, so the whole
    // text is taken.
    std::string line = text.substr(text.rfind('\n') + 1);
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )"))) << line;
    // Date, space, time and space are 10 + 1 + 8 + 1 = 20 characters.
    return line.size() > 20 ? line.substr(20) : line;
  }
};

struct Room : PerfLog::RoomProbe {
  std::string PerfHost() const override { return "chat.example:9998"; }
  // The quotes are there on purpose: the log puts names in double quotes, so those inside a name
  // become single ones.
  std::string PerfRoomName() const override { return "The \"Pit\""; }
  int64_t PerfUserCount() const override { return 7; }
  int64_t PerfSpotCount() const override { return 3; }
  bool PerfBackgroundPending() const override { return background; }
  // While this is true, the end of the room data is not yet the room being ready.
  bool background = true;
};

TEST_F(PerfLogTest, LinesTheMediaProbesWrite) {
  PerfLog::ShownRoomName = [] { return std::string("Main \"Hall\""); };
  struct Case {
    std::function<void()> probe;
    std::string line;
  } cases[] = {
      {[] { PerfLog::GifKept("a.gif", 320, 200, 40, 40, 5.6 * 1048576, 2, true); },
       "gif kept a.gif 320x200 40 of 40 frames after 2 loops, 6 MB | all kept, the GIF itself let go | \"Main 'Hall'\""},
      {[] { PerfLog::GifKept("b.gif", 1000, 1000, 80, 67, 268000000, 1, false); },
       "gif kept b.gif 1000x1000 67 of 80 frames after 1 loops, 256 MB | budget full, the other 13 built each time they "
       "show | \"Main 'Hall'\""},
      {[] { PerfLog::EmbedLoaded(3, 1499, 20600, "https://x.example/page?token=1"); },
       "embed 22 ms: begin 1 + load 21 | slot 3 https://x.example/page | \"Main 'Hall'\""},
      {[] { PerfLog::EmbedLoaded(0, 0, 0, "https://x.example/" + std::string(200, 'p')); },
       "embed 0 ms: begin 0 + load 0 | slot 0 https://x.example/" + std::string(102, 'p') + " | \"Main 'Hall'\""},
      {[] { PerfLog::BagWindowPainted("open", 41200, 9800); }, "bag open 41 ms to first paint (paint 10 ms) | -1 props in \"\""},
      {[] { PerfLog::Mark("gifstream off"); }, "mark gifstream off"},
  };
  for (const Case& c : cases) {
    c.probe();
    EXPECT_EQ(LastPerfLine(), c.line);
  }
  PerfLog::CurrentBagCategory = [] { return PerfLog::BagCategory {true, "Hats", 12}; };
  // 500 microseconds round up to 1 ms.
  PerfLog::BagWindowPainted("category", 1000, 500);
  EXPECT_EQ(LastPerfLine(), "bag category 1 ms to first paint (paint 1 ms) | 12 props in \"Hats\"");
  PerfLog::CurrentBagCategory = nullptr;
  PerfLog::ShownRoomName = nullptr;
}

// The expected order is a start, RoomDesc, RoomEnd, then RoomReady. A ready call before the start
// or before the end of the data writes nothing, and the first valid one uses up the pending entry.
TEST_F(PerfLogTest, RoomReadyIsWrittenOnceAfterTheRoomData) {
  Room room;
  PerfLog::RoomReady(&room, "net");  // nothing pending
  // A null room must be ignored, not start anything.
  PerfLog::ConnectStart(nullptr);
  PerfLog::ConnectStart(&room);
  EXPECT_EQ(Globals::mStallMark, "perf: keldar connect start chat.example:9998");
  PerfLog::RoomDesc(&room);
  PerfLog::RoomReady(&room, "net");  // the data has not ended
  EXPECT_EQ(PerfFile(), "");
  PerfLog::RoomEnd(&room);
  PerfLog::RoomReady(&room, "cache");
  // The repeat must add no line, which the line count below confirms.
  PerfLog::RoomReady(&room, "cache");
  EXPECT_EQ(Globals::mStallMark, "perf: room ready (cache)");
  EXPECT_TRUE(std::regex_match(LastPerfLine(),
                               std::regex(R"(room ready \(cache\): 7 users, 3 spots \| connect \d+ ms = log-on \d+ \+ data \d+ \+ )"
                                          R"(background \d+ \| "The 'Pit'")")))
      << LastPerfLine();
  EXPECT_EQ(LineCount(), 1);

  // Without a background to wait for, the end of the data is the room being ready.
  room.background = false;
  // Starting with NavStart makes the line say "nav" where ConnectStart makes it say "connect".
  PerfLog::NavStart(&room);
  PerfLog::RoomDesc(&room);
  PerfLog::RoomEnd(&room);
  EXPECT_NE(LastPerfLine().find("room ready (net): 7 users, 3 spots | nav "), std::string::npos) << LastPerfLine();
}

// The line is written by whichever of TabEnd and ScreenBlit comes second, so both orders are
// tried.
TEST_F(PerfLogTest, TabSwitchLineNeedsBothTheEndAndTheFirstBlit) {
  Room room;
  for (bool blitFirst : {false, true}) {
    PerfLog::TabBegin();
    if (blitFirst) PerfLog::ScreenBlit(100);
    PerfLog::TabEnd(&room, 2);
    if (!blitFirst) {
      EXPECT_EQ(PerfFile().find("tab switch"), std::string::npos);
      PerfLog::ScreenBlit(100);
    }
    EXPECT_TRUE(std::regex_match(LastPerfLine(), std::regex(R"(tab switch \d+ ms, first blit \d+ ms \| 2 embeds \| "The 'Pit'")")))
        << LastPerfLine();
  }
  PerfLog::ScreenBlit(100);  // no switch under way
  PerfLog::TabEnd(&room, 0);
  // One line for each round of the loop; the two stray calls above added none.
  EXPECT_EQ(LineCount(), 2);
}

TEST_F(PerfLogTest, OnlyTheOutermostPaintIsCountedAndTheDepthSurvivesErrors) {
  // Starts the counts afresh, so the paints of earlier tests do not show up in the summary checked
  // at the end.
  PerfLog::ResetSession();
  EXPECT_EQ(LastPerfLine(), "reset");
  {
    PerfPaintScope outer;
    EXPECT_EQ(Globals::mStallMark, "PAINTROOM in");
    // The second argument is when the phase began; the result serves as the starting time for
    // later phases.
    const double t = PerfLog::PaintPhase(0, fw::Microseconds() - 2000);  // 2 ms of "bg"
    PerfLog::OvCall();
    {
      PerfPaintScope inner;
      // The start lies five seconds back, so if this were counted, "doors" could not read 0.0 in
      // the summary.
      PerfLog::PaintPhase(1, t - 5000000);  // inside a nested paint: not counted
      PerfLog::OvCall();
    }
    PerfLog::PaintPhase(11, t - 5000000);  // no such phase
  }
  EXPECT_EQ(Globals::mStallMark, "PAINTROOM out");
  // The scope's destructor runs while the exception unwinds. If the depth stayed raised, later
  // paints would all pass for nested ones.
  try {
    PerfPaintScope failing;
    throw std::runtime_error("paint failed");
  } catch (const std::runtime_error&) {
  }
  PerfLog::PaintLeave(false, 0);  // one leave too many stays at depth 0
  // True means this is the outermost paint, so the extra leave did not push the depth below zero.
  EXPECT_TRUE(PerfLog::PaintEnter());
  PerfLog::PaintLeave(false, 0);

  const std::string minute = PerfLog::SummaryLines().back();
  // The two are outer and failing; the nested scope and the hand-made enter and leave add none.
  EXPECT_EQ(minute.rfind("this minute: paint 2 ", 0), 0u) << minute;
  EXPECT_TRUE(std::regex_search(minute, std::regex(R"(\(bg [2-9]\.\d doors 0\.0 draws 0\.0)"))) << minute;
  EXPECT_NE(minute.find("overlay 1 calls"), std::string::npos) << minute;
  EXPECT_EQ(PerfLog::SummaryLines().front().rfind("Perf this session: ", 0), 0u);
}

TEST_F(PerfLogTest, PhaseNames) {
  const char* names[] = {"bg", "doors", "draws", "props", "users", "names", "bubbles", "rest", "compose", "toscreen", "overlay"};
  for (int64_t i = 0; i < 11; ++i) EXPECT_EQ(PerfLog::PhaseName(i), names[i]);
  // Valid phases run from 0 to 10, and numbers on either side give a question mark.
  EXPECT_EQ(PerfLog::PhaseName(-1), "?");
  EXPECT_EQ(PerfLog::PhaseName(11), "?");
}

TEST_F(PerfLogTest, LinesWrittenBeforeTheDataFolderIsKnownArriveLater) {
  // An empty folder item stands for a data folder not yet known. Lines are then held back from the
  // file, though the console still gets them at once.
  Globals::SetDataFolder(fw::FolderItem());
  std::vector<std::string> console;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLog = [&](const std::string& text, fw::Color) { console.push_back(text); };
  PerfLog::Mark("early");
  EXPECT_EQ(console, (std::vector<std::string> {"[PERF] mark early"}));
  Globals::SetDataFolder(fw::FolderItem(data_.string()));
  PerfLog::Mark("later");
  const std::string text = PerfFile();
  // The held line has to be written ahead of the new one, so the file keeps the order of the
  // calls.
  EXPECT_LT(text.find("mark early"), text.find("mark later")) << text;
}

}  // namespace
