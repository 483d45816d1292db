// An operator who has the program list every user who signs on: each sign-on the server
// reports brings the server's list command, whispered to the new user some three seconds
// later, one request per sign-on and in the order the users came.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "wire/KeldarCrypt.h"

namespace kc_app_test {
namespace {

class ProgramAutoList : public LoggedOnProgram {
protected:
  ProgramAutoList() : LoggedOnProgram("autolist") { KeldarCrypt::InitializeEncryption(); }
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::autolist = true;
      Pref::LoadSavePrefs(false);
    });
    ownStatus = 0x2001;  // an operator: the flag of value 1 is the one the wizard test reads
    LoggedOnProgram::SetUp();
  }
  // The users the program has whispered the list command to, in the order it sent them.
  std::vector<int32_t> Listed() {
    std::vector<int32_t> to;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "xwis" && kc_test::ChatText(m, false) == "`list -o -k") to.push_back(kc_test::WhisperTarget(m, false));
    return to;
  }
};

TEST_F(ProgramAutoList, ThreeSignOnsAreListedByThreeWhispersInTheirOrderSecondsLater) {
  const auto signedOn = std::chrono::steady_clock::now();
  server.Send(Message(T("log "), Big32(3), 41, false) + Message(T("log "), Big32(4), 42, false) +
              Message(T("log "), Big32(5), 43, false));
  ASSERT_TRUE(WaitFor([&] { return !Listed().empty(); }, 20000))
      << "no sign-on was listed\n" << ReadText(run.SessionLog());
  // The first cannot leave before its sign-on's delay has passed, however slow the machine.
  EXPECT_GE(std::chrono::steady_clock::now() - signedOn, std::chrono::milliseconds(2900));
  ASSERT_TRUE(WaitFor([&] { return Listed().size() >= 3; }, 20000)) << "not every sign-on was listed";
  EXPECT_EQ(Listed(), (std::vector<int32_t>{41, 42, 43}));
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
