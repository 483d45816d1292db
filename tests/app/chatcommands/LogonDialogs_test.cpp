// The connect, log-on and operator dialogs in the real main window with the program's
// installs, on tabs logged on to scripted servers: what they fill in, what they remember
// and what reaches the server.
#include "app/AppDialogs.h"
#include "app/LogonSide.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "services/logon/Connect.h"
#include "services/logon/OperatorDialog.h"
#include "services/logon/authenticate.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "wire/KeldarCrypt.h"

namespace kc_test {
namespace {

class LogonDialogsTest : public CommandLineTest {
protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    InstallLogon();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>(std::make_shared<AppDialogs>()));
    KeldarCrypt::InitializeEncryption();
    keptNames = Pref::nametextAry;
    keptHistory = Pref::connecthistory;
    keptAuth = Pref::autoauthlist;
    keptAuthPass = Pref::autoauthlistPass;
    fw::MessageBoxTestHook = [this](const std::string& text) {
      boxes.push_back(text);
      return true;
    };
  }
  void TearDown() override {
    fw::MessageBoxTestHook = nullptr;
    for (auto w : std::vector<std::shared_ptr<fw::Window>> {Connect::IfOpen(), authenticate::IfOpen(),
                                                           OperatorDialog::IfOpen()})
      if (w) w->Close();
    authenticate::Forget();
    Pref::nametextAry = keptNames;
    Pref::connecthistory = keptHistory;
    Pref::autoauthlist = keptAuth;
    Pref::autoauthlistPass = keptAuthPass;
    CommandLineTest::TearDown();
  }
  static std::string enciphered(const std::string& text) {
    return KeldarCrypt::EncryptString(StringUtils::str2block(text, true));
  }
  std::vector<std::string> boxes;
  Pref::TextList keptNames, keptHistory, keptAuth, keptAuthPass;
};

TEST_F(LogonDialogsTest, ConnectFillsFromTheShownTabOrTheHistoryAndHandsOnTheAddressAndRoom) {
  Pref::connecthistory = {"recent.example:9998"};
  Pref::nametextAry.clear();
  struct Case {
    std::string host;
    int64_t port;
    std::string shown;
  } cases[] = {{"lobby.example", 9998, "lobby.example"}, {"lobby.example", 7000, "lobby.example:7000"},
               {"", 9998, "recent.example:9998"}};
  for (const auto& c : cases) {
    w->currentroom->Kaddy = c.host;
    w->currentroom->Kport = c.port;
    auto d = Connect::Instance();
    EXPECT_EQ(d->address1()->Text(), c.shown) << c.host << ":" << c.port;
    EXPECT_EQ(d->name()->Text(), "KeldarChat User") << "no name stored yet";
    d->Close();
  }
  Pref::connecthistory.clear();
  w->currentroom->Kaddy.clear();
  auto d = Connect::Instance();
  EXPECT_EQ(d->address1()->Text(), "");
  d->Close();

}

TEST_F(LogonDialogsTest, TheLogOnAnswerGoesToTheServerThatAskedAndARemberedKeyIsUpdatedInPlace) {
  Tab& t = LogOn(false);
  const std::string key = t.room->Kaddy + ":" + std::to_string(t.room->Kport);
  Pref::autoauthlist = {fw::String::Uppercase(key), "other:1"};
  Pref::autoauthlistPass = {"old", "kept"};

  authenticate::Ask(*t.room, false);
  auto d = authenticate::IfOpen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Title(), key) << "titled with the server it answers";
  EXPECT_FALSE(d->errorLabel()->Visible());
  d->rememberCheck()->SetValue(true);
  d->username()->SetText(std::string(200, 'u'));
  d->password()->SetText(std::string(60, 'p'));
  d->PushButton1()->Push();
  EXPECT_EQ(boxes.size(), 1u) << "a text the wire would cut is refused";
  EXPECT_FALSE(d->IsClosed());
  d->username()->SetText("");
  d->password()->SetText("");
  d->PushButton1()->Push();  // empty fields: ":" goes out
  EXPECT_TRUE(d->IsClosed());
  const auto sent = Sent(t);
  ASSERT_EQ(Types(sent), std::vector<std::string> {"autr"});
  EXPECT_EQ(sent[0].body, std::string(1, char(1)) + enciphered(":"));
  EXPECT_EQ(Pref::autoauthlist, (Pref::TextList {fw::String::Uppercase(key), "other:1"})) << "the key keeps its case";
  EXPECT_EQ(Pref::autoauthlistPass, (Pref::TextList {enciphered(":"), "kept"}));
}

