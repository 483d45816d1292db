// A real room's hostile scripts: memory past the tab's budget ends as a reported script
// error, cycles of arrays go with the room and the tab, and busy alarms share the loop.
#include <sys/resource.h>

#include "script/engine/ZirnMemory.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/ForkedChild.h"

using namespace kc_test;

namespace {
std::string On(const std::string& event, const std::string& body) { return "ON " + event + " { " + body + " }"; }
}  // namespace

TEST_F(HostTest, AnEntryScriptPastTheMemoryBudgetIsReportedAndTheRoomGoesOn) {
  addSpot(5, On("ENTER", "0 I = { 1000000 ARRAY I ++ } { I 1000 < } WHILE \"never\" SAY"));
  room->triggerEvents("ENTER");
  EXPECT_NE(errorText().find("Out of script memory"), std::string::npos) << errorText();
  EXPECT_TRUE(room->sent.empty());
  EXPECT_LT(kc().scriptManager->memory->used, int64_t(1) << 20) << "the failed run's arrays are given back";
  EXPECT_EQ(runScript("\"still here\" SAY"), "talk still here");
}

// Each block of a script is read from a copy of its text: a long text in blocks nested deep
// counts its copies against the tab's budget as they are made, so the room's script is refused
// before they pile up (250 levels of 4 MiB held a gigabyte). Measured in a copy of the test
// program, whose peak starts from what it shares.
TEST_F(HostTest, AScriptOfALongTextInBlocksNestedDeepIsRefusedWithinTheMemoryBudget) {
  addSpot(5, "ON ENTER " + std::string(250, '{') + std::string(4 << 20, 'x'));
  kc_test::ForkedChild child([&] {
    rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    room->triggerEvents("ENTER");
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes more at the peak";
    EXPECT_NE(errorText().find("Out of script memory"), std::string::npos) << errorText();
    EXPECT_EQ(kc().scriptManager->memory->used, 0) << "the copies are given back";
    EXPECT_EQ(runScript("\"still here\" SAY"), "talk still here");
  });
  EXPECT_TRUE(child.Wait());
}

TEST_F(HostTest, CyclesOfARoomsScriptsGoWithTheRoomAndTheGlobalOnesWithTheTab) {
  const int64_t before = ZirnContainer::liveCount();
  addSpot(5, On("ENTER", "1000 ARRAY A = A A 0 PUT [ B ] B = G GLOBAL 2 ARRAY G = G G 0 PUT \"in\" SAY"));
  room->triggerEvents("ENTER");
  ASSERT_EQ(room->sent, std::vector<std::string> {"talk in"}) << errorText();
  EXPECT_EQ(ZirnContainer::liveCount() - before, 3);
  room->clearroomForDispatch(true);  // entry to another room
  EXPECT_EQ(ZirnContainer::liveCount() - before, 1) << "the global's array is still the scripts'";
  room->Destroy();  // the tab closes
  EXPECT_EQ(ZirnContainer::liveCount(), before);
}

// What rooms keep in globals is counted apart from what running scripts may hold: after seven
// rooms in turn each kept 8 MiB in a global of its own, a room entered later and the user's
// own script each still make 56 MiB. An eighth 8 MiB does not fit the globals' own 64 MiB:
// it is let go with its error, and what the others kept is still there.
TEST_F(HostTest, WhatRoomsKeepInGlobalsLeavesLaterScriptsTheirMemory) {
  const std::string eight = "\"x\" T = { T T & T = } { T STRLEN 8388608 < } WHILE ";
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    room->clearroomForDispatch(true);
    room->door.clear();
    room->sent.clear();
    hooks->lines.clear();
    const std::string g = "G" + std::to_string(k);
    addSpot(5, On("ENTER", g + " GLOBAL " + eight + "T " + g + " = \"kept\" SAY"));
    room->triggerEvents("ENTER");
    EXPECT_EQ(room->sent, std::vector<std::string> {"talk kept"});
    if (k < 8) {
      EXPECT_EQ(errorText(), "");
    }
  }
  room->clearroomForDispatch(true);
  EXPECT_NE(errorText().find("Out of script memory (the globals of a tab may hold 64 MiB)."), std::string::npos)
      << errorText();
  const std::string fiftySix =
      "\"x\" A = { A A & A = } { A STRLEN 8388608 < } WHILE A A & B = A A & C = A A & D = \"made\" SAY";
  room->door.clear();
  room->sent.clear();
  hooks->lines.clear();
  addSpot(5, On("ENTER", fiftySix));
  room->triggerEvents("ENTER");
  EXPECT_EQ(room->sent, std::vector<std::string> {"talk made"}) << errorText();
  EXPECT_EQ(runScript(fiftySix), "talk made") << errorText();
  EXPECT_EQ(runScript("G1 GLOBAL G7 GLOBAL G8 GLOBAL G1 STRLEN ITOA SAY G7 STRLEN ITOA SAY G8 ITOA SAY"),
            "talk 8388608|talk 8388608|talk 0");
}

TEST_F(HostTest, BusyAlarmsTakeTheirTurnsOverSeveralFiringsInOrder) {
  addSpot(5, On("ENTER", "0 I = { 10 5 SETALARM I ++ } { I 8 < } WHILE") +
                 On("ALARM", "0 J = { J ++ } { J 20000 < } WHILE N GLOBAL N ++ N ITOA SAY"));
  room->triggerEvents("ENTER");
  std::vector<size_t> perFiring;
  advance(10);
  perFiring.push_back(room->sent.size());
  while (room->sent.size() < 8 && perFiring.size() < 8) {
    advance(0);
    perFiring.push_back(room->sent.size());
  }
  EXPECT_EQ(perFiring, (std::vector<size_t> {3, 6, 8}));
  EXPECT_EQ(room->sent, (std::vector<std::string> {"talk 1", "talk 2", "talk 3", "talk 4", "talk 5", "talk 6",
                                                   "talk 7", "talk 8"}));
  EXPECT_TRUE(hooks->lines.empty()) << errorText();
}

TEST_F(HostTest, CopyingInARoomScriptCountsAgainstItsStepsAndAppendingDoesNot) {
  // A copy of the whole text at every pass: the run ends far sooner than the 40,000 and
  // more passes that the steps alone allow. Appends in place take as many as steps allow.
  addSpot(5, On("ENTER", "I GLOBAL 0 I = { S \"abcdefghijklmnop\" & S = I ++ } { 1 } WHILE") +
                 On("LEAVE", "J GLOBAL 0 J = { \"abcdefghijklmnop\" T &= J ++ } { 1 } WHILE"));
  room->triggerEvents("ENTER");
  kc().triggerHotspotEvents("LEAVE");
  runScript("I GLOBAL J GLOBAL I ITOA SAY J ITOA SAY");
  ASSERT_EQ(room->sent.size(), 2u) << errorText();
  const int64_t copyingPasses = std::stoll(room->sent[0].substr(5));
  const int64_t appendingPasses = std::stoll(room->sent[1].substr(5));
  EXPECT_GT(copyingPasses, 2000);
  EXPECT_LT(copyingPasses, 12000);
  EXPECT_GT(appendingPasses, 40000);
}
