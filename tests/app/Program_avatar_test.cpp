// The real program asked by its server to approve a prop: the prompt maps by itself, and
// Allow (its default button, pressed by Return) brings the answer to the server.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramAvatar : public LoggedOnProgram {
protected:
  ProgramAvatar() : LoggedOnProgram("avatar") { KeldarCrypt::InitializeEncryption(); }
  std::vector<std::string> Talk() const {
    std::vector<std::string> out;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "xtlk") out.push_back(kc_test::ChatText(m, false));
    return out;
  }
};

TEST_F(ProgramAvatar, ThePropApprovalPromptAnswersTheServer) {
  WaitForStartUpToSettle();
  server.Send(Message(T("json"), R"({"name":"propauth","body":{"ids":[404],"open":1}})", 0, false));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitled(run.pid, "Props waiting for your approval")).has_value(); },
                      20000))
      << "no prompt";
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] {
    for (const auto& line : Talk())
      if (line == "`propauth yes #404") return true;
    return false;
  }, 20000)) << "the answer did not reach the server";
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*window); }, 10000)) << "the prompt stayed up";
  CloseAndExpectCleanEnd();
}

}  // namespace
