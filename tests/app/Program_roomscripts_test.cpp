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

// A spot's name in its own font, wrapped to a width, is measured by its lines: the widest line
// and the line height times their number, padding and frame added. The height limit a script
// passes changes nothing.
TEST(ProgramRoomScripts, AWrappedSpotNameIsMeasuredByItsLinesWhateverTheHeightLimit) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"spottextsize"};
  // Four words, each narrower than the wrap width of 40 and no two together within it.
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              kc_app_test::GardenWithSpot("Gate gate gate gate",
                  "ON ENTER { 0 0 0 0 1 12 0 0 \"Sans\" ME SETSPOTFONT }\n"
                  "ON INCHAT { { 1000 0 ME GETSPOTTEXTSIZE } { 40 CHATSTR ATOI ME GETSPOTTEXTSIZE } "
                  "CHATSTR \"line\" == IFELSE ITOA SWAP ITOA \"x\" & SWAP & SAY POP POP }") +
              Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  // What the script says for a chat line: "<width>x<height>" of the measure.
  const auto measure = [&](const std::string& chat) -> std::pair<int, int> {
    const size_t from = server.ReceivedSize();
    server.Send(Message(T("talk"), chat + '\0', kVisitorId, false));
    std::pair<int, int> got {-1, -1};
    kc_app_test::WaitFor([&] {
      for (const auto& m : kc_test::SplitMessages(server.Received(), false, from)) {
        if (m.type != "talk") continue;
        const std::string text = m.body.substr(0, m.body.find('\0'));
        const size_t cut = text.find('x');
        if (cut == std::string::npos) continue;
        got = {std::atoi(text.substr(0, cut).c_str()), std::atoi(text.substr(cut + 1).c_str())};
        return true;
      }
      return false;
    }, 20000);
    return got;
  };
  const auto [lineWidth, lineHeight] = measure("line");
  ASSERT_GT(lineHeight, 2) << "the name on one line was not measured\n" << ReadText(run.SessionLog());
  const auto [width, height] = measure("0");
  EXPECT_LT(width, 42) << "the widest line, not the wrap width";
  EXPECT_LT(width * 3, lineWidth) << "a word a line";
  // Four lines: more than three lines' height, whatever the rounding of each.
  EXPECT_GT(height - 2, 3 * (lineHeight - 1)) << width << "x" << height << " against " << lineWidth << "x" << lineHeight;
  for (const char* limit : {"5", "24", "1000"})
    EXPECT_EQ(measure(limit), std::make_pair(width, height)) << "limit " << limit;
  run.Kill();
}

}  // namespace

namespace {

// A spot's SIGNAL handler is told who sent the signal and whether it was private only for
// people in the room: a sender who has left reads as 0, a target who is not here as public.
TEST(ProgramRoomScripts, ASignalNamesOnlySendersAndTargetsInTheRoom) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"roomsignal"};
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              kc_app_test::GardenWithSpot("Gate", "ON ENTER { \"here\" SAY }\n"
                                                  "ON SIGNAL { WHOSENT \":\" & ISPRIVATE & \":\" & SIGNALSTR & SAY }") +
              Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  ASSERT_TRUE(server.WaitForText(Message(T("talk"), std::string("here") + '\0', kOwnId, false)))
      << ReadText(run.SessionLog());
  struct Case {
    int32_t sender, target;
    const char* said;
  } cases[] = {
      {kVisitorId, kOwnId, "31:1:a"},  // both here
      {77, kOwnId, "0:1:b"},           // the sender has left
      {kVisitorId, 55, "31:0:c"},      // the target is not in the room
      {kVisitorId, 0, "31:0:d"},       // to everyone
  };
  for (const auto& c : cases) {
    const std::string text = std::string(c.said).substr(std::string(c.said).size() - 1);
    const size_t from = server.ReceivedSize();
    server.Send(Message(T("zrns"), kc_app_test::Big32(static_cast<uint32_t>(c.target)) + text + '\0', c.sender, false));
    EXPECT_TRUE(server.WaitForText(Message(T("talk"), std::string(c.said) + '\0', kOwnId, false), from, 20000))
        << c.said << "\n" << server.Received().substr(from);
  }
  run.Kill();
}

}  // namespace
