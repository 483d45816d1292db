// The start-up's and a theme switch's view of the real main window, with the hooks the
// program installs: the fit hold, the authoring button and the shown room's connection mark
// reach the window; a switch recolours its chat field, user count and status line.
#include "tests/mainwindow/MainWindowFixture.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/MainWindowSide.h"
#include "core/Pref.h"
#include "core/ScriptHosts.h"
#include "core/Strings.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/gui/Label.h"
#include "platform/loop/Thread.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/support/ChatServerSeen.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/UrgentWatch.h"
#include "ui/Theme.h"

namespace kc_test {
namespace {

class MainWindowSideTest : public MainWindowTest {
protected:
  void TearDown() override {
    Theme::SetTheme("classic");
    MainWindowTest::TearDown();
  }
  MainWindowSide side;
};

TEST_F(MainWindowSideTest, TheStartUpStepsReachTheWindow) {
  for (bool hold : {true, false}) {
    side.SetFitHold(hold);
    EXPECT_EQ(w->fuckerSnatch, hold);
  }
  auto bar = w->MainToolbar1();
  bar->AppendItem(Strings::authoringmode(), "author");
  for (bool enabled : {false, true}) {
    side.SetAuthoringButtonEnabled(enabled);
    EXPECT_EQ(bar->buttons.back()->enabled, enabled);
  }
  w->currentroom->error = false;
  side.MarkShownRoomUnconnected();
  EXPECT_TRUE(w->currentroom->error);
}

TEST_F(MainWindowSideTest, AThemeSwitchRecoloursTheChatFieldAndTheLabels) {
  Theme::SetTheme("dark");
  EXPECT_EQ(w->TextField2()->BackColor(), Theme::GetColor("bg_panel"));
  EXPECT_EQ(w->TextField2()->TextColor(), Theme::GetColor("text_primary"));
  EXPECT_EQ(w->population()->TextColor(), Theme::GetColor("text_primary"));
  // Not connected, the status line takes the theme's text colour itself.
  EXPECT_EQ(w->StaticText2()->TextColor(), Theme::GetColor("text_primary"));
  Theme::SetTheme("light");
  EXPECT_EQ(w->TextField2()->BackColor(), Theme::GetColor("bg_panel"));
  EXPECT_EQ(w->population()->TextColor(), Theme::GetColor("text_primary"));
}

// The script host installed, with "other.invalid" naming the chat server's own machine.
struct OtherServerByName {
  OtherServerByName() {
    InstallScriptHost();
    Globals::ScriptHostResolver = [](const std::string& host) -> std::vector<std::string> {
      return host == "other.invalid" ? std::vector<std::string> {"127.0.0.1"} : std::vector<std::string> {};
    };
  }
  ~OtherServerByName() {
    Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
    UninstallScriptHost();
  }
};

// A room's script sends the user on to a chat server (by a name of the chat server's own
// machine), and the user closes the tab with File > Close Tab while the program waits for
// the old server's goodbye to leave: the closed tab says goodbye once and connects nowhere;
// the tab shown after it then connects to the same server as the first connection there.
TEST_F(MainWindowTest, ATabClosedWhileItsConnectionSaysGoodbyeGoesNowhere) {
  OtherServerByName host;
  Pref::tabLinks = false;
  ScriptedServer server, other;
  const std::string otherAddress = "other.invalid:" + std::to_string(other.Port());
  AddTab();
  auto room = w->currentroom;
  std::weak_ptr<TheRoom> closing = room;
  DialShownTab(server, false);
  (*Pref::kdns)[otherAddress] = "127.0.0.1:" + std::to_string(other.Port());
  const std::string garden =
      kc_app_test::GardenWithSpot("Gate", "ON INCHAT { \"keldar://" + otherAddress + "/7\" NETGOTO }");
  server.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) + garden +
              Message(T("rprs"), UserRecord(31, "Ann", false), 1, false) +
              Message(T("nprs"), UserRecord(5, "Me", false), 5, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->door.size() == 1; }));
  room.reset();
  // The goodbye is on its way and the old connection still open: the wait has begun.
  bool closed = false;
  UrgentWatch closer([&] {
    auto r = closing.lock();
    if (!r || !r->IsConnected() || r->fullyloggedin) return false;
    closed = w->HandleMenu(*w->FileCloseTab());
    return true;
  });
  server.Send(Message(T("talk"), std::string("go") + '\0', 31, false));
  ASSERT_TRUE(RunLoopUntil([&] { return closer.Done(); })) << "the script's connection never said goodbye";
  EXPECT_TRUE(closed);
  EXPECT_EQ(w->roomarray.size(), 1u);
  ASSERT_TRUE(server.WaitForPeerClose()) << "the closed tab's connection stays open";
  int goodbyes = 0;
  for (const auto& m : SplitMessages(server.Received(), false, 0)) goodbyes += m.type == "bye ";
  EXPECT_EQ(goodbyes, 1);
  // The tab now shown connects to the other server: its connection is the first there.
  other.Send(Opening(false));
  w->currentroom->StartConnection(otherAddress, "Me", false);
  EXPECT_TRUE(other.WaitForBytes(140)) << "no log-on from the tab shown";
  EXPECT_EQ(other.Accepted(), 1) << "the closed tab connected too";
}

