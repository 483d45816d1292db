// The real program on a server whose log-on messages are cut short: a status without its
// flags still gives the user's id, and server information without its name still gives the
// server's features. Both show at the server: the prop-rank request that the end of the
// room sends where the server has prop ranks, and the pong, go out under that id.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace kc_app_test {
namespace {

constexpr int32_t kCutShortOwnId = 4242;

// The first message after the log-on that the server received and `wanted` picks, if any.
template <class Pick>
std::optional<kc_test::Framed> FirstReceivedAfterLogOn(const kc_test::ScriptedServer& server, Pick wanted) {
  for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
    if (wanted(m)) return m;
  return std::nullopt;
}

TEST(ProgramShortServerMessages, AStatusWithoutFlagsGivesTheIdAndServerInfoWithoutANameGivesTheFeatures) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  using kc_test::Message;
  using kc_test::T;
  kc_test::ScriptedServer server;
  ProgramRun run {"shortservermessages"};
  const std::string port = ReadyGarden(server, run.ConfigFolder());
  server.Send(Message(T("uSta"), "", kCutShortOwnId, false) +            // no status flags
              Message(T("sinf"), Big32(0x10000), 0, false) +      // prop ranks; no name
              GardenWithSpot("Gate", "") +
              Message(T("nprs"), Occupant(kCutShortOwnId, 200, 220, "Me"), kCutShortOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://garden.invalid:" + port + "/4"}));

  std::optional<kc_test::Framed> ranks;
  EXPECT_TRUE(WaitFor([&] {
    ranks = FirstReceivedAfterLogOn(server, [](const kc_test::Framed& m) {
      return m.type == "talk" && m.body.rfind("'propranks", 0) == 0;
    });
    return ranks.has_value();
  }, 20000)) << "no prop-rank request reached the server\n" << ReadText(run.SessionLog());
  if (ranks) {
    EXPECT_EQ(ranks->reference, kCutShortOwnId);
  }

  server.Send(Message(T("ping"), "", 0, false));
  std::optional<kc_test::Framed> pong;
  ASSERT_TRUE(WaitFor([&] {
    pong = FirstReceivedAfterLogOn(server, [](const kc_test::Framed& m) { return m.type == "pong"; });
    return pong.has_value();
  }, 20000)) << "no pong";
  EXPECT_EQ(pong->reference, kCutShortOwnId);
  run.Kill();
}

}  // namespace
}  // namespace kc_app_test
