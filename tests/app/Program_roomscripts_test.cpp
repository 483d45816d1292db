// The real program in a room whose spot carries a script: on entry the script greets with
// the room's and the user's names and asks the server for a spot state; a chat line from
// another user gets its answer. All of it is read at the scripted server.
#include <gtest/gtest.h>

#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Big16;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;

std::string GardenMessage() {
  return kc_app_test::GardenWithSpot(
      "Gate",
      "ON ENTER { ROOMNAME \" welcomes \" & USERNAME & SAY 1 ME SETSPOTSTATE \"Welcome\" STATUSMSG }\n"
      "ON INCHAT { { WHOCHAT WHONAME \" asked \" & ME SPOTNAME & SAY } CHATSTR \"gate?\" == IF }");
}

TEST(ProgramRoomScripts, ASpotsEntryAndChatScriptsAnswerTheServer) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"roomscripts"};
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              GardenMessage() +
              Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  const auto got = [&](const std::string& bytes) {
    return WaitFor([&] { return server.Received().find(bytes) != std::string::npos; }, 20000);
  };
  ASSERT_TRUE(got(Message(T("talk"), std::string("Garden welcomes Me") + '\0', kOwnId, false)))
      << "the entry script's greeting did not reach the server\n" << ReadText(run.SessionLog());
  EXPECT_TRUE(got(Message(T("sSta"), Big16(4) + Big16(2) + Big16(1), kOwnId, false)));
  server.Send(Message(T("talk"), std::string("gate?") + '\0', kVisitorId, false));
  EXPECT_TRUE(got(Message(T("talk"), std::string("Visitor asked Gate") + '\0', kOwnId, false)));
  run.Kill();
}

}  // namespace

namespace {

// A spot's name in its own font, wrapped to a width, is measured no higher than the height
// a script allows, and without one, no higher than the spot: the measure a script lays a
// name tag out by.
TEST(ProgramRoomScripts, AWrappedSpotNameIsMeasuredWithinTheHeightAllowed) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"spottextsize"};
  // Many lines at 40 pixels a line; the spot is 50 pixels high.
  const std::string name = "The gate that opens onto the long garden path by the old wall";
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              kc_app_test::GardenWithSpot(name, "ON ENTER { 0 0 0 0 1 12 0 0 \"Sans\" ME SETSPOTFONT }\n"
                                                "ON INCHAT { 40 CHATSTR ATOI ME GETSPOTTEXTSIZE ITOA SAY POP POP POP }") +
              Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  struct Case {
    const char* limit;
    const char* height;  // the height with the one pixel of frame on each side
  } cases[] = {{"24", "26"}, {"0", "52"}};
  for (const auto& c : cases) {
    const size_t from = server.ReceivedSize();
    server.Send(Message(T("talk"), std::string(c.limit) + '\0', kVisitorId, false));
    EXPECT_TRUE(server.WaitForText(Message(T("talk"), std::string(c.height) + '\0', kOwnId, false), from, 20000))
        << "limit " << c.limit << "\n" << server.Received().substr(from);
  }
  run.Kill();
}

}  // namespace