// The shown tab's server and the one its room's script sends the user on to, by a name of
// the chat server's own machine, with the welcome into a garden whose gate runs the script.
struct ServerAndOther {
  ServerAndOther() {
    Pref::tabLinks = false;
    if (!Pref::kdns) Pref::kdns.emplace();
    (*Pref::kdns)[otherAddress] = "127.0.0.1:" + std::to_string(other.Port());
  }
  std::string GardenWelcome(const std::string& script) const {
    return Message(T("uSta"), std::string(2, '\0'), 5, false) + kc_app_test::GardenWithSpot("Gate", script) +
           Message(T("rprs"), UserRecord(31, "Ann", false), 1, false) +
           Message(T("nprs"), UserRecord(5, "Me", false), 5, false) + Message(T("endr"), "", 0, false);
  }
  OtherServerByName host;
  ScriptedServer server, other;
  const std::string otherAddress = "other.invalid:" + std::to_string(other.Port());
};

// Ctrl+Shift+W closes a tab while its room's script keeps asking to move: Ctrl is held as its
// moves are answered, and the server's echo of the script's line, which would ask again, is
// held until the first move waits for the old server's goodbye. The tab closed inside that wait
// is never logged on again, no other tab takes its moves, and none is added for them.
TEST_F(MainWindowTest, ATabClosedWhileItsScriptKeepsAskingToMoveIsNeverLoggedOnAgain) {
  ServerAndOther servers;
  ScriptedServer& server = servers.server;
  AddTab();
  auto room = w->currentroom;
  std::weak_ptr<TheRoom> closing = room;
  DialShownTab(server, false);
  server.Send(servers.GardenWelcome("ON INCHAT { \"keldar://" + servers.otherAddress + "/7\" NETGOTO \"again\" SAY }"));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->door.size() == 1; }));
  const auto lookups = room->KeldarControl->hostLookups;
  room.reset();
  HoldControl(true);
  bool askedAgain = false, closed = false;
  UrgentWatch closer([&] {
    auto r = closing.lock();
    if (!r || !r->IsConnected() || r->fullyloggedin) return false;
    // Inside the wait the echo is let through, then the tab closes: a connection that has said
    // goodbye hands its room no more lines, so the left room's script does not ask again.
    const int64_t asked = r->KeldarControl->mNetgotoAsked;
    server.Send(Message(T("talk"), std::string("again") + '\0', 5, false));
    fw::DoEvents(0);
    askedAgain = r->KeldarControl && r->KeldarControl->mNetgotoAsked > asked;
    r.reset();
    closed = w->HandleMenu(*w->FileCloseTab());
    return true;
  });
  server.Send(Message(T("talk"), std::string("go") + '\0', 31, false));
  ASSERT_TRUE(RunLoopUntil([&] { return closer.Done(); })) << "the asking tab never said goodbye";
  EXPECT_FALSE(askedAgain) << "the room left by its goodbye still ran its script";
  EXPECT_TRUE(closed);
  // Every move asked has been answered.
  ASSERT_TRUE(RunLoopUntil([&] { return lookups->underWay == 0; }));
  fw::DoEvents(0);
  HoldControl(false);
  EXPECT_EQ(w->roomarray.size(), 1u);
  EXPECT_TRUE(closing.expired() || closing.lock()->netDestroyed());
  EXPECT_FALSE(w->currentroom->IsConnected()) << "the tab left was sent on";
  EXPECT_EQ(servers.other.Accepted(), 0) << "a tab logged on where the closed one was sent";
}

