// The running program offers to keep an operator password that the server has just
// accepted: "~op" typed in the chat field, the server's grant brings the question, Return
// says yes, and at the end of the run the "Operator" file holds the server's name with the
// password as the request carried it, enciphered, never as typed. A password kept for the
// server goes out by itself once the server has said its name, with the starred name after it.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "core/StringUtils.h"
#include "tests/app/ProgramLogon.h"
#include "wire/KeldarCrypt.h"

namespace kc_app_test {
namespace {

class ProgramOperatorPassword : public LoggedOnProgram {
protected:
  ProgramOperatorPassword() : LoggedOnProgram("operatorpassword") { KeldarCrypt::InitializeEncryption(); }
};

TEST_F(ProgramOperatorPassword, AGrantedPasswordIsKeptEncipheredWhenTheUserSaysYes) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.TypeText("~op secret") && x.PressKey("Return"));
  std::string request;
  ASSERT_TRUE(WaitFor([&] {
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "susr") request = m.body;
    return !request.empty();
  }, 15000)) << "the operator request did not reach the server";
  // Status 0x2001: an operator.
  server.Send(Message(T("uSta"), Big16(0x2001), kOwnId, false));
  std::optional<kc_test::XObserver::WindowId> question;
  ASSERT_TRUE(WaitFor([&] {
    for (auto w : x.WindowsOf(run.pid)) {
      const std::string title = x.Title(w);
      if (x.IsMapped(w) && w != *window && title.rfind("Testbed", 0) != 0 && title != "Chat Log") question = w;
    }
    return question.has_value();
  }, 20000)) << "no question came up\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*question));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*question); }, 20000));
  // The preferences, the operator passwords among them, are saved as the program ends.
  ASSERT_TRUE(x.SendDelete(*window));
  ASSERT_TRUE(run.WaitForExit(20000)) << "the program did not end";
  EXPECT_EQ(run.ExitCode(), 0);

  const std::string kept = ReadText(run.ConfigFolder() / "Operator");
  const std::string enciphered = request.substr(1, uint8_t(request[0]));
  EXPECT_EQ(kept, std::string(1, char(7)) + "Testbed" + char(enciphered.size()) + enciphered);
  EXPECT_EQ(kept.find("secret"), std::string::npos);
  EXPECT_EQ(ReadText(run.SessionLog()).find("secret"), std::string::npos) << "the password reached the log";
}

// Tools > Operator, a password typed into its dialog and Return: the request reaches the
// server, which grants nothing; the user is told so in the log.
TEST_F(ProgramOperatorPassword, APasswordTheServerDoesNotGrantIsToldInTheLog) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.PressKey("F10"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(x.PressKey("Right"));
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(x.PressKey("Down"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> dialog;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x.MappedWindowTitled(run.pid, "Operator")).has_value(); }, 20000))
      << "Tools > Operator did not open the password dialog";
  ASSERT_TRUE(x.FocusSteadily(*dialog));
  ASSERT_TRUE(x.TypeText("wrong") && x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return server.Received().find("susr") != std::string::npos; }, 15000))
      << "the operator request did not reach the server";
  EXPECT_TRUE(WaitFor([&] { return ArchiveHolds(run.profile, "has not granted operator rights for the password in 15 seconds"); }, 60000))
      << "nothing told that the password brought no rights\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(x.SendDelete(*window));
  ASSERT_TRUE(run.WaitForExit(20000));
}

class ProgramAutoOperator : public LoggedOnProgram {
protected:
  ProgramAutoOperator() : LoggedOnProgram("autooperator") { KeldarCrypt::InitializeEncryption(); }
  void SetUp() override {
    kept = KeldarCrypt::EncryptString(StringUtils::str2block("opsecret", true));
    WithProfilePrefs(run, [this] {
      Pref::autoop = Pref::autostar = true;
      Pref::autooplist = {"TESTBED"};  // the server's name in any letter case
      Pref::autooplistPass = {kept};
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
  std::string kept;  // the stored password, enciphered as the program keeps it
};

TEST_F(ProgramAutoOperator, TheKeptPasswordAndTheStarredNameGoOutOnceTheServerIsNamed) {
  std::vector<kc_test::Framed> sent;
  auto of = [&](const std::string& type) {
    std::vector<std::string> bodies;
    for (const auto& m : sent)
      if (m.type == type) bodies.push_back(m.body);
    return bodies;
  };
  ASSERT_TRUE(WaitFor([&] {
    sent = kc_test::SplitMessages(server.Received(), false, 140);
    return !of("usrN").empty();
  }, 20000)) << "no rename reached the server";
  const std::string logon = server.Received().substr(0, 140);
  const std::string ownName = logon.substr(21, uint8_t(logon[20]));
  ASSERT_EQ(of("susr").size(), 1u);
  EXPECT_EQ(of("susr")[0], std::string(1, char(kept.size())) + kept);
  ASSERT_EQ(of("usrN").size(), 1u);
  EXPECT_EQ(of("usrN")[0], std::string(1, char(ownName.size() + 1)) + "*" + ownName);
  size_t request = 0, rename = 0;
  for (size_t i = 0; i < sent.size(); ++i) {
    if (sent[i].type == "susr") request = i;
    if (sent[i].type == "usrN") rename = i;
  }
  EXPECT_LT(request, rename) << "the password goes before the rename";
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
