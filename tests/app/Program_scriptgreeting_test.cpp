// The real program taken into a room of 150 spots whose entry handler sets the state and
// place of every spot and then greets the room: the greeting reaches the server before the
// last states, which wait for the scripts' budget, and every spot ends as the handler left it.
#include "tests/app/ProgramHostileRoom.h"

namespace {

using namespace kc_app_test;
using kc_test::Message;
using kc_test::T;

class ProgramScriptGreeting : public HostileRoomProgram {
protected:
  ProgramScriptGreeting() : HostileRoomProgram("scriptgreeting") {}
};

TEST_F(ProgramScriptGreeting, AnEntryHandlerSettingEverySpotStillHasItsGreetingSaid) {
  constexpr int16_t kRoom = 40, kSpots = 150, kFirst = 2, kLast = kFirst + kSpots - 1;
  std::vector<std::string> scripts(kSpots);
  scripts[0] = "ON ENTER { " + std::to_string(kFirst) + " I = { I I SETSPOTSTATE I 2 * I 3 * I SETLOC I ++ } { I " +
               std::to_string(kLast + 1) + " < } WHILE \"welcome\" SAY }";
  EnterRoom(kRoom, "Atrium", scripts);
  ASSERT_TRUE(SaidLine("welcome")) << "the greeting was dropped";
  auto states = [&](std::vector<kc_test::Framed>* out = nullptr) {
    int n = 0;
    const auto all = kc_test::SplitMessages(server.Received(), false, 140);
    for (const auto& m : all) n += m.type == "sSta" || m.type == "coLs";
    if (out) *out = all;
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return states() == 2 * kSpots; }, 20000)) << states();
  std::vector<kc_test::Framed> all;
  states(&all);
  const auto talk = std::find_if(all.begin(), all.end(), [](const auto& m) { return m.type == "talk" || m.type == "xtlk"; });
  const auto lastState = std::find_if(all.rbegin(), all.rend(), [](const auto& m) { return m.type == "sSta"; });
  const auto lastPlace = std::find_if(all.rbegin(), all.rend(), [](const auto& m) { return m.type == "coLs"; });
  ASSERT_NE(talk, all.end());
  EXPECT_LT(talk - all.begin(), all.rend() - lastState - 1) << "the greeting went ahead of the last states";
  EXPECT_EQ(lastState->body, Big16(kRoom) + Big16(kLast) + Big16(kLast));
  EXPECT_EQ(lastPlace->body, Big16(kRoom) + Big16(kLast) + Big16(kLast * 3) + Big16(kLast * 2));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

}  // namespace
