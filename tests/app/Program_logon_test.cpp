// The running program's connect and log-on dialogs: Ctrl+O opens "New Connection", a second
// server's address (mapped to loopback by the profile's name list), a room and New Tab
// dial it in a new tab; its log-on request opens the dialog titled with it, and the typed
// name and password reach that server alone, enciphered in one 'autr'. A connection lost
// after its log-on, with an interval chosen for the automatic reconnect, is dialled again on
// its own into the room it was in, and the chat log says so at each step.
#include "core/Pref.h"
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

// A server asking for the log-on again right after each Escape: the dialog the user pressed
// Escape on does not come back on that connection, nothing goes to the server, and the chat
// log says once that the server asks again.
TEST_F(ProgramLogonDialogs, EscapeOnTheLogOnDialogKeepsItClosedWhileTheServerAsksAgain) {
  ASSERT_TRUE(FocusMainWindow());
  const std::string title = "testbed.invalid:" + std::to_string(server.Port());
  server.Send(Message(T("auth"), "", 0, false));
  std::optional<kc_test::XObserver::WindowId> dialog;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x.MappedWindowTitled(run.pid, title)).has_value(); }, 20000))
      << "no log-on dialog titled with the server";
  ASSERT_TRUE(x.FocusSteadily(*dialog));
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, title).has_value(); }, 20000)) << "Escape left it open";
  const size_t had = server.ReceivedSize();
  const auto pongs = [&] {
    size_t n = 0;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, had)) n += m.type == "pong";
    return n;
  };
  for (size_t round = 1; round <= 3; ++round) {
    // Each request is handled before the ping that follows it is answered.
    server.Send(Message(T("auth"), "", 0, false) + Message(T("auth"), "", 0, false) + Message(T("ping"), "", 0, false));
    ASSERT_TRUE(WaitFor([&] { return pongs() == round; }, 20000)) << "no answer to the ping " << round;
    EXPECT_FALSE(x.MappedWindowTitled(run.pid, title).has_value()) << "the dialog came back in round " << round;
  }
  std::vector<std::string> sent;
  for (const auto& m : kc_test::SplitMessages(server.Received(), false, had)) sent.push_back(m.type);
  EXPECT_EQ(sent, (std::vector<std::string> {"pong", "pong", "pong"})) << "nothing but the answers to the pings";
  const std::string line = "[ROOM] The server asks again for a user name and password. Disconnect and reconnect (File menu) to be asked anew.";
  std::string ring;
  EXPECT_TRUE(WaitFor([&] { return (ring = ReadText(run.SessionLog().parent_path() / "crashring.log")).find(line) != std::string::npos; }, 20000))
      << ring;
  const size_t at = ring.find(line);
  EXPECT_EQ(ring.find(line, at + 1), std::string::npos) << "said once";
  CloseAndExpectCleanEnd();
}

class ProgramAutoReconnect : public LoggedOnProgram {
protected:
  ProgramAutoReconnect() : LoggedOnProgram("autoreconnect") {}
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::autoReconnectMinutes = 1;  // File > Auto-reconnect > Every minute
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
  // The room's chat lines as the program's crash ring on disk keeps them.
  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  bool WaitForLine(const std::string& text, std::string& ring, int ms) {
    return WaitFor([&] { return (ring = Ring()).find("[ROOM] " + text) != std::string::npos; }, ms);
  }
};

TEST_F(ProgramAutoReconnect, ALostConnectionIsDialledAgainIntoItsRoomAndSaysWhenItIsBack) {
  server.Send(BareRoomMessage(7, "Hall") + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Hall").has_value(); }, 20000))
      << "the move to the second room never showed";
  server.NextConnection();  // the connection ends; what follows is for the next one

  std::string ring;
  const std::string wait = "Connection lost. Trying again in 10 s (try 1 of 5). Ctrl+Shift+R tries now.";
  ASSERT_TRUE(WaitForLine(wait, ring, 20000)) << "no wait line for the lost connection\n" << ring;
  EXPECT_LT(ring.find("[ROOM] Connection was closed."), ring.find("[ROOM] " + wait));

  // The first try comes 10 seconds later, to the server and room the tab was in, as a
  // fresh log-on.
  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  server.Send(Message(T("uSta"), Big16(0), kOwnId, false) +
              Message(T("sinf"), Big32(0) + static_cast<char>(7) + "Testbed", 0, false) + BareRoomMessage(7, "Hall") +
              Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return server.Accepted() >= 2 && server.ReceivedSize() >= 140; }, 60000)) << "the lost tab was not dialled again\n"
                                                                             << Ring();
  const std::string logon = server.Received();
  EXPECT_EQ(logon.substr(0, 4), "regi");
  EXPECT_EQ(logon.substr(108, 2), Big16(7)) << "the log-on asks for the room the tab was in";
  EXPECT_EQ(logon.substr(124, 4), Big32(337)) << "a new connection, not the retry of an unfinished log-on";

  ASSERT_TRUE(WaitForLine("Reconnected.", ring, 20000)) << "no success line\n" << ring;
  const size_t trying = ring.find("[ROOM] Reconnecting (try 1 of 5)...");
  ASSERT_NE(trying, std::string::npos) << ring;
  EXPECT_LT(ring.find("[ROOM] " + wait), trying);
  EXPECT_LT(trying, ring.find("[ROOM] Reconnected."));
  EXPECT_EQ(ring.find("(try 2 of 5)"), std::string::npos) << "one try was enough\n" << ring;
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