// The script host installed, with names that resolve to the addresses given; the look-up of
// the held name waits until the gate opens.
struct GatedNames {
  struct Gate {
    std::mutex m;
    std::condition_variable opened;
    bool open = false;
    void Open() {
      {
        std::lock_guard<std::mutex> hold(m);
        open = true;
      }
      opened.notify_all();
    }
  };
  GatedNames(std::map<std::string, std::string> names, const std::string& held) {
    InstallScriptHost();
    Globals::ScriptHostResolver = [gate = gate, names = std::move(names), held](const std::string& host) {
      if (host == held) {
        std::unique_lock<std::mutex> hold(gate->m);
        gate->opened.wait(hold, [&] { return gate->open; });
      }
      const auto it = names.find(host);
      return it == names.end() ? std::vector<std::string> {} : std::vector<std::string> {it->second};
    };
  }
  ~GatedNames() {
    gate->Open();  // a look-up still held ends with the test
    fw::WaitForBackgroundWork(20000);
    Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
    UninstallScriptHost();
  }
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

// A room's script sends the user on twice in one run, to two chat servers: the second
// address, answered while the first move waits for the old server's goodbye, takes its
// place. The old server hears one goodbye, the first address no connection, and the tab
// logs on at the second. The second address's look-up is held until the wait has begun,
// and the wait until its answer has been taken, so that it always lands inside the wait.
TEST_F(MainWindowTest, TwoNetgotosInOneRunConnectOnceToTheLast) {
  GatedNames host({{"first.invalid", "127.0.0.1"}, {"second.invalid", "127.0.0.1"}}, "second.invalid");
  auto& gate = host.gate;
  Pref::tabLinks = false;
  ScriptedServer server, first, second;
  const std::string firstAddress = "first.invalid:" + std::to_string(first.Port());
  const std::string secondAddress = "second.invalid:" + std::to_string(second.Port());
  auto room = w->currentroom;
  DialShownTab(server, false);
  (*Pref::kdns)[firstAddress] = "127.0.0.1:" + std::to_string(first.Port());
  (*Pref::kdns)[secondAddress] = "127.0.0.1:" + std::to_string(second.Port());
  const std::string garden = kc_app_test::GardenWithSpot(
      "Gate", "ON INCHAT { \"keldar://" + firstAddress + "/7\" NETGOTO \"keldar://" + secondAddress + "/7\" NETGOTO }");
  server.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) + garden +
              Message(T("rprs"), UserRecord(31, "Ann", false), 1, false) +
              Message(T("nprs"), UserRecord(5, "Me", false), 5, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->door.size() == 1; }));
  first.Send(Opening(false));
  second.Send(Opening(false));
  // Inside the first move's wait (the goodbye sent, the old connection still open): the
  // second look-up is let go, and the wait held until its answer has been acted on.
  bool answeredInsideTheWait = false;
  UrgentWatch holder([&] {
    if (!room->IsConnected() || room->fullyloggedin) return false;
    gate->Open();
    answeredInsideTheWait = RunLoopUntil(
        [&] { return room->KeldarControl->mNetgotoAnswered == 2 || room->Kport == second.Port(); });
    return true;
  });
  server.Send(Message(T("talk"), std::string("go") + '\0', 31, false));
  ASSERT_TRUE(RunLoopUntil([&] { return holder.Done(); })) << "the first move never said goodbye";
  EXPECT_TRUE(answeredInsideTheWait) << "the second address was not answered";
  ASSERT_TRUE(second.WaitForBytes(140)) << "no log-on at the last address";
  second.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) +
              Message(T("nprs"), UserRecord(5, "Me", false), 5, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->Kport == second.Port(); }))
      << "the tab did not end at the last address: port " << room->Kport;
  EXPECT_EQ(first.Accepted(), 0) << "the first address was connected too";
  EXPECT_EQ(second.Accepted(), 1);
  ASSERT_TRUE(server.WaitForPeerClose());
  int goodbyes = 0;
  for (const auto& m : SplitMessages(server.Received(), false, 0)) goodbyes += m.type == "bye ";
  EXPECT_EQ(goodbyes, 1);
}

