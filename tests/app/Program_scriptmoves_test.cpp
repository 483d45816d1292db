// The real program moved by a room's NETGOTO between two scripted servers. A connection that
// has said goodbye carries nothing more, whatever the left room's scripts still want to say
// through the goodbye's wait, and the tab logs on at its new address and runs the next
// room's scripts there; a move asked while a script's file chooser is open moves the tab. A
// move or a page whose host is found only after the room is left is not made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "tests/app/ProgramBrowserStandIn.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/TestFiles.h"

namespace {

using namespace kc_app_test;

class ProgramScriptMoves : public LoggedOnBesideASecondServer {
protected:
  ProgramScriptMoves() : LoggedOnBesideASecondServer("scriptmoves") { KeldarCrypt::InitializeEncryption(); }

  void SetUp() override {
    LoggedOnBesideASecondServer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WaitForStartUpToSettle();
  }
  std::string Address(const kc_test::ScriptedServer& at) const {
    return &at == &server ? "keldar://testbed.invalid:" + std::to_string(server.Port()) + "/1"
                          : "keldar://second.invalid:" + std::to_string(second.Port()) + "/7";
  }
  kc_test::ScriptedServer& Other(const kc_test::ScriptedServer& at) { return &at == &server ? second : server; }
  static std::string Enter(int16_t id, const std::vector<std::string>& scripts) {
    return RoomWithSpots(id, "Room" + std::to_string(id), scripts) +
           Message(T("nprs"), Occupant(kVisitorId, kVisitorX, kVisitorY, "Visitor"), kVisitorId, false) +
           Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false);
  }
  static std::string Line(const std::string& text) { return Message(T("talk"), text + '\0', kVisitorId, false); }
  static bool Heard(kc_test::ScriptedServer& at, const std::string& text, int ms = 30000) {
    return at.WaitForText(Message(T("talk"), text + '\0', kOwnId, false), 0, ms);
  }
  // The next connection to `to` is taken, logged on and shown room 7, whose spot greets on
  // entry with the text answered: once it is heard the tab has logged on there and runs that
  // room's scripts. Each connection's greeting is its own, as the server keeps what the
  // connection before received until the next one comes.
  std::string ServeNextConnection(kc_test::ScriptedServer& to) {
    const std::string greeting = "in 7, connection " + std::to_string(++served);
    if (to.Accepted() > 0) to.NextConnection();
    to.Send(kc_test::Opening(false));
    to.WaitForReceived(140);
    to.Send(Welcome(kOwnId, RoomWithSpots(7, "Room7", {"ON ENTER { \"" + greeting + "\" SAY }"}) +
                                Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false)));
    return greeting;
  }
  int served = 0;  // connections served so far, to both servers
  // The messages the connection carried after its goodbye, by type.
  static std::string AfterGoodbye(const std::string& received) {
    std::string out;
    bool said = false;
    for (const auto& m : kc_test::SplitMessages(received, false, 140)) {
      if (said) out += "[" + m.type + "] ";
      said = said || m.type == "bye ";
    }
    return said ? out : "(no goodbye)";
  }
  std::optional<kc_test::XObserver::WindowId> Chooser() {
    std::optional<kc_test::XObserver::WindowId> box;
    WaitFor([&] {
      box = x.MappedWindowTitled(run.pid, "File Upload");
      return box && x.IsMapped(*box);
    }, 20000);
    return box;
  }
};

// The left room goes on wanting to talk through the goodbye's wait: a spot that answers each
// line the server sends (as the echo of its own would be), and one whose alarm speaks every
// tick. The old connection carries nothing after its 'bye '; the tab logs on at the other
// server and that room's script speaks there.
TEST_F(ProgramScriptMoves, NothingIsSentOnAConnectionAfterItsGoodbye) {
  struct Case {
    const char* name;
    const char* talker;  // the left room's spot that goes on talking
    int lines;           // the server's lines sent after "away", one a few milliseconds
  } cases[] = {
      {"a spot answering every line", "ON INCHAT { { \"re \" CHATSTR & SAY } CHATSTR \"away\" != IF }", 400},
      {"a spot's alarm every tick", "ON ENTER { 1 3 SETALARM } ON ALARM { \"tick\" SAY 1 3 SETALARM }", 0},
  };
  kc_test::ScriptedServer* at = &server;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kc_test::ScriptedServer& to = Other(*at);
    at->Send(Enter(5, {"ON INCHAT { { \"" + Address(to) + "\" NETGOTO } CHATSTR \"away\" == IF }", c.talker}));
    if (c.lines == 0) {
      ASSERT_TRUE(Heard(*at, "tick")) << "the alarm did not speak";
    }
    const std::string greeting = ServeNextConnection(to);
    std::string stream = Line("away");
    for (int i = 0; i < c.lines; ++i) stream += Line("line " + std::to_string(i));
    at->Send(stream, c.lines > 0 ? stream.size() / 100 : 0, c.lines > 0 ? 5 : 0);
    ASSERT_TRUE(Heard(to, greeting)) << "the tab did not log on at its new address and run its room there";
    ASSERT_TRUE(at->WaitForPeerClose()) << "the old connection stayed open";
    EXPECT_EQ(AfterGoodbye(at->Received()), "") << "sent on the old connection after its goodbye";
    at = &to;
  }
}

