// The real program with a room's script box open while the connection goes on being served:
// what the box lets happen meanwhile belongs to the room and the event it happened in. A
// room left while a box of its is open says nothing more once the box is answered, in the
// next room or on the next server; a script goes on after its box with its own event's
// subject; and a room entered afresh shows its boxes, whatever the rooms before it asked.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramRoomKit.h"

namespace {

using namespace kc_app_test;

constexpr int32_t kSecondVisitorId = 41;
const char* const kServerBox = "The Testbed server says:";

class ProgramBoxVisits : public LoggedOnBesideASecondServer {
protected:
  ProgramBoxVisits() : LoggedOnBesideASecondServer("boxvisits") { KeldarCrypt::InitializeEncryption(); }

  void SetUp() override {
    LoggedOnBesideASecondServer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WaitForStartUpToSettle();
  }
  static std::string Enter(int16_t id, const std::vector<std::string>& scripts) {
    return RoomWithSpots(id, "Room" + std::to_string(id), scripts) +
           Message(T("nprs"), Occupant(kVisitorId, kVisitorX, kVisitorY, "Visitor"), kVisitorId, false) +
           Message(T("nprs"), Occupant(kSecondVisitorId, 400, 300, "Other"), kSecondVisitorId, false) +
           Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false);
  }
  static std::string Line(const std::string& text, int32_t from = kVisitorId) {
    return Message(T("talk"), text + '\0', from, false);
  }
  // Whether the program said the text at the server after the byte at from.
  static bool Heard(kc_test::ScriptedServer& at, const std::string& text, size_t from = 0, int ms = 20000) {
    return at.WaitForText(Message(T("talk"), text + '\0', kOwnId, false), from, ms);
  }
  static std::vector<std::string> SaidStarting(kc_test::ScriptedServer& at, const std::string& start) {
    std::vector<std::string> out;
    for (const auto& s : Said(at.Received()))
      if (s.rfind(start, 0) == 0) out.push_back(s);
    return out;
  }
  static std::string Lines(kc_test::ScriptedServer& at) {
    std::string out;
    for (const auto& s : Said(at.Received())) out += "[" + s + "] ";
    return out;
  }
  std::optional<kc_test::XObserver::WindowId> BoxUp(const std::string& title) {
    std::optional<kc_test::XObserver::WindowId> box;
    WaitFor([&] {
      box = x.MappedWindowTitled(run.pid, title);
      return box && x.IsMapped(*box);
    }, 20000);
    return box;
  }
  bool Answer(kc_test::XObserver::WindowId box, const char* key) {
    return x.FocusSteadily(box) && x.PressKey(key) && WaitFor([&] { return !x.IsMapped(box); }, 20000);
  }
};

// The room the tab goes on to while the box is open: its spot greets on entry and answers
// "ping?", so that once its answer is heard every handler left over from the box has run.
const std::string kNextRoomSpot = "ON ENTER { \"in 7\" SAY }\nON INCHAT { { \"here 7\" SAY } CHATSTR \"ping?\" == IF }";

TEST_F(ProgramBoxVisits, ALeftRoomsSpotsSaySomethingNoMoreAfterItsBox) {
  const std::string away = "keldar://second.invalid:" + std::to_string(second.Port()) + "/7";
  struct Case {
    const char* name;
    const char* box;      // the command that opens it, its operands before it
    const char* title;    // of its window
    const char* key;      // that answers it
    const char* event;    // INCHAT: the visitor's "box?" opens it; ENTER: the room's entry
    bool netgoto;         // the tab goes on by a spot's NETGOTO to the second server
  } cases[] = {
      {"an alert box", "\"wait\" ALERTBOX", kServerBox, "Return", "INCHAT", false},
      {"a prompt", "\"wait\" \"x\" PROMPT POP", kServerBox, "Return", "INCHAT", false},
      {"a file chooser", "\"*/*\" SELECTFILE POP", "File Upload", "Escape", "INCHAT", false},
      {"a box at entry", "\"wait\" ALERTBOX", kServerBox, "Return", "ENTER", false},
      {"a box, then a move to another server", "\"wait\" ALERTBOX", kServerBox, "Return", "INCHAT", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool onEntry = std::string(c.event) == "ENTER";
    const std::string when = onEntry ? " 1 IF" : " CHATSTR \"box?\" == IF";
    const std::vector<std::string> spots = {
        std::string("ON ") + c.event + " { { " + c.box + " }" + when + " }",
        std::string("ON ") + c.event + " { { \"left \" ROOMID ITOA & \" me=\" & ME ITOA & SAY }" + when + " }",
        "ON INCHAT { { \"" + away + "\" NETGOTO } CHATSTR \"away\" == IF }",
    };
    const size_t from = server.ReceivedSize();
    server.Send(Enter(5, spots) + (onEntry ? "" : Line("box?")));
    const auto box = BoxUp(c.title);
    ASSERT_TRUE(box) << "no box came up\n" << ReadText(run.SessionLog());
    kc_test::ScriptedServer& next = c.netgoto ? second : server;
    const size_t nextFrom = c.netgoto ? 0 : server.ReceivedSize();
    if (c.netgoto) {
      second.Send(kc_test::Opening(false));
      server.Send(Line("away"));
      second.WaitForReceived(140);
      second.Send(Welcome(kOwnId, RoomWithSpots(7, "Room7", {kNextRoomSpot}) +
                                      Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
                                      Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false)));
    } else {
      server.Send(Enter(7, {kNextRoomSpot}));
    }
    ASSERT_TRUE(Heard(next, "in 7", nextFrom)) << "the next room was not entered while the box is open";
    ASSERT_TRUE(Answer(*box, c.key));
    // Whatever the left room's spots still had to do after the box has run by the time the
    // next room's spot answers a line sent after it.
    const size_t pinged = next.ReceivedSize();
    next.Send(Line("ping?"));
    ASSERT_TRUE(Heard(next, "here 7", pinged)) << "the next room's spot did not answer";
    EXPECT_EQ(SaidStarting(next, "left "), std::vector<std::string> {}) << "the left room's spot spoke in the next room";
    if (!c.netgoto) {
      EXPECT_EQ(server.Received().find(Line("left 5 me=3", kOwnId), from), std::string::npos);
    }
  }
}