// A room's script sends the user to a host of a private network by name, which a chat server
// out on the network may not, and the user goes to a new tab while the name is looked up: once
// the look-up answers, the refusal is said in the asking tab's chat log all the same, once.
TEST_F(MainWindowTest, AMoveRefusedForItsHostAfterTheTabWasLeftIsSaidInIt) {
  const kc_test::ChatServerSeenAs outThere(kc_test::kPublicChatServer);
  GatedNames host({{"private.invalid", "192.168.0.10"}}, "private.invalid");
  Pref::tabLinks = false;
  ScriptedServer server;
  auto room = w->currentroom;
  DialShownTab(server, false);
  const std::string garden =
      kc_app_test::GardenWithSpot("Gate", "ON INCHAT { \"keldar://private.invalid:9998/7\" NETGOTO }");
  server.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) + garden +
              Message(T("rprs"), UserRecord(31, "Ann", false), 1, false) +
              Message(T("nprs"), UserRecord(5, "Me", false), 5, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->door.size() == 1; }));
  const auto lookups = room->KeldarControl->hostLookups;
  server.Send(Message(T("talk"), std::string("go") + '\0', 31, false));
  ASSERT_TRUE(RunLoopUntil([&] { return lookups->underWay == 1; })) << "the move was not asked";
  AddTab();
  ASSERT_NE(w->currentroom, room);
  host.gate->Open();
  ASSERT_TRUE(RunLoopUntil([&] { return lookups->underWay == 0; }));
  const auto said = std::count_if(recorder_->lines.begin(), recorder_->lines.end(), [](const auto& l) {
    return l.text.find("private.invalid") != std::string::npos &&
           l.text.find("a host on this machine or a private network") != std::string::npos;
  });
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(room->IsConnected()) << "the refused move took the tab away";
}

// The user quits while a room's script move waits for the old server's goodbye (the main
// window closed as File > Exit closes it): the program connects nowhere as it ends.
TEST_F(MainWindowTest, AQuitWhileAMoveSaysGoodbyeConnectsNowhere) {
  OtherServerByName host;
  Pref::tabLinks = false;
  ScriptedServer server, other;
  const std::string otherAddress = "other.invalid:" + std::to_string(other.Port());
  auto room = w->currentroom;
  std::weak_ptr<TheRoom> moving = room;
  DialShownTab(server, false);
  (*Pref::kdns)[otherAddress] = "127.0.0.1:" + std::to_string(other.Port());
  const std::string garden =
      kc_app_test::GardenWithSpot("Gate", "ON INCHAT { \"keldar://" + otherAddress + "/7\" NETGOTO }");
  server.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) + garden +
              Message(T("rprs"), UserRecord(31, "Ann", false), 1, false) +
              Message(T("nprs"), UserRecord(5, "Me", false), 5, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->door.size() == 1; }));
  room.reset();
  bool quit = false;
  UrgentWatch quitter([&] {
    auto r = moving.lock();
    if (!r || !r->IsConnected() || r->fullyloggedin) return false;
    for (const auto& tab : w->roomarray)
      if (tab) tab->error = true;
    quit = w->Close();
    return true;
  });
  server.Send(Message(T("talk"), std::string("go") + '\0', 31, false));
  ASSERT_TRUE(RunLoopUntil([&] { return quitter.Done(); })) << "the script's connection never said goodbye";
  EXPECT_TRUE(quit);
  // The watch acted inside the wait, and the loop checks this only once the wait is over.
  ASSERT_TRUE(server.WaitForPeerClose());
  const std::string port = std::to_string(other.Port());
  const auto connecting = std::count_if(recorder_->lines.begin(), recorder_->lines.end(), [&](const auto& l) {
    return l.text.find(Strings::connectingto()) != std::string::npos && l.text.find(port) != std::string::npos;
  });
  EXPECT_EQ(connecting, 0) << "the quitting program connected to the other server";
  if (auto r = moving.lock()) { EXPECT_NE(r->Kport, other.Port()) << "the quitting tab was set on the other server"; }
  EXPECT_EQ(other.Accepted(), 0);
}


