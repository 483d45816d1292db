// The real program on a server that announces its text encoding: the room's name and a
// visitor's name are read in that encoding, as the visitor's chat lines are, and a script
// signal whose text is UTF-8 already stays as it came; what the program says goes out in
// that encoding too. A room script compares them and says what it found; the answers are
// read at the scripted server.
#include <gtest/gtest.h>

#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Big32;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;
const std::string kGarden1251 = "\xD1\xE0\xE4";          // "Сад" in windows-1251
const std::string kGuest1251 = "\xC3\xEE\xF1\xF2\xFC";   // "Гость" in windows-1251
const std::string kGardenUTF8 = "\xD0\xA1\xD0\xB0\xD0\xB4";  // "Сад" in UTF-8

std::string Garden() {
  RoomDescription garden;
  garden.id = 4;
  garden.name = kGarden1251;
  RoomDescription::Spot spot;
  spot.id = 2;
  spot.name = "Gate";
  spot.Points = {0, 0, 0, 50, 0, 50, 50, 0, 50};
  spot.script =
      "ON INCHAT { { ROOMNAME SAY } CHATSTR \"echo\" == IF { \"room same\" SAY } { \"room differs\" SAY } CHATSTR ROOMNAME == IFELSE "
      "{ \"name same\" SAY } { \"name differs\" SAY } CHATSTR WHOCHAT WHONAME == IFELSE }\n"
      "ON SIGNAL { { \"signal same\" SAY } { \"signal differs\" SAY } SIGNALSTR ROOMNAME == IFELSE }";
  garden.spots = {spot};
  return kc_app_test::RoomMessage(garden);
}

TEST(ProgramServerText, NamesAreReadAndChatIsSentInTheEncodingTheServerAnnouncesAndUTF8SignalsStayUTF8) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"servertext"};
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              Message(T("blow"), "windows-1251", static_cast<int32_t>(T("OCNE")), false) + Garden() +
              Message(T("nprs"), Occupant(kVisitorId, 300, 330, kGuest1251), kVisitorId, false) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  // What the script says next: the text of the first own talk line after `from`.
  const auto answers = [&](size_t from, size_t n) {
    std::vector<std::string> said;
    WaitFor([&] {
      said.clear();
      for (const auto& m : kc_test::SplitMessages(server.Received(), false, from))
        if (m.type == "talk") said.push_back(m.body.substr(0, m.body.find('\0')));
      return said.size() >= n;
    }, 20000);
    return said;
  };
  const struct {
    const char* what;
    std::string message;
    std::vector<std::string> expected;
  } cases[] = {
      {"the room's name", Message(T("talk"), kGarden1251 + '\0', kVisitorId, false), {"room same", "name differs"}},
      {"the visitor's name", Message(T("talk"), kGuest1251 + '\0', kVisitorId, false), {"room differs", "name same"}},
      {"the room's name said back", Message(T("talk"), std::string("echo") + '\0', kVisitorId, false),
       {kGarden1251, "room differs", "name differs"}},
      {"a UTF-8 signal", Message(T("zrns"), Big32(kOwnId) + kGardenUTF8 + '\0', kVisitorId, false), {"signal same"}},
  };
  for (const auto& c : cases) {
    const size_t from = server.ReceivedSize();
    server.Send(c.message);
    EXPECT_EQ(answers(from, c.expected.size()), c.expected) << c.what << "\n" << ReadText(run.SessionLog());
  }
  run.Kill();
}

}  // namespace