TEST_F(LogonDialogsTest, ASecondServersRequestWaitsAndARepeatedOneShowsTheError) {
  Tab& a = LogOn(false);
  Tab& b = LogOn(true);
  authenticate::Ask(*a.room, false);
  auto first = authenticate::IfOpen();
  ASSERT_TRUE(first);
  first->username()->SetText("typed");
  authenticate::Ask(*b.room, false);
  EXPECT_EQ(authenticate::IfOpen(), first) << "the open dialog still answers the first server";
  EXPECT_EQ(authenticate::Waiting(), 1u);
  authenticate::Ask(*a.room, true);
  EXPECT_EQ(first->username()->Text(), "typed");
  EXPECT_TRUE(first->errorLabel()->Visible());
  first->PushButton2()->Push();  // Cancel: nothing sent, the next server is asked
  EXPECT_TRUE(RunLoopUntil([&] { return authenticate::IfOpen() && authenticate::IfOpen() != first; }, 10000));
  auto second = authenticate::IfOpen();
  EXPECT_EQ(second->Answering(), b.room.get());
  EXPECT_EQ(second->username()->Text(), "") << "a fresh dialog";
  second->username()->SetText("bob");
  second->password()->SetText("pw");
  EXPECT_TRUE(Globals::DialogKey(second.get(), "\r"));
  const auto sent = Sent(b);  // the shown tab's; the first server's bytes are in by then too
  EXPECT_EQ(a.server->Received().find("autr", a.mark), std::string::npos) << "nothing to the first server";
  ASSERT_EQ(Types(sent), std::vector<std::string> {"autr"});
  EXPECT_EQ(sent[0].body.substr(1), enciphered("bob:pw"));
}

TEST_F(LogonDialogsTest, TheOperatorDialogSendsToTheTabShownAtOkAndTheRoomKeyLocksAndUnlocks) {
  Tab& t = LogOn(false);
  auto d = OperatorDialog::Instance();
  d->Show();
  EXPECT_EQ(d->Title(), "Operator");
  d->PushButton1()->Push();  // an empty password still asks, with an empty text
  const auto sent = Sent(t);
  ASSERT_EQ(Types(sent), std::vector<std::string> {"susr"});
  EXPECT_EQ(sent[0].body, std::string(1, '\0'));
  EXPECT_EQ(t.room->password, "");

  auto again = OperatorDialog::Instance();
  EXPECT_NE(again, d) << "a closed dialog is made anew";
  again->EditField1()->SetText("opsecret");
  again->PushButton1()->Push();
  EXPECT_EQ(t.room->password, enciphered("opsecret"));
  EXPECT_EQ(Sent(t)[0].body.substr(1), enciphered("opsecret"));

  bool locked = false;
  struct Step {
    bool isLocked;
    std::string typed;
    bool lockAfter;
    std::string keyAfter;
  } steps[] = {{false, "", false, ""}, {false, "Key1", true, "Key1"}, {true, "key1", true, "Key1"},
               {true, "Key1", false, ""}};
  for (const auto& s : steps) {
    auto k = OperatorDialog::Instance();
    k->authorlock = true;
    k->ISlocked = s.isLocked;
    k->SetAuthorLock = [&](bool on) { locked = on; };
    k->EditField1()->SetText(s.typed);
    k->PushButton1()->Push();
    EXPECT_TRUE(k->IsClosed());
    EXPECT_EQ(locked, s.lockAfter) << s.typed;
    EXPECT_EQ(t.room->ROOMINFOpassword, s.keyAfter) << s.typed;
  }
  EXPECT_EQ(Types(Sent(t)), std::vector<std::string> {}) << "the room key goes out only with the room";
}

}  // namespace
}  // namespace kc_test