// A NETGOTO asked while a script's file chooser is open, at a few times into it: in every
// try the asking tab moves to the other server (the tries alternate between the two).
TEST_F(ProgramScriptMoves, ANetgotoAskedUnderAFileChooserMovesTheTab) {
  const int delaysMs[] = {0, 300, 1500};
  constexpr int kTries = 12;
  kc_test::ScriptedServer* at = &server;
  for (int k = 0; k < kTries; ++k) {
    SCOPED_TRACE("try " + std::to_string(k + 1));
    kc_test::ScriptedServer& to = Other(*at);
    at->Send(Enter(5, {"ON INCHAT { { \"*/*\" SELECTFILE POP } CHATSTR \"box?\" == IF }",
                       "ON INCHAT { { \"" + Address(to) + "\" NETGOTO } CHATSTR \"away\" == IF }"}) +
             Line("box?"));
    const auto chooser = Chooser();
    ASSERT_TRUE(chooser) << "no file chooser came up\n" << ReadText(run.SessionLog());
    const std::string greeting = ServeNextConnection(to);
    at->Pause(delaysMs[k % std::size(delaysMs)]);
    at->Send(Line("away"));
    ASSERT_TRUE(Heard(to, greeting)) << "the move asked under the file chooser was lost";
    EXPECT_TRUE(x.IsMapped(*chooser)) << "the chooser closed before the tab moved";
    ASSERT_TRUE(x.FocusSteadily(*chooser) && x.PressKey("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*chooser); }, 20000)) << "the chooser stayed open";
    at = &to;
  }
}

// A move the program refuses, for its address or for its host, is said in the tab's chat log
// once a visit however often the room asks.
TEST_F(ProgramScriptMoves, ARefusedMoveIsSaidOnceAVisit) {
  struct Case {
    const char* name;
    const char* address;
    const char* said;  // in the line
  } cases[] = {
      {"no chat server address", "nowhere at all", "which is no chat server address"},
      {"a host on this machine", "keldar://127.0.0.1:9998/1", "a host on this machine or a private network"},
  };
  const fs::path logs = run.profile / "home" / "KeldarChat" / "Chat Logs";
  auto count = [&](const std::string& text) {
    size_t n = 0;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(logs, ec)) {
      const std::string all = ReadText(f.path());
      for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    }
    return n;
  };
  int16_t room = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int visit = 0; visit < 2; ++visit) {
      server.Send(Enter(room, {std::string("ON INCHAT { { \"") + c.address + "\" NETGOTO } CHATSTR \"go\" == IF }"}));
      for (int k = 0; k < 3; ++k) server.Send(Line("go"));
      const std::string end = "end " + std::to_string(room++);
      server.Send(Line(end));
      // The visitor's last line is in the log once the program has handled the asks before it.
      ASSERT_TRUE(WaitFor([&] { return count(end) > 0; }, 30000)) << "the chat log was not written";
      EXPECT_EQ(count(c.said), size_t(visit + 1));
    }
  }
}

