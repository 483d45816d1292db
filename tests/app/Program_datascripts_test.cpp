// The real program in a room whose spot script answers chat with the data commands: a
// visitor's JSON line comes back through JSONTOHASH and HASHTOJSON, cut and joined again
// and filled into a template; a line that makes the script build an array holding itself
// is answered, and one that makes a pattern backtrack without end ends only that run.
#include <gtest/gtest.h>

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

TEST(ProgramDataScripts, ChatIsAnsweredThroughJsonArraysAndPatterns) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"datascripts"};
  const std::string script =
      R"z(ON INCHAT { )z"
      R"z({ CHATSTR JSONTOHASH HASHTOJSON SAY } CHATSTR "^\\{" REGEXP IF )z"
      R"z({ CHATSTR "," EXPLODE "|" IMPLODE SAY "b is $1" REGEXPREPLACE SAY } CHATSTR "\"b\":\"(\\w+)\"" REGEXP IF )z"
      R"z({ 0 ARRAY A = A A ARRAYAPPEND "self:" A "," IMPLODE & SAY } CHATSTR "self" == IF )z"
      R"z(CHATSTR "(a+)+$" REGEXP POP "done " CHATSTR & SAY })z";
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              kc_app_test::GardenWithSpot("Gate", script) +
              Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  const auto said = [](const std::string& text) { return Message(T("talk"), text + '\0', kOwnId, false); };
  const auto got = [&](const std::string& text, int ms) {
    return WaitFor([&] { return server.Received().find(said(text)) != std::string::npos; }, ms);
  };
  server.Send(Message(T("talk"), std::string(R"({"a":[1,2],"b":"x"})") + '\0', kVisitorId, false));
  ASSERT_TRUE(got(R"(done {"a":[1,2],"b":"x"})", 20000)) << "the chat script did not answer\n" << ReadText(run.SessionLog());
  const std::string received = server.Received();
  const std::string answers = said(R"({"a":["1","2"],"b":"x"})") + said(R"({"a":[1|2]|"b":"x"})") + said("b is x") +
                              said(R"(done {"a":[1,2],"b":"x"})");
  EXPECT_NE(received.find(answers), std::string::npos) << "the answers, in order, byte for byte";

  server.Send(Message(T("talk"), std::string(30, 'a') + "b" + '\0', kVisitorId, false));
  server.Send(Message(T("talk"), std::string("self") + '\0', kVisitorId, false));
  EXPECT_TRUE(got("done self", 15000)) << ReadText(run.SessionLog());
  EXPECT_NE(server.Received().find(said("self:") + said("done self")), std::string::npos);
  // The backtracking line's run ended at its REGEXP, before its own "done" line.
  EXPECT_EQ(server.Received().find(said("done " + std::string(30, 'a') + "b")), std::string::npos);
  run.Kill();
}

}  // namespace
