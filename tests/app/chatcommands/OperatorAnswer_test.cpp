// "~op" waits for the server's grant only on a tab that is logged on: a tab that sent
// nothing never tells the user that no rights came.
#include "platform/loop/Loop.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"

namespace kc_test {
namespace {

TEST_F(CommandLineTest, TheOperatorAnswerIsAwaitedOnlyOnALoggedOnTab) {
  auto waiting = [](const TheRoom& room) {
    return room.mOperatorAnswerWatch && room.mOperatorAnswerWatch->RunMode() != fw::Timer::Mode::Off;
  };
  auto offline = AddTab("Offline");
  ASSERT_FALSE(offline->IsConnected());
  Say("~op secret");
  EXPECT_FALSE(waiting(*offline)) << "nothing went out, yet an answer is awaited";
  Tab& t = LogOn(false);
  Say("~op secret");
  EXPECT_TRUE(waiting(*t.room));
}

}  // namespace
}  // namespace kc_test
