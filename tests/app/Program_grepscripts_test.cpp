// The real program in a room whose spot script answers chat through GREPSTR and GREPSUB: a
// line that matches gets its groups said back swapped, and a visitor's text that makes a
// pattern backtrack without end ends that script run as an error instead of freezing the
// program, which then answers the next line as before; and rooms whose classic patterns are
// made of thousands of "?", which the rewrite escapes one match at a time.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;

TEST(ProgramGrepScripts, ChatIsMatchedAndAHostilePatternFailsFast) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"grepscripts"};
  const std::string script =
      R"z(ON INCHAT { { "$2 then $1" GREPSUB SAY } CHATSTR "^swap (\\w+) (\\w+)" GREPSTR IF "tail " CHATSTR "(a+)+$" GREPSTR ITOA & SAY })z";
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              kc_app_test::GardenWithSpot("Gate", script) +
              Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  const auto got = [&](const std::string& bytes, int ms) {
    return WaitFor([&] { return server.Received().find(bytes) != std::string::npos; }, ms);
  };
  server.Send(Message(T("talk"), "swap left right" + std::string(1, '\0'), kVisitorId, false));
  ASSERT_TRUE(got(Message(T("talk"), std::string("right then left") + '\0', kOwnId, false), 20000))
      << "the chat script's answer did not reach the server\n" << ReadText(run.SessionLog());
  server.Send(Message(T("talk"), std::string(30, 'a') + "b" + '\0', kVisitorId, false));
  server.Send(Message(T("talk"), std::string("swap up down") + '\0', kVisitorId, false));
  EXPECT_TRUE(got(Message(T("talk"), std::string("down then up") + '\0', kOwnId, false), 15000))
      << ReadText(run.SessionLog());
  // The hostile line's run ended at its GREPSTR: it said no "tail" line of its own.
  const std::string tail = Message(T("talk"), std::string("tail 0") + '\0', kOwnId, false);
  const auto tails = [&] {
    const std::string received = server.Received();
    size_t n = 0;
    for (size_t at = received.find(tail); at != std::string::npos; at = received.find(tail, at + 1)) ++n;
    return n;
  };
  // The last line's "tail" follows its answer; then all three lines have been answered.
  WaitFor([&] { return tails() >= 2; }, 15000);
  EXPECT_EQ(tails(), 2u);
  EXPECT_EQ(server.Received().find(Message(T("talk"), std::string("tail 1") + '\0', kOwnId, false)), std::string::npos);
  run.Kill();
}

// Sixteen searches with a classic pattern of 28,672 "?" in brackets, four in each of four
// spots' entry scripts: the rewrite escapes each "?" as one of many matches in one subject,
// in time that grows with the matches, so all of it takes a small part of a second of the
// program's processor time (it took seconds when each match checked the rest of the subject
// again), and the searches find the "?" they look for.
class ProgramGrepPatterns : public kc_app_test::HostileRoomProgram {
protected:
  ProgramGrepPatterns() : HostileRoomProgram("greppatterns") {}
};

TEST_F(ProgramGrepPatterns, AClassicPatternOfManyMarksIsRewrittenInTimeOfItsMatches) {
  const std::string script =
      R"z(ON ENTER { "?" A = { A A & A = } { A STRLEN 4096 < } WHILE A A & B = B B & C = "[" C & B & A & "]" & P = )z"
      R"z(0 N = 0 I = { "a?b" P GREPSTR N += I ++ } { I 4 < } WHILE "found " N ITOA & SAY })z";
  const double before = kc_app_test::ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
  EnterRoom(12, "Marks", {script, script, script, script});
  ASSERT_TRUE(WaitFor([&] {
    const auto said = kc_app_test::Said(server.Received());
    return std::count(said.begin(), said.end(), "found 4") == 4;
  }, 60000)) << ReadText(run.SessionLog());
  EXPECT_TRUE(PingAnswered());
  EXPECT_LT(kc_app_test::ProcessorSeconds(run.pid, run.pid) - before, kc_test::ProcessorSecondsBound(0.5));
  CloseAndExpectCleanEnd();
}

}  // namespace