// The program's application object with its menu handlers, as the program registers them,
// beside the real main window: File > Exit reaches the program's own quit.
class MainWindowQuitTest : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    RegisterAppMenuHandlers(*app);
  }
  void TearDown() override {
    AppMenuServices::Install(nullptr);
    MainWindowTest::TearDown();
    app.reset();
  }
  std::unique_ptr<AppClass> app;
};

// File > Exit clicked on the shown window while a room's script move waits for the old
// server's goodbye: the program says that goodbye and ends connecting nowhere.
TEST_F(MainWindowQuitTest, FileExitWhileAMoveSaysGoodbyeConnectsNowhere) {
  OtherServerByName host;
  Pref::tabLinks = false;
  ScriptedServer server, other;
  other.Send(Opening(false));
  const std::string otherAddress = "other.invalid:" + std::to_string(other.Port());
  auto room = w->currentroom;
  DialShownTab(server, false);
  (*Pref::kdns)[otherAddress] = "127.0.0.1:" + std::to_string(other.Port());
  const std::string garden =
      kc_app_test::GardenWithSpot("Gate", "ON INCHAT { \"keldar://" + otherAddress + "/7\" NETGOTO }");
  server.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) + garden +
              Message(T("rprs"), UserRecord(31, "Ann", false), 1, false) +
              Message(T("nprs"), UserRecord(5, "Me", false), 5, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->door.size() == 1; }));
  auto exit = MainMenuBar::Menu()->Find("FileQuit");
  ASSERT_TRUE(exit);
  ASSERT_TRUE(RunLoopUntil([&] { return exit->NativeItem() != nullptr; })) << "the window's menu has no Exit item";
  ASSERT_EQ(ShownLabel(*exit), "Exit");
  bool clicked = false;
  UrgentWatch quitter([&] {
    if (!room->IsConnected() || room->fullyloggedin) return false;
    clicked = ActivateNative(*exit);
    return true;
  });
  server.Send(Message(T("talk"), std::string("go") + '\0', 31, false));
  ASSERT_TRUE(RunLoopUntil([&] { return quitter.Done(); })) << "the script's connection never said goodbye";
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(w->IsClosed()) << "File > Exit left the window open";
  EXPECT_TRUE(Globals::appIsQuitting);
  // The watch acted inside the wait, and the loop checks this only once the wait is over.
  ASSERT_TRUE(server.WaitForPeerClose());
  int goodbyes = 0;
  for (const auto& m : SplitMessages(server.Received(), false, 0)) goodbyes += m.type == "bye ";
  EXPECT_EQ(goodbyes, 1);
  const std::string port = std::to_string(other.Port());
  const auto connecting = std::count_if(recorder_->lines.begin(), recorder_->lines.end(), [&](const auto& l) {
    return l.text.find(Strings::connectingto()) != std::string::npos && l.text.find(port) != std::string::npos;
  });
  EXPECT_EQ(connecting, 0) << "the quitting program connected to the other server";
  EXPECT_NE(room->Kport, other.Port()) << "the quitting tab was set on the other server";
  EXPECT_EQ(other.Accepted(), 0);
}

}  // namespace
}  // namespace kc_test