// A line opens a box; while it is open another visitor speaks. Once the box is answered the
// script names the line's speaker and its text, and the event's next spot reads the same
// subject and whisper flag as before the box: for a visitor's line and the server's whisper.
TEST_F(ProgramBoxVisits, AScriptGoesOnAfterItsBoxWithItsOwnEventsSubject) {
  server.Send(Enter(5, {"ON INCHAT {\n"
                        "  { \"wait\" ALERTBOX WHOCHAT ITOA \"/\" & CHATSTR & SAY } CHATSTR \"who?\" == IF\n"
                        "  { \"seen \" WHOCHAT ITOA & SAY } CHATSTR \"meanwhile\" == IF }",
                        "ON INCHAT { { \"next \" WHOCHAT ITOA & \" \" & ISWHISPER ITOA & SAY } CHATSTR \"who?\" == IF }"}));
  struct Case {
    const char* name;
    std::string line;
    const char* said;  // by the box's script after it
    const char* next;  // by the next spot
  } cases[] = {
      {"a visitor's line", Line("who?"), "31/who?", "next 31 0"},
      {"the server's whisper", Message(T("whis"), std::string("who?") + '\0', 0, false), "0/who?", "next 0 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t from = server.ReceivedSize();
    server.Send(c.line);
    const auto box = BoxUp(kServerBox);
    ASSERT_TRUE(box) << "no box came up\n" << ReadText(run.SessionLog());
    server.Send(Line("meanwhile", kSecondVisitorId));
    ASSERT_TRUE(Heard(server, "seen 41", from)) << "the line while the box is open was not handled";
    ASSERT_TRUE(Answer(*box, "Return"));
    EXPECT_TRUE(Heard(server, c.said, from)) << Lines(server);
    EXPECT_TRUE(Heard(server, c.next, from)) << Lines(server);
  }
}

// Three boxes in one room, then a room entered afresh: its box comes up.
TEST_F(ProgramBoxVisits, ANewVisitShowsItsBoxAfterThreeInTheRoomBefore) {
  const std::string spot = "ON INCHAT { { \"wait\" ALERTBOX \"answered\" SAY } CHATSTR \"box?\" == IF }";
  for (int16_t room : {5, 7}) {
    server.Send(Enter(room, {spot}));
    for (int k = 0; k < (room == 5 ? 3 : 1); ++k) {
      SCOPED_TRACE("room " + std::to_string(room) + ", box " + std::to_string(k + 1));
      const size_t from = server.ReceivedSize();
      server.Send(Line("box?"));
      // A box refused is answered at once: its "answered" comes without a window.
      std::optional<kc_test::XObserver::WindowId> box;
      ASSERT_TRUE(WaitFor([&] {
        box = x.MappedWindowTitled(run.pid, kServerBox);
        return (box && x.IsMapped(*box)) ||
               server.Received().find(Line("answered", kOwnId), from) != std::string::npos;
      }, 20000));
      ASSERT_TRUE(box && x.IsMapped(*box)) << "the box was refused\n" << ReadText(run.SessionLog());
      ASSERT_TRUE(Answer(*box, "Return"));
      ASSERT_TRUE(Heard(server, "answered", from));
    }
  }
}

}  // namespace
