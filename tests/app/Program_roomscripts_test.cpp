// The real program in a room whose spot carries a script: on entry the script greets with
// the room's and the user's names and asks the server for a spot state; a chat line from
// another user gets its answer. All of it is read at the scripted server.
#include <gtest/gtest.h>

#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;

std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Big16(uint16_t v) { return {char(v >> 8), char(v)}; }

std::string Occupant(int32_t id, int x, int y, const std::string& name) {
  std::string r = Big32(static_cast<uint32_t>(id)) + Big16(static_cast<uint16_t>(y)) + Big16(static_cast<uint16_t>(x));
  r.resize(82, '\0');
  r += Big16(3) + Big16(5);
  r.resize(92, '\0');
  r += static_cast<char>(name.size()) + name;
  r.resize(124, '\0');
  return r;
}

std::string GardenMessage() {
  RoomDescription garden;
  garden.id = 4;
  garden.name = "Garden";
  RoomDescription::Spot gate;
  gate.id = 2;
  gate.name = "Gate";
  gate.type = DoorInfo::kPassage;
  gate.dest = 9;
  gate.Points = {0, 0, 0, 50, 0, 50, 50, 0, 50};
  gate.script =
      "ON ENTER { ROOMNAME \" welcomes \" & USERNAME & SAY 1 ME SETSPOTSTATE \"Welcome\" STATUSMSG }\n"
      "ON INCHAT { { WHOCHAT WHONAME \" asked \" & ME SPOTNAME & SAY } CHATSTR \"gate?\" == IF }";
  garden.spots = {gate};
  fw::MemoryBlock m = fw::MemoryBlock::FromString(garden.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

TEST(ProgramRoomScripts, ASpotsEntryAndChatScriptsAnswerTheServer) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"roomscripts"};
  const std::string port = std::to_string(server.Port());
  kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                         "{\"mtime\":1,\"entries\":{\"garden.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
              Message(T("sinf"), Big32(0) + static_cast<char>(7) + "Testbed", 0, false) + GardenMessage() +
              Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://garden.invalid:" + port + "/4"}));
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
