// The real program asked by its server to approve a prop: the prompt maps by itself, and
// Allow (its default button, pressed by Return) brings the answer to the server. And a
// macro of the bag's macro file put on with Alt+1: the outfit reaches the server.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/ProgramLogon.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;

class ProgramAvatar : public LoggedOnProgram {
protected:
  ProgramAvatar() : LoggedOnProgram("avatar") { KeldarCrypt::InitializeEncryption(); }
  void SetUp() override {
    // The bag's macro file as an earlier run left it: slot 0 holds props 404 and 505, face 2,
    // colour 3, no decoration.
    const auto bag = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
    std::filesystem::create_directories(bag);
    std::string record(42, '\0');
    record[2] = char(404 >> 8), record[3] = char(404 & 255);
    record[6] = char(505 >> 8), record[7] = char(505 & 255);
    record[36] = 2, record[37] = 3;
    std::ofstream(bag / "macro", std::ios::binary) << record;
    LoggedOnProgram::SetUp();
  }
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

TEST_F(ProgramAvatar, AltOnePutsOnTheFirstMacro) {
  ASSERT_TRUE(FocusMainWindow());
  const size_t before = server.ReceivedSize();
  kc_test::XPointer keys;
  ASSERT_TRUE(keys.Ok());
  keys.TypeChord({0xffe9, 0x31});  // Alt_L, 1
  EXPECT_TRUE(WaitFor([&] {
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, before))
      if (m.type == "usrD") return m.body.size() >= 24 && uint8_t(m.body[1]) == 2 && uint8_t(m.body[3]) == 3 &&
                                   uint8_t(m.body[7]) == 2 && uint8_t(m.body[10]) == (404 >> 8) &&
                                   uint8_t(m.body[11]) == (404 & 255);
    return false;
  }, 20000)) << "no outfit reached the server";
  CloseAndExpectCleanEnd();
}

}  // namespace
