// The running program's connect and log-on dialogs: Ctrl+O opens "New Connection", a second
// server's address (mapped to loopback by the profile's name list), a room and New Tab
// dial it in a new tab; its log-on request opens the dialog titled with it, and the typed
// name and password reach that server alone, enciphered in one 'autr'.
#include "core/StringUtils.h"
#include "tests/app/ProgramLogon.h"
#include "wire/KeldarCrypt.h"

namespace kc_app_test {
namespace {

class ProgramLogonDialogs : public LoggedOnBesideASecondServer {
protected:
  ProgramLogonDialogs() : LoggedOnBesideASecondServer("logon") {}
};

TEST_F(ProgramLogonDialogs, NewConnectionDialsASecondServerWhoseLogOnRequestIsAnsweredThere) {
  ASSERT_TRUE(FocusMainWindow());
  const size_t firstHad = server.ReceivedSize();
  ASSERT_TRUE(x.PressKey("o", true));
  std::optional<kc_test::XObserver::WindowId> dialog;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x.MappedWindowTitled(run.pid, "New Connection")).has_value(); }, 20000))
      << "Ctrl+O opened no connect window";
  ASSERT_TRUE(x.FocusSteadily(*dialog));
  const std::string address = "second.invalid:" + std::to_string(second.Port());
  ASSERT_TRUE(x.TypeText(address));  // the shown tab's address is selected and gets replaced
  ASSERT_TRUE(x.PressKey("Tab"));
  ASSERT_TRUE(x.TypeText("5"));
  ASSERT_TRUE(x.Click(*dialog, 295, 127));  // New Tab
  ASSERT_TRUE(x.PressKey("Return"));

  second.Send(kc_test::Opening(false));
  ASSERT_TRUE(second.WaitForBytes(140, 30000)) << "the second server was not dialled";
  const std::string logon = second.Received();
  EXPECT_EQ(logon.substr(0, 4), "regi");
  EXPECT_EQ(logon.substr(108, 2), Big16(5)) << "the log-on asks for the typed room";

  second.Send(Message(T("auth"), "", 0, false));
  std::optional<kc_test::XObserver::WindowId> logonDialog;
  ASSERT_TRUE(WaitFor([&] { return (logonDialog = x.MappedWindowTitled(run.pid, address)).has_value(); }, 20000))
      << "no log-on dialog titled with the server";
  ASSERT_TRUE(x.FocusSteadily(*logonDialog));
  ASSERT_TRUE(x.TypeText("alice"));
  ASSERT_TRUE(x.PressKey("Tab"));
  ASSERT_TRUE(x.TypeText("s3cret"));
  ASSERT_TRUE(x.PressKey("Return"));

  KeldarCrypt::InitializeEncryption();
  const std::string enciphered = KeldarCrypt::EncryptString(StringUtils::str2block("alice:s3cret", true));
  const std::string autr = Message(T("autr"), std::string(1, char(enciphered.size())) + enciphered, 0, false);
  EXPECT_TRUE(second.WaitForText(autr, 140, 20000)) << "the answer did not reach the server that asked: "
                                                    << testing::PrintToString(second.Received().substr(140))
                                                    << " wanted " << testing::PrintToString(autr);
  EXPECT_EQ(second.Received().find("s3cret"), std::string::npos) << "never in the clear";
  EXPECT_EQ(server.Received().find("autr", firstHad), std::string::npos) << "the first server got nothing";
  EXPECT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, address).has_value(); }, 10000));
}

}  // namespace
}  // namespace kc_app_test
