// The connect, log-on and operator dialogs in the real main window with the program's
// installs, on tabs logged on to scripted servers: what they fill in, what they remember
// and what reaches the server.
#include "app/AppDialogs.h"
#include "app/LogonSide.h"
#include "app/RoomInputSide.h"
#include "room/input/RoomInputHooks.h"
#include "net/HTTP11Socket.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "ui/controls/SuperListBox.h"
#include "windows/prefs/PrefsServices.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "services/logon/Connect.h"
#include "services/logon/HTTPAuthWindow.h"
#include "services/logon/OperatorDialog.h"
#include "services/logon/LogonShared.h"
#include "platform/base/Localization.h"
#include "services/logon/PasswordLists.h"
#include "services/logon/authenticate.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "wire/KeldarCrypt.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/XFrameHints.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <regex>
#include <tuple>
#include <utility>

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
  // A server that asks every request for a Digest log-in.
  static kc_test::HttpReply AskForLogIn(const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(401, "no", {"WWW-Authenticate: Digest realm=\"staff\", nonce=\"n\", qop=\"auth\""});
  }
  // Asks for the page while each log-in window on screen is handed to answer, from a timer
  // (the window is modal: the test's own wait cannot end it); the page's status, 0 when
  // none came.
  static int64_t StatusOfPage(const std::string& url, const std::function<void(HTTPAuthWindow&)>& answer) {
    fw::Timer timer;
    timer.SetPeriod(20);
    timer.Action = [&](fw::Timer&) {
      for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
        if (auto w = std::dynamic_pointer_cast<HTTPAuthWindow>(fw::App().WindowAt(i)); w && !w->IsClosed() && w->OnScreen())
          answer(*w);
    };
    timer.SetRunMode(fw::Timer::Mode::Multiple);
    struct Page : HTTP11Socket {
      int64_t status = 0;
      void Event_PageReceived(const std::string&, int64_t code, const HTTPHeaders&, const std::string&) override { status = code; }
    };
    auto page = std::make_shared<Page>();
    page->Get(url);
    RunLoopUntil([&] { return page->status != 0; }, 20000);
    timer.SetRunMode(fw::Timer::Mode::Off);
    return page->status;
  }
  // The saved log-ons window opened from the preferences window's button and shown, with
  // where its list stands in the window's pixels, read back from the pointer; the window may
  // still be placed after it maps, so the reading counts once two in a row agree.
  struct ShownList {
    std::shared_ptr<AuthPasswords> window;
    XObserver::WindowId xid {};
    int left {}, top {};
  };
  static std::optional<ShownList> showSavedLogOns(XPointer& pointer, XObserver& x) {
    PrefsServices::Current().ShowAuthPasswords();
    ShownList shown {AuthPasswords::IfOpen()};
    if (!shown.window) return std::nullopt;
    shown.window->Show();
    std::optional<XObserver::WindowId> xid;
    if (!RunLoopUntil([&] { return (xid = x.MappedWindowTitleStarting(getpid(), shown.window->Title())).has_value(); },
                      10000))
      return std::nullopt;
    shown.xid = *xid;
    auto list = shown.window->List();
    std::optional<std::pair<int, int>> last;
    if (!RunLoopUntil([&] {
          int64_t px = 0, py = 0;
          if (!pointer.MoveTo(*xid, 100, 60) || !list->PointerPosition(px, py)) return false;
          const std::pair<int, int> now {100 - int(px), 60 - int(py)};
          const bool settled = last == now;
          last = now;
          std::tie(shown.left, shown.top) = now;
          return settled;
        }, 5000))
      return std::nullopt;
    return shown;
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

// A press on an offline tab's room, as the program's room input hands it on: the connect
// window with that tab's server and its room.
TEST_F(LogonDialogsTest, AnOfflineTabsRoomOpensConnectWithItsServerAndRoom) {
  InstallRoomInput();
  w->currentroom->Kaddy = "garden.example";
  w->currentroom->Kport = 7000;
  RoomInputHooks::Current().ShowConnect(9);
  auto d = Connect::IfOpen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->address1()->Text(), "garden.example:7000");
  EXPECT_EQ(d->roomid()->Text(), "9");
  d->roomid()->SetText("3");
  RoomInputHooks::Current().ShowConnect(0);
  EXPECT_EQ(Connect::IfOpen(), d) << "the open window comes forward";
  EXPECT_EQ(d->roomid()->Text(), "3") << "a room id of 0 leaves the field";
  RoomInputHooks::Install(nullptr);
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

// A server asking for the log-on again at each Cancel: once the user has closed the dialog
// without an answer (Escape, its close box or Cancel), that connection's further requests
// open no dialog and send nothing, and the chat log says so once. After an OK that the
// server refuses, the dialog opens afresh with the error line.
TEST_F(LogonDialogsTest, AServerAskingAgainAfterACancelGetsNoDialogAndAfterARefusedOkTheErrorLine) {
  const std::string again = "The server asks again for a user name and password. Disconnect and reconnect (File menu) to be asked anew.";
  XObserver x;
  ASSERT_TRUE(x.Ok());
  struct Case {
    const char* way;
    std::function<void(authenticate&)> close;
  } cases[] = {
      {"Escape", [](authenticate& d) { EXPECT_TRUE(Globals::DialogKey(&d, std::string(1, char(27)))); }},
      {"the close box",
       [&x](authenticate& d) {
         std::optional<XObserver::WindowId> shown;
         ASSERT_TRUE(RunLoopUntil([&] { return (shown = x.MappedWindowTitled(getpid(), d.Title())).has_value(); }, 10000));
         EXPECT_TRUE(x.SendDelete(*shown));
         EXPECT_TRUE(RunLoopUntil([&] { return d.IsClosed(); }, 10000));
       }},
      {"Cancel", [](authenticate& d) { d.PushButton2()->Push(); }},
  };
  for (const auto& c : cases) {
    Tab& t = LogOn(false);
    t.server->Send(Message(T("auth"), "", 0, false));
    ASSERT_TRUE(RunLoopUntil([&] { return authenticate::IfOpen() != nullptr; }, 10000)) << c.way;
    auto d = authenticate::IfOpen();
    c.close(*d);
    ASSERT_TRUE(d->IsClosed()) << c.way;
    // The requests are handled before the ping behind them is answered.
    t.server->Send(Message(T("auth"), "", 0, false) + Message(T("auth"), "", 0, false) +
                   Message(T("auth"), "", 0, false) + Message(T("ping"), "", 0, false));
    std::vector<std::string> sent;
    ASSERT_TRUE(RunLoopUntil([&] {
      sent.clear();
      for (const auto& m : SplitMessages(t.server->Received(), false, t.mark))
        if (m.type == "pong" || !IsOwnTraffic(m.type)) sent.push_back(m.type);
      return std::find(sent.begin(), sent.end(), "pong") != sent.end();
    }, 20000)) << c.way;
    EXPECT_EQ(sent, std::vector<std::string> {"pong"}) << c.way << ": nothing else went out";
    EXPECT_FALSE(authenticate::IfOpen()) << c.way << ": the dialog came back";
    EXPECT_EQ(std::count(Lines().begin(), Lines().end(), std::make_pair(again, uint32_t(0xFF8C00))), 1)
        << c.way << testing::PrintToString(Lines());
    t.room->disconnect();
  }

  Tab& t = LogOn(false);
  t.server->Send(Message(T("auth"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return authenticate::IfOpen() != nullptr; }, 10000));
  auto first = authenticate::IfOpen();
  first->username()->SetText("ann");
  first->password()->SetText("wrong");
  first->PushButton1()->Push();
  ASSERT_TRUE(first->IsClosed());
  t.server->Send(Message(T("auth"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return authenticate::IfOpen() && authenticate::IfOpen() != first; }, 10000))
      << "a refused answer asks again";
  auto second = authenticate::IfOpen();
  EXPECT_TRUE(second->errorLabel()->Visible());
  EXPECT_EQ(second->errorLabel()->Text(), "Access credentials incorrect. Please try again.");
  {
    // The error line shows whole in the shown dialog, above the buttons.
    ASSERT_TRUE(RunLoopUntil([&] { return x.MappedWindowTitled(getpid(), second->Title()).has_value(); }, 10000));
    auto label = second->errorLabel();
    EXPECT_TRUE(fw::LabelWraps(*label));
    EXPECT_LE(fw::LabelNeededHeight(*label, label->Width()), label->Height()) << "the line is cut";
    EXPECT_LE(fw::LabelNeededWidth(*label), 2 * label->Width()) << "two lines at the most";
    for (const auto& button : {second->PushButton1(), second->PushButton2()}) {
      EXPECT_GE(button->Top(), label->Top() + label->Height()) << button->Name();
      EXPECT_LE(button->Top() + button->Height(), second->Height()) << button->Name();
    }
  }
  EXPECT_EQ(second->username()->Text(), "") << "a fresh dialog";
  const auto sent = Sent(t);
  ASSERT_EQ(Types(sent), std::vector<std::string> {"autr"});
  EXPECT_EQ(sent[0].body.substr(1), enciphered("ann:wrong"));
  for (const auto& line : Lines()) EXPECT_NE(line.first, again);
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

// A password longer than the server takes is refused with the interface text of the
// language in use, the byte count filled in; nothing goes out.
TEST_F(LogonDialogsTest, ATooLongOperatorPasswordIsRefusedInTheInterfaceLanguage) {
  Tab& t = LogOn(false);
  fw::Localization::AddTranslation("xx", "Strings.toolongforserver", "Zu lang: %1 Bytes gehen hoechstens.");
  fw::Localization::SetInterfaceLanguage("xx");
  auto d = OperatorDialog::Instance();
  d->Show();
  d->EditField1()->SetText(std::string(Logon::kMaxWireBytes + 1, 'p'));
  d->PushButton1()->Push();
  fw::Localization::SetInterfaceLanguage("");
  fw::Localization::ClearTranslations();
  EXPECT_EQ(boxes, std::vector<std::string> {"Zu lang: 255 Bytes gehen hoechstens."});
  EXPECT_TRUE(Sent(t).empty());
}

// The HTTP client's prompt as the program installs it: a window per challenge, filled here
// while it waits modally; the request goes again with the typed pair.
TEST_F(LogonDialogsTest, AnHttpChallengeOpensTheLogInWindowAndItsAnswerIsSent) {
  HTTP11Socket::authentications.clear();
  kc_test::HttpTestServer server([](const kc_test::HttpRequest& r) {
    // The directives in their order, an 8-digit client nonce and no algorithm directive.
    static const std::regex kForm(R"re(Digest username="ann", realm="staff", nonce="n", uri="/staff/", qop=auth, )re"
                                  R"re(nc=00000001, cnonce="[0-9a-f]{8}", response="[0-9a-f]{32}")re");
    if (std::regex_match(r.Header("Authorization"), kForm)) return kc_test::HttpReply::Full(200, "in");
    return kc_test::HttpReply::Full(401, "no", {"WWW-Authenticate: Digest realm=\"staff\", nonce=\"n\", qop=\"auth\""});
  });
  std::string message;
  fw::Timer answer;
  answer.SetPeriod(20);
  answer.Action = [&](fw::Timer&) {
    for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
      if (auto w = std::dynamic_pointer_cast<HTTPAuthWindow>(fw::App().WindowAt(i)); w && !w->IsClosed()) {
        message = w->Label1()->Text();
        w->username()->SetText("ann");
        w->password()->SetText("pw");
        // Every prompt is answered: a refused answer ends in the server's "no", not a window left open.
        w->PushButton2()->Push();
      }
  };
  answer.SetRunMode(fw::Timer::Mode::Multiple);
  struct Page : HTTP11Socket {
    std::string body;
    void Event_PageReceived(const std::string&, int64_t, const HTTPHeaders&, const std::string& content) override {
      body = content;
    }
  };
  auto page = std::make_shared<Page>();
  page->Get(server.BaseURL() + "/staff/");
  ASSERT_TRUE(RunLoopUntil([&] { return !page->body.empty(); }, 20000));
  EXPECT_EQ(page->body, "in");
  answer.SetRunMode(fw::Timer::Mode::Off);
  EXPECT_EQ(message, "The server 127.0.0.1:" + std::to_string(server.Port()) + " at staff requires a username and password.");
  HTTP11Socket::authentications.clear();
}

// The realm a server names shows in the window's message as the server wrote it, "&" and
// all, as the toolkit's label holds it; Cancel gives the server's refusal back.
TEST_F(LogonDialogsTest, TheRealmShowsInTheLogInWindowAsTheServerWroteIt) {
  for (const std::string realm : {"Staff && Guests", "R&D", "&"}) {
    HTTP11Socket::authentications.clear();
    kc_test::HttpTestServer server([&](const kc_test::HttpRequest&) {
      return kc_test::HttpReply::Full(401, "no", {"WWW-Authenticate: Digest realm=\"" + realm + "\", nonce=\"n\", qop=\"auth\""});
    });
    std::string shown;
    EXPECT_EQ(StatusOfPage(server.BaseURL() + "/staff/", [&](HTTPAuthWindow& w) {
      shown = ShownText(*w.Label1());
      w.PushButton1()->Push();
    }), 401);
    EXPECT_EQ(shown, "The server 127.0.0.1:" + std::to_string(server.Port()) + " at " + realm +
                         " requires a username and password.");
  }
  HTTP11Socket::authentications.clear();
}

// An answer given for a folder of a host serves it again whatever the letter case in which
// a later address writes the host and the folder: the window does not ask a second time.
TEST_F(LogonDialogsTest, AnHttpAnswerServesItsFolderWhateverTheLetterCaseOfTheAddress) {
  HTTP11Socket::authentications.clear();
  kc_test::HttpTestServer server([](const kc_test::HttpRequest& r) {
    if (r.Header("Authorization").rfind("Digest username=\"ann\"", 0) == 0) return kc_test::HttpReply::Full(200, "in");
    return AskForLogIn(r);
  });
  int windows = 0;
  const auto answer = [&](HTTPAuthWindow& w) {
    ++windows;
    w.username()->SetText("ann");
    w.password()->SetText("pw");
    w.PushButton2()->Push();
  };
  const std::string port = std::to_string(server.Port());
  EXPECT_EQ(StatusOfPage("http://localhost:" + port + "/staff/a.html", answer), 200);
  EXPECT_EQ(StatusOfPage("http://LOCALHOST:" + port + "/Staff/b.html", answer), 200);
  EXPECT_EQ(windows, 1);
  HTTP11Socket::authentications.clear();
}

// Keys typed on the shown log-in window: Return in the password field answers with what
// the fields hold, Escape cancels, and the page then comes as the server refused it.
TEST_F(LogonDialogsTest, ReturnInTheLogInWindowAnswersAndEscapeCancels) {
  kc_test::HttpTestServer server([](const kc_test::HttpRequest& r) {
    if (r.Header("Authorization").rfind("Digest username=\"ann\"", 0) == 0) return kc_test::HttpReply::Full(200, "in");
    return AskForLogIn(r);
  });
  XObserver x;
  ASSERT_TRUE(x.Ok());
  struct Case {
    const char* key;
    int64_t status;
  } cases[] = {{"Return", 200}, {"Escape", 401}};
  for (const auto& c : cases) {
    HTTP11Socket::authentications.clear();
    // Steps from the timer, each once the window shows what the one before did: focus,
    // the two fields typed, then the key. A refused answer's next window is closed.
    enum { Focusing, Typing, Pressed } step = Focusing;
    bool typed = false, refused = false, stuck = false;
    const HTTPAuthWindow* typedInto = nullptr;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    const int64_t status = StatusOfPage(server.BaseURL() + "/staff/", [&](HTTPAuthWindow& w) {
      refused = refused || (typedInto && typedInto != &w);
      stuck = stuck || (!refused && std::chrono::steady_clock::now() > giveUp);
      if (refused || stuck) {
        w.Close();
        return;
      }
      const auto shown = x.MappedWindowTitled(getpid(), "Authentication Required");
      if (!shown || step == Pressed) return;
      if (step == Focusing) {
        if (!x.HasFocus(*shown) || !w.username()->HasFocus()) {
          x.Focus(*shown);
          return;
        }
        typedInto = &w;
        if (x.TypeText("ann") && x.PressKey("Tab") && x.TypeText("pw")) step = Typing;
        return;
      }
      if (w.username()->Text() != "ann" || w.password()->Text() != "pw" || !w.password()->HasFocus()) return;
      typed = x.PressKey(c.key);
      step = Pressed;
    });
    EXPECT_FALSE(refused) << c.key << ": the answer was refused";
    EXPECT_FALSE(stuck) << c.key << ": the window took no key";
    EXPECT_TRUE(typed) << c.key;
    EXPECT_EQ(status, c.status) << c.key;
  }
  HTTP11Socket::authentications.clear();
}

// The log-in window's message can be selected with the pointer, to be copied, while the
// user name field keeps the keyboard.
TEST_F(LogonDialogsTest, TheLogInWindowsMessageIsSelectedByADragAndTheNameFieldKeepsTheKeys) {
  HTTP11Socket::authentications.clear();
  kc_test::HttpTestServer server(AskForLogIn);
  XObserver x;
  ASSERT_TRUE(x.Ok());
  bool dragged = false, nameHadFocus = false;
  std::chrono::steady_clock::time_point giveUp;
  std::string selected;
  const bool answered = StatusOfPage(server.BaseURL() + "/staff/", [&](HTTPAuthWindow& w) {
    if (!dragged) {
      const auto shown = x.MappedWindowTitled(getpid(), "Authentication Required");
      if (!shown) return;
      // The window's own keyboard focus: whether the display has given the window the keys yet
      // depends on what else is on screen.
      nameHadFocus = w.Focus() == w.username().get();
      // Across the message's first line, from its start.
      dragged = x.MoveTo(*shown, 22, 18) && x.Button(true);
      for (int px = 40; dragged && px <= 200; px += 20) dragged = x.MoveTo(*shown, px, 20);
      dragged = dragged && x.Button(false);
      giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      return;
    }
    selected = w.Label1()->SelectedText();
    if (selected.empty() && std::chrono::steady_clock::now() < giveUp) return;
    nameHadFocus = nameHadFocus && w.Focus() == w.username().get();
    w.PushButton1()->Push();
  }) != 0;
  for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
    if (auto w = std::dynamic_pointer_cast<HTTPAuthWindow>(fw::App().WindowAt(i)); w && !w->IsClosed()) w->Close();
  ASSERT_TRUE(answered);
  EXPECT_TRUE(dragged);
  EXPECT_EQ(selected.rfind("The server ", 0), 0u) << selected;
  EXPECT_TRUE(nameHadFocus) << "the user name field lost the keys";
  HTTP11Socket::authentications.clear();
}

// The frames the log-on window and the HTTP log-in window ask of the window manager: a
// title bar with a close and a minimise box for the log-on, a close box alone for the
// log-in; neither a maximise box nor a resize frame.
TEST_F(LogonDialogsTest, TheLogOnAndLogInWindowsAskForTheirBoxes) {
  XObserver x;
  ASSERT_TRUE(x.Ok());
  auto asks = [](const std::optional<FrameRequest>& f, bool minimise) {
    return f && f->titleBar && f->close && f->minimise == minimise && !f->maximise && !f->resize;
  };
  Tab& t = LogOn(false);
  authenticate::Ask(*t.room, false);
  auto logOn = authenticate::IfOpen();
  ASSERT_TRUE(logOn);
  std::optional<FrameRequest> f;
  EXPECT_TRUE(RunLoopUntil([&] {
    const auto shown = x.MappedWindowTitled(getpid(), logOn->Title());
    return shown && asks(f = FrameRequestOf(*shown), true);
  }, 10000)) << "the log-on window asks for " << Described(f);
  logOn->PushButton2()->Push();

  HTTP11Socket::authentications.clear();
  kc_test::HttpTestServer server(AskForLogIn);
  std::optional<FrameRequest> logIn;
  EXPECT_NE(StatusOfPage(server.BaseURL() + "/staff/", [&](HTTPAuthWindow& w) {
    // The hints are set before the window maps.
    const auto shown = x.MappedWindowTitled(getpid(), "Authentication Required");
    if (!shown) return;
    logIn = FrameRequestOf(*shown);
    w.PushButton2()->Push();
  }), 0);
  EXPECT_TRUE(asks(logIn, false)) << "the log-in window asks for " << Described(logIn);
  HTTP11Socket::authentications.clear();
}

// Over https a challenge whose body comes without a length ends with the connection's
// content and is delivered as it came: no log-in window, the 401 page reaches its owner.
TEST_F(LogonDialogsTest, AnHttpsChallengeWithoutALengthIsDeliveredWithoutTheLogInWindow) {
  HTTP11Socket::authentications.clear();
  const std::string keptCA = HTTP11Socket::sExtraCAFile;
  HTTP11Socket::sExtraCAFile = kc_test::TestCerts().caFile;
  kc_test::HttpTestServer server([](const kc_test::HttpRequest&) {
    kc_test::HttpReply reply;
    reply.chunks = {kc_test::HttpTestServer::StatusLine(401) +
                    "WWW-Authenticate: Digest realm=\"staff\", nonce=\"n\", qop=\"auth\"\r\n"
                    "Transfer-Encoding: chunked\r\nContent-Type: text/plain\r\n\r\n" +
                    kc_test::HttpTestServer::Chunked("no entry", 3)};
    return reply;
  }, true);
  int windows = 0;
  fw::Timer watch;
  watch.SetPeriod(20);
  watch.Action = [&](fw::Timer&) {
    for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
      if (auto w = std::dynamic_pointer_cast<HTTPAuthWindow>(fw::App().WindowAt(i)); w && !w->IsClosed()) {
        ++windows;
        w->PushButton1()->Push();
      }
  };
  watch.SetRunMode(fw::Timer::Mode::Multiple);
  struct Page : HTTP11Socket {
    std::string body;
    int64_t status = 0;
    void Event_PageReceived(const std::string&, int64_t code, const HTTPHeaders&, const std::string& content) override {
      status = code;
      body = content;
    }
  };
  auto page = std::make_shared<Page>();
  page->Get(server.BaseURL() + "/staff/");
  const bool delivered = RunLoopUntil([&] { return !page->body.empty(); }, 20000);
  watch.SetRunMode(fw::Timer::Mode::Off);
  HTTP11Socket::sExtraCAFile = keptCA;
  ASSERT_TRUE(delivered);
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(page->status, 401);
  EXPECT_EQ(page->body, "no entry");
  EXPECT_EQ(server.RequestCount(), 1u);
  HTTP11Socket::authentications.clear();
}

// The saved log-ons as the preferences window's button opens them: masked, deleted by
// selection, and written back by key so that an entry saved meanwhile stays.
TEST_F(LogonDialogsTest, TheSavedLogOnsWindowEditsAndDeletesByKey) {
  Pref::autoauthlist = {"a:1", "b:2", "c:3", "d:4", "e:5"};
  Pref::autoauthlistPass.clear();
  for (const char* p : {"u:1", "u:2", "u:3", "u:4", "u:5"}) Pref::autoauthlistPass.push_back(enciphered(p));
  PrefsServices::Current().ShowAuthPasswords();
  auto w = AuthPasswords::IfOpen();
  ASSERT_TRUE(w);
  auto list = w->List();
  ASSERT_EQ(list->RowCount(), 5);
  EXPECT_EQ(list->CellValueAt(2, 1), "u:3");
  EXPECT_FALSE(w->PushButton1()->Enabled());
  for (int64_t row : {0, 2, 3}) list->SetSelected(row, true);
  list->Change(*list);
  EXPECT_TRUE(w->PushButton1()->Enabled());
  w->PushButton1()->Push();
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->CellValueAt(0, 0), "b:2");
  list->SetCellValueAt(1, 1, "new:pw");
  // Saved by the log-on dialog while the window is open.
  Pref::autoauthlist.push_back("f:6");
  Pref::autoauthlistPass.push_back(enciphered("u:6"));
  w->Close();
  EXPECT_EQ(Pref::autoauthlist, (Pref::TextList {"b:2", "e:5", "f:6"}));
  EXPECT_EQ(Pref::autoauthlistPass, (Pref::TextList {enciphered("u:2"), enciphered("new:pw"), enciphered("u:6")}));
}

// The user's own edits and deletions reach the settings although the log-on dialog saved new
// passwords for two of the shown entries meanwhile, and two equal entries keep their own edits.
// The deletion is made as a person makes it: a click on the row, a click on Delete.
TEST_F(LogonDialogsTest, TheSavedLogOnsWindowKeepsTheUsersEditsOfEntriesChangedMeanwhile) {
  DisplayLock lock {"pointer"};
  XPointer pointer;
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  XObserver x;
  Pref::autoauthlist = {"a:1", "b:2", "b:2", "c:3"};
  Pref::autoauthlistPass.clear();
  for (const char* p : {"u:1", "u:2", "u:2", "u:3"}) Pref::autoauthlistPass.push_back(enciphered(p));
  const auto shown = showSavedLogOns(pointer, x);
  ASSERT_TRUE(shown);
  auto w = shown->window;
  auto list = w->List();
  const auto xid = shown->xid;
  const int left = shown->left, top = shown->top;
  const int64_t rh = list->RowHeight();
  ASSERT_TRUE(pointer.Click(xid, left + 40, top + int(rh + rh * 3 + rh / 2)));
  ASSERT_TRUE(RunLoopUntil([&] { return w->PushButton1()->Enabled(); }, 5000)) << "a clicked row leaves Delete off";
  ASSERT_TRUE(pointer.Click(xid, left + 215 + 42, top + 166 + 11));
  ASSERT_TRUE(RunLoopUntil([&] { return list->RowCount() == 3; }, 5000));
  x.ParkPointer();
  authenticate::Remember("a:1", enciphered("n:1"));
  authenticate::Remember("c:3", enciphered("n:3"));
  list->SetCellValueAt(0, 1, "mine:1");
  list->SetCellValueAt(1, 1, "p:first");
  list->SetCellValueAt(2, 1, "p:second");
  w->Close();
  EXPECT_EQ(Pref::autoauthlist, (Pref::TextList {"a:1", "b:2", "b:2"}));
  EXPECT_EQ(Pref::autoauthlistPass,
            (Pref::TextList {enciphered("mine:1"), enciphered("p:first"), enciphered("p:second")}));
}

// A saved password is never drawn: every cell of the password column shows the same six
// asterisks from the cell's left edge, whatever the password's length, an empty one too.
TEST_F(LogonDialogsTest, TheSavedLogOnsWindowDrawsEveryPasswordAsTheSameSixAsterisks) {
  DisplayLock lock {"pointer"};
  XPointer pointer;
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  XObserver x;
  Pref::autoauthlist = {"a:1", "b:2", "c:3"};
  Pref::autoauthlistPass.clear();
  for (const char* p : {"u:x", "", "someone:a much longer password than the others"})
    Pref::autoauthlistPass.push_back(enciphered(p));
  const auto shown = showSavedLogOns(pointer, x);
  ASSERT_TRUE(shown);
  x.ParkPointer();
  auto list = shown->window->List();
  const int rh = int(list->RowHeight()), cellLeft = shown->left + int(list->ColumnWidth(0));
  const int cellWidth = int(list->ColumnWidth(1));
  const auto cellTop = [&](int row) { return shown->top + rh * (row + 1); };  // below the heading
  // The first column of the cell, from its left, that holds ink: a pixel unlike the cell's
  // background at its right end.
  const auto firstInk = [&](const XObserver::Image& img, int row) {
    const uint32_t background = img.At(cellLeft + cellWidth - 2, cellTop(row) + 1);
    for (int dx = 0; dx < cellWidth - 2; ++dx)
      for (int dy = 0; dy < rh; ++dy)
        if (img.At(cellLeft + dx, cellTop(row) + dy) != background) return dx;
    return -1;
  };
  std::optional<XObserver::Image> img;
  ASSERT_TRUE(RunLoopUntil([&] { return (img = x.Grab(shown->xid)) && firstInk(*img, 0) >= 0; }, 10000))
      << "nothing is drawn in the password column";
  for (int row : {1, 2}) {
    // The cell of row r against the one of row 0, pixel by pixel.
    int64_t differ = 0;
    for (int dy = 0; dy < rh; ++dy)
      for (int dx = 0; dx < cellWidth; ++dx)
        differ += img->At(cellLeft + dx, cellTop(row) + dy) != img->At(cellLeft + dx, cellTop(0) + dy);
    EXPECT_EQ(differ, 0) << "row " << row << " draws its password otherwise";
  }
  EXPECT_LE(firstInk(*img, 0), 1) << "the asterisks do not start at the cell's left edge";
  shown->window->Close();
  EXPECT_EQ(Pref::autoauthlistPass[2], enciphered("someone:a much longer password than the others"));
}

}  // namespace
}  // namespace kc_test