// The same, with the look-ups of names the test holds answered only when it lets them (a
// slow resolver), and the desktop's browser a stand-in.
class ProgramLateHostAnswers : public ProgramScriptMoves {
protected:
  void SetUp() override {
    run.extraEnv.push_back("LD_PRELOAD=" + fw::SpecialFolder::ProgramFolder().Child("kc_held_names.so").NativePath());
    run.extraEnv.push_back("KC_HELD_NAMES=" + held.string());
    // The sanitizers' run-time, when the program has one, stands after the preloaded library.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::optional<std::string> kept = asan ? std::optional<std::string>(asan) : std::nullopt;
    setenv("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0").c_str(), 1);
    ProgramScriptMoves::SetUp();
    if (kept) setenv("ASAN_OPTIONS", kept->c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
  }
  void Hold(const std::string& name) { WriteText(held / name, ""); }
  bool Asked(const std::string& name) const { return fs::exists(held / (name + ".asked")); }
  void Answer(const std::string& name) { fs::remove(held / name); }
  std::string CrashRing() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  const fs::path held = kc_test::FreshFolder("held-names");
  BrowserStandIn browser { run.profile };
};

// A room's script asks to take the user elsewhere, and its host is found only once the server
// has taken the user on to the next room, whose entry script has run: the move or the page is
// dropped, said in the debug log, and the room the user is in now stays as it is.
TEST_F(ProgramLateHostAnswers, AMoveOrAPageAnsweredAfterItsRoomWasLeftIsDropped) {
  struct Case {
    const char* command;
    std::string host, address;
    std::function<bool()> acted;
  } cases[] = {
      {"GOTOURL", "pages.invalid", "http://pages.invalid/welcome", [&] { return browser.Opened() > 0; }},
      {"NETGOTO", "second.invalid", Address(second),
       [&] { return second.Accepted() > 0 || server.Received().find(kBye, 140) != std::string::npos; }},
  };
  int16_t room = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Hold(c.host);
    server.Send(Enter(room, {"ON INCHAT { { \"" + c.address + "\" " + c.command + " } CHATSTR \"away\" == IF }"}) +
                Line("away"));
    ASSERT_TRUE(WaitFor([&] { return Asked(c.host); }, 30000)) << "the host was not looked up";
    const std::string arrived = "in " + std::to_string(room + 1);
    server.Send(Enter(room + 1, {"ON ENTER { \"" + arrived + "\" SAY }"}));
    ASSERT_TRUE(Heard(server, arrived)) << "the next room's entry script did not run";
    Answer(c.host);
    const std::string dropped = "Dropped as its room was left: " + c.address;
    WaitFor([&] { return c.acted() || CrashRing().find(dropped) != std::string::npos; }, 30000);
    EXPECT_FALSE(c.acted()) << "acted on in the room the user went to since";
    EXPECT_NE(CrashRing().find(dropped), std::string::npos) << "the debug log does not say it was dropped";
    room += 2;
  }
}

// A room asks for a page whose host is slow to be found, and moves the tab to the other
// server; the tab logs on there, and that connection is lost. The page's host found only then
// belongs to the room left before the move: the page is dropped, not opened in the tab that
// now waits to be connected again.
TEST_F(ProgramLateHostAnswers, APageOfTheRoomAMoveLeftIsDroppedOnceTheTabHasLoggedOnThere) {
  const std::string page = "http://pages.invalid/welcome";
  Hold("pages.invalid");
  server.Send(Enter(40, {"ON INCHAT { { \"" + page + "\" GOTOURL \"" + Address(second) +
                             "\" NETGOTO } CHATSTR \"away\" == IF }"}) +
              Line("away"));
  ASSERT_TRUE(WaitFor([&] { return Asked("pages.invalid"); }, 30000)) << "the page's host was not looked up";
  const std::string greeting = ServeNextConnection(second);
  ASSERT_TRUE(Heard(second, greeting)) << "the tab did not log on at its new address";
  // The ring folds a line said again into its first, whose count and time then change.
  auto closed = [&] {
    const std::string ring = CrashRing();
    const size_t at = ring.find("] Connection was closed.");
    return at == std::string::npos ? std::string() : ring.substr(at, ring.find('\n', at) - at);
  };
  const std::string closedBefore = closed();
  second.Close();
  ASSERT_TRUE(WaitFor([&] { return closed() != closedBefore; }, 30000)) << "the tab did not see its connection lost";
  Answer("pages.invalid");
  const std::string dropped = "Dropped as its room was left: " + page;
  WaitFor([&] { return browser.Opened() > 0 || CrashRing().find(dropped) != std::string::npos; }, 30000);
  EXPECT_EQ(browser.Opened(), 0) << "the page of the room left before the move opened";
  EXPECT_NE(CrashRing().find(dropped), std::string::npos) << "the debug log does not say it was dropped";
}

}  // namespace
