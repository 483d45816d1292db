// The running program's text prompt: a server that keeps entry passwords hints that the
// room has one, the prompt window comes up over the main window, and what the user types
// there goes to the server as the "'password" line.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramPrompt : public LoggedOnProgram {
protected:
  ProgramPrompt() : LoggedOnProgram("prompt") {}
};

TEST_F(ProgramPrompt, TheRoomPasswordHintAsksAndSendsThePassword) {
  WaitForStartUpToSettle();
  // The server says it keeps entry passwords, then refuses the room with its hint.
  server.Send(Message(T("sinf"), Big32(0x8000) + static_cast<char>(7) + "Testbed", 0, false) +
              Message(T("talk"), std::string("That room has a password.  Use 'password <text> to go there") + '\0', 0,
                      false));
  std::optional<kc_test::XObserver::WindowId> asked;
  ASSERT_TRUE(WaitFor([&] { return (asked = x.MappedWindowTitled(run.pid, "The Testbed server says:")).has_value(); },
                      20000))
      << "no prompt window came up";
  ASSERT_TRUE(x.FocusSteadily(*asked));
  ASSERT_TRUE(x.TypeText("open sesame"));
  ASSERT_TRUE(x.PressKey("Return"));
  const std::string line = Message(T("talk"), std::string("'password open sesame") + '\0', kOwnId, false);
  EXPECT_TRUE(WaitFor([&] { return server.Received().find(line, 140) != std::string::npos; }, 15000))
      << "the password did not reach the server as talk";
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*asked); }, 10000)) << "the prompt stayed up";
  CloseAndExpectCleanEnd();
}

}  // namespace
