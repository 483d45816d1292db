// The running program answering a visitor through a spot's script: a confirmation box
// titled by the server comes up and its answer reaches the server, a script's tip shows
// in the room view (and a spot's goes when the pointer on it is over another control's tip
// window), and a held key counts only while the room view has the keyboard. Tab
// leaves the room for the chat field without its scripts hearing it; Alt with a function key
// reaches them as its character, let go in any order, and is typed nowhere; a dead key and a
// letter typed on the room reach them and the chat field composed, while a dead key then a key
// with a job of its own composes nothing and leaves that key its job. The longest texts a
// script may show come up at once in a tip or a box, and a box open inside the handling of
// the server's message leaves the connection served. A box of many long rows shows them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramOptions.h"
#include "tests/app/ProgramRoomPlace.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;

const char* const kSpotScript =
    "ON INCHAT {\n"
    "  { \"Sure?\" CONFIRMBOX ITOA SAY } CHATSTR \"box?\" == IF\n"
    "  { \"Tip from the room\" SETTOOLTIP \"tipped\" SAY } CHATSTR \"tip?\" == IF\n"
    "  { CLEARTOOLTIP \"cleared\" SAY } CHATSTR \"untip?\" == IF\n"
    "  { \"\" SETHELPTAG \"emptied\" SAY } CHATSTR \"empty tip?\" == IF\n"
    // The second code is Left's past 32 bits: it names no key.
    "  { \"key \" 123 ISKEYDOWN ITOA & \" \" & 65536 65536 * 123 + ISKEYDOWN ITOA & SAY } CHATSTR \"key?\" == IF\n"
    "  { \"late \" ISRIGHTCLICK ITOA & SAY } CHATSTR \"click?\" == IF\n"
    "  { { \"inner \" \"Inner?\" CONFIRMBOX ITOA & SAY } 30 TIMEREXEC\n"
    "    \"outer \" \"Outer?\" CONFIRMBOX ITOA & SAY } CHATSTR \"nest?\" == IF\n"
    "}\n"
    "ON SELECT { \"click \" ISRIGHTCLICK ITOA & SAY }";

// The room of one spot, of that script and size, its corner at the room's point 20, 20.
std::string SpotRoomMessage(const std::string& script = kSpotScript, int16_t width = 30, int16_t height = 30) {
  RoomDescription room;
  room.id = 1;
  room.name = "Lobby";
  room.background = "lobby.png";
  RoomDescription::Spot s;
  s.id = 1;
  s.x = 20;
  s.y = 20;
  s.Points = {0, 0, 0, width, 0, width, height, 0, height};
  s.script = script;
  room.spots = {s};
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

class ProgramSpotInterface : public LoggedOnProgram {
protected:
  ProgramSpotInterface() : LoggedOnProgram("spotinterface") {}

  void SetUp() override {
    LoggedOnProgram::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WaitForStartUpToSettle();
    server.Send(SpotRoomMessage(spotScript, spotWidth, spotHeight) + Message(T("nprs"), Occupant(kVisitorId, kVisitorX, kVisitorY, "Visitor"), kVisitorId, false) +
                Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  }
  // The visitor says the line; true once the program said the answer.
  bool asks(const std::string& line, const std::string& answer, int ms = 20000) {
    const size_t from = server.Received().size();
    server.Send(Message(T("talk"), line + '\0', kVisitorId, false));
    return heard(answer, from, ms);
  }
  // The line is said again while the program gives the other answer; true once it gives this one.
  // The keys and clicks come by the display and the line by the server's socket, so the program
  // may answer several times before it has seen them: it is asked until the answer changes or
  // a generous time has gone, however many rounds that takes.
  bool settlesOn(const std::string& line, const std::string& answer, const std::string& other, int ms = 30000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const std::string yes = Message(T("talk"), answer + '\0', kOwnId, false);
    const std::string no = Message(T("talk"), other + '\0', kOwnId, false);
    do {
      const size_t from = server.Received().size();
      server.Send(Message(T("talk"), line + '\0', kVisitorId, false));
      WaitFor([&] {
        const std::string& got = server.Received();
        return got.find(yes, from) != std::string::npos || got.find(no, from) != std::string::npos;
      }, 20000);
      if (server.Received().find(yes, from) != std::string::npos) return true;
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }
  bool heard(const std::string& answer, size_t from, int ms = 20000) {
    const std::string bytes = Message(T("talk"), answer + '\0', kOwnId, false);
    return WaitFor([&] { return server.Received().find(bytes, from) != std::string::npos; }, ms);
  }
  kc_test::XPointer pointer;
  std::string spotScript = kSpotScript;
  int16_t spotWidth = 30, spotHeight = 30;
};

// A spot that says every key the room hears, and keeps it from going further.
class ProgramRoomKeys : public ProgramSpotInterface {
protected:
  ProgramRoomKeys() { spotScript = "ON KEYDOWN { \"down \" KEYSTR & SAY \"\" KEYSTR = }"; }
  // A click on the room floor, then the key, until the room has said it: a click that lands
  // while the loaded program is still busy can be lost.
  bool clickAndType(const Box& room, const std::string& keysym, const std::string& said) {
    for (int tries = 0; tries < 4; ++tries) {
      const size_t from = server.Received().size();
      pointer.Click(*window, (room.left + room.right) / 2, (room.top + room.bottom) / 2);
      if (!x.PressKey(keysym)) return false;
      if (heard("down " + said, from, 10000)) return true;
    }
    return false;
  }
};

TEST_F(ProgramSpotInterface, AConfirmationBoxAsksForTheServerAndItsAnswerIsSaid) {
  const size_t from = server.Received().size();
  server.Send(Message(T("talk"), std::string("box?") + '\0', kVisitorId, false));
  std::optional<kc_test::XObserver::WindowId> box;
  ASSERT_TRUE(WaitFor([&] { return (box = x.MappedWindowTitled(run.pid, "The Testbed server says:")).has_value(); },
                      20000))
      << "no box came up\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*box));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(heard("1", from)) << "OK was not said back";
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*box); }, 10000));

  // Escape, then the window's close box, answer as Cancel.
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    const size_t at = server.Received().size();
    server.Send(Message(T("talk"), std::string("box?") + '\0', kVisitorId, false));
    std::optional<kc_test::XObserver::WindowId> again;
    ASSERT_TRUE(WaitFor([&] {
      again = x.MappedWindowTitled(run.pid, "The Testbed server says:");
      return again && x.IsMapped(*again);
    }, 20000));
    if (escape) {
      ASSERT_TRUE(x.FocusSteadily(*again));
      ASSERT_TRUE(x.PressKey("Escape"));
    } else {
      ASSERT_TRUE(x.SendDelete(*again));
    }
    EXPECT_TRUE(heard("0", at));
    EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*again); }, 10000));
  }
}

// The room's box is opened by the server's message, so its wait runs inside that connection's
// own handling; an alarm's box nests in it. What the alarm says goes out while the room's box
// is still open, the room's script goes on after its box in the context the alarm shared
// with it, and the connection serves on once both have closed.
TEST_F(ProgramSpotInterface, WhatAnAlarmsBoxSaysReachesTheServerWhileTheRoomsBoxIsOpen) {
  const size_t from = server.Received().size();
  server.Send(Message(T("talk"), std::string("nest?") + '\0', kVisitorId, false));
  std::optional<kc_test::XObserver::WindowId> outer, inner;
  ASSERT_TRUE(WaitFor([&] { return (outer = x.MappedWindowTitled(run.pid, "The Testbed server says:")).has_value(); },
                      20000))
      << "no box came up\n" << ReadText(run.SessionLog());
  // The alarm's box comes up over the room's.
  ASSERT_TRUE(WaitFor([&] {
    for (const auto w : x.WindowsOf(run.pid))
      if (w != *outer && x.IsMapped(w) && x.Title(w) == "The Testbed server says:") {
        inner = w;
        return true;
      }
    return false;
  }, 20000)) << "the alarm's box never came up\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*inner));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(heard("inner 1", from)) << "the alarm's answer was not sent while the room's box is open";
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*inner); }, 10000));
  EXPECT_TRUE(x.IsMapped(*outer));
  ASSERT_TRUE(x.FocusSteadily(*outer));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(heard("outer 1", from)) << "the room's box, closed after the alarm's, said nothing";
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*outer); }, 10000));
  EXPECT_TRUE(asks("tip?", "tipped")) << "the connection stays stalled after the boxes";
}

TEST_F(ProgramSpotInterface, AScriptsTipShowsInTheRoomView) {
  const auto before = x.Grab(*window);
  ASSERT_TRUE(before);
  EXPECT_FALSE(FindColour(*before, 0xFFFFC4)) << "a tip before any was asked for";
  ASSERT_TRUE(asks("tip?", "tipped"));
  std::optional<Box> tip;
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    return image && (tip = FindColour(*image, 0xFFFFC4)).has_value();
  }, 20000)) << "the tip's yellow never showed";
  if (tip) {
    const auto image = x.Grab(*window);
    ASSERT_TRUE(image);
    const Box room = RoomBox(*image);
    EXPECT_GE(tip->top, room.top);
    EXPECT_LE(tip->bottom, room.bottom);
    EXPECT_GT(tip->right - tip->left, 40) << "wide enough for its text";
  }
  // CLEARTOOLTIP takes it away, and so does an empty tip text.
  for (const auto& [line, answer] : {std::pair<const char*, const char*> {"untip?", "cleared"}, {"empty tip?", "emptied"}}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(asks("tip?", "tipped"));
    ASSERT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && FindColour(*image, 0xFFFFC4).has_value();
    }, 20000));
    ASSERT_TRUE(asks(line, answer));
    EXPECT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && !FindColour(*image, 0xFFFFC4).has_value();
    }, 20000)) << "the tip stays";
  }
}

// A spot over most of the room that shows a tip as the pointer comes onto it, and says when
// the pointer comes and goes.
class ProgramSpotTip : public ProgramSpotInterface {
protected:
  ProgramSpotTip() {
    spotScript = "ON ROLLOVER { \"Over the spot\" SETTOOLTIP \"over\" SAY }\nON ROLLOUT { \"out\" SAY }";
    spotWidth = 600;
    spotHeight = 300;
  }
};

// The pointer brought down from a toolbar button onto the spot, where the button's tip window
// still lies under it, takes the spot's tip away, and the tip does not come back when that
// window goes; brought from off the window to the same point, the tip shows and stays. The
// toolbar's tip goes by itself a few seconds after the pointer left its button: a round in
// which the room had not looked before it went tells nothing, and is gone through again.
TEST_F(ProgramSpotTip, AnotherControlsTipWindowUnderThePointerTakesTheSpotTipAway) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  const auto first = x.Grab(*window);
  ASSERT_TRUE(first);
  const int toolbarTop = toolbarTopOf(*first);
  ASSERT_GE(toolbarTop, 0) << "no toolbar under the menu bar";
  const Box room = RoomBox(*first);
  const int buttonX = 21, buttonY = toolbarTop + kToolbarHeight - 3;  // low on the first button
  bool onSpot = false;
  // The pointer parked off the window, and off the spot once it had been on it.
  auto park = [&] {
    const size_t from = server.ReceivedSize();
    ASSERT_TRUE(x.ParkPointer());
    if (onSpot) {
      ASSERT_TRUE(heard("out", from)) << "the spot never heard the pointer leave";
    }
    onSpot = false;
    ASSERT_TRUE(WaitFor([&] { return x.MappedTips().empty(); }, 20000)) << "a tip stayed up";
  };
  // The toolbar's tip window under the pointer on its button, in the main window's pixels.
  auto toolbarTip = [&]() -> std::optional<Box> {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    if (!x.ScreenRect(*window, wx, wy, ww, wh)) return std::nullopt;
    std::optional<Box> tip;
    WaitFor([&] {
      x.MoveTo(*window, buttonX - 2, buttonY);
      x.MoveTo(*window, buttonX, buttonY);
      return WaitFor([&] {
        for (auto w : x.MappedTips())
          if (int tx, ty, tw, th; x.ScreenRect(w, tx, ty, tw, th)) tip = Box {tx - wx, ty - wy, tx - wx + tw, ty - wy + th};
        return tip.has_value();
      }, 5000);
    }, 30000);
    return tip;
  };
  auto spotTipShows = [&](const kc_test::XObserver::Image& image) {
    const auto yellow = FindColour(image, 0xFFFFC4);
    return yellow && yellow->top >= room.top;
  };

  const struct {
    const char* name;
    bool byTheToolbar, tipStays;
  } rows[] = {{"from off the window", false, true}, {"from a toolbar button", true, false}};
  // Where the pointer rests on the spot: inside the toolbar tip's box, near its foot.
  std::optional<RoomPoint> rest;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bool told = false;
    for (int round = 0; round < 4 && !told; ++round) {
      park();
      if (HasFatalFailure()) return;
      if (row.byTheToolbar || !rest) {
        const auto tip = toolbarTip();
        ASSERT_TRUE(tip) << "the toolbar button showed no tip";
        rest = RoomPoint {tip->left + 4, tip->bottom - 3};
        ASSERT_GT(rest->y, room.top) << "the toolbar's tip does not reach down into the room";
        if (!row.byTheToolbar) park();
        if (HasFatalFailure()) return;
      }
      const size_t from = server.ReceivedSize();
      ASSERT_TRUE(x.MoveTo(*window, rest->x, rest->y));
      ASSERT_TRUE(heard("over", from)) << "the spot never heard the pointer come";
      onSpot = true;
      if (row.tipStays) {
        EXPECT_TRUE(WaitFor([&] {
          const auto image = SteadyImage(x, *window, room);
          return image && spotTipShows(*image);
        }, 20000)) << "the spot tip never showed";
        told = true;
        continue;
      }
      ASSERT_TRUE(WaitFor([&] { return x.MappedTips().empty(); }, 20000)) << "the toolbar's tip stayed up";
      const auto image = SteadyImage(x, *window, room);
      ASSERT_TRUE(image);
      told = !spotTipShows(*image);
    }
    EXPECT_TRUE(told) << (row.tipStays ? "" : "the spot tip stayed with the pointer on the toolbar's tip window");
  }
}

TEST_F(ProgramSpotInterface, AHeldKeyCountsWithTheRoomViewFocusedOnly) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  // Once the start-up has settled: until then the room view may still hold the keyboard.
  ASSERT_TRUE(FocusMainWindow());
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  const Box room = RoomBox(*image);
  // Left is never left down for the tests after this one, however this one ends.
  struct Release {
    kc_test::XPointer& p;
    ~Release() { p.HoldKey(0xff51, false); }
  } release { pointer };
  // A click on the room floor gives the room view the keyboard; a click that lands while the
  // loaded program is still busy can be lost, so it is clicked again while the key does not count.
  bool counted = false;
  for (int tries = 0; tries < 4 && !counted; ++tries) {
    pointer.HoldKey(0xff51, false);
    pointer.Click(*window, (room.left + room.right) / 2, (room.top + room.bottom) / 2);
    pointer.HoldKey(0xff51, true);  // Left
    counted = settlesOn("key?", "key 1 0", "key 0 0", 15000);
  }
  ASSERT_TRUE(counted) << "a key held over the focused room view did not count";
  pointer.HoldKey(0xff51, false);
  EXPECT_TRUE(settlesOn("key?", "key 0 0", "key 1 0")) << "a key let go still counted";
  // Held again and seen held, then the chat field (54 rows above the window's bottom) is
  // clicked: the key is still down, yet it no longer counts.
  pointer.HoldKey(0xff51, true);
  ASSERT_TRUE(settlesOn("key?", "key 1 0", "key 0 0")) << "the key held again did not count";
  bool uncounted = false;
  for (int tries = 0; tries < 4 && !uncounted; ++tries) {
    pointer.Click(*window, room.left + 60, image->height - 54);
    uncounted = settlesOn("key?", "key 0 0", "key 1 0", 15000);
  }
  EXPECT_TRUE(uncounted) << "a key held in the chat field counted";
  pointer.HoldKey(0xff51, false);
}

// A click on the spot runs its SELECT while the press is handled; a right click is
// contextual only then.
TEST_F(ProgramSpotInterface, ARightClickIsContextualWhileItsPressIsHandledOnly) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(x.FocusSteadily(*window));
  RoomPlace place;
  ASSERT_TRUE(place.Locate(pointer, *window, server)) << "a click on the room floor sent no position to the server";
  const RoomPoint spot = place.OnScreen(35, 35);
  const size_t from = server.Received().size();
  pointer.Click(*window, spot.x, spot.y, 3);
  EXPECT_TRUE(heard("click 1", from)) << "the right click's SELECT did not see it";
  EXPECT_TRUE(asks("click?", "late 0")) << "the press was over, yet still contextual";
}

// Tab moves the keyboard from the room on to the chat field, as from any control: the room's
// scripts never hear it, and a key typed next goes to the field.
TEST_F(ProgramRoomKeys, TabLeavesTheRoomUnheardByItsScripts) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  const Box room = RoomBox(*image);
  ASSERT_TRUE(clickAndType(room, "b", "b")) << "the room's KEYDOWN never heard a letter";
  const size_t from = server.Received().size();
  ASSERT_TRUE(x.PressKey("Tab"));
  ASSERT_TRUE(x.PressKey("c"));
  ASSERT_TRUE(clickAndType(room, "a", "a")) << "the room did not hear a letter after Tab";
  const std::string& got = server.Received();
  EXPECT_EQ(got.find(Message(T("talk"), std::string("down \t") + '\0', kOwnId, false), from), std::string::npos)
      << "the room's script heard Tab";
  EXPECT_EQ(got.find(Message(T("talk"), std::string("down c") + '\0', kOwnId, false), from), std::string::npos)
      << "the key after Tab still went to the room";
}

// A spot that says the code of every key the room hears, pressed and let go, and keeps from
// going further the keys of codes below the circumflex's (the control codes, the arrows
// among them), Delete and the letter b; the accents, the other letters and the function keys
// go on, a character to the chat field.
class ProgramRoomKeyCodes : public ProgramRoomKeys {
protected:
  ProgramRoomKeyCodes() {
    KeldarCrypt::InitializeEncryption();
    spotScript = "ON KEYDOWN { \"down \" KEYSTR CHARTONUM ITOA & SAY\n"
                 "  { \"\" KEYSTR = } KEYSTR CHARTONUM 94 < IF { \"\" KEYSTR = } KEYSTR CHARTONUM 127 == IF\n"
                 "  { \"\" KEYSTR = } KEYSTR \"b\" == IF }\n"
                 "ON KEYUP { \"up \" KEYSTR CHARTONUM ITOA & SAY }";
  }
};

// Alt with a function key is no macro key: the room's scripts hear it as its character, as
// they hear a letter, pressed and let go (the function key let go before Alt, as the release
// asks again whether it is a macro key), and nothing of it is typed into the chat field.
TEST_F(ProgramRoomKeyCodes, AltWithAFunctionKeyReachesTheScriptsAndTypesNothing) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  const size_t start = server.Received().size();
  ASSERT_TRUE(clickAndType(RoomBox(*image), "b", "98")) << "the room's KEYDOWN never heard a letter";
  EXPECT_TRUE(heard("up 98", start)) << "KEYUP did not hear the letter";
  const size_t from = server.Received().size();
  // F1 to F12 are the characters 200 to 211; F10 and F11 alone are the menu bar's and full
  // screen's, and with Alt they too are the scripts'.
  constexpr unsigned long kAlt = 0xffe9, kF1 = 0xffbe;
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE("Alt+F" + std::to_string(n + 1));
    const size_t at = server.Received().size();
    pointer.TypeChord({kAlt, kF1 + n});
    EXPECT_TRUE(heard("down " + std::to_string(200 + n), at)) << "KEYDOWN did not hear it";
    EXPECT_TRUE(heard("up " + std::to_string(200 + n), at)) << "KEYUP did not hear it";
  }
  // Tab takes the keyboard to the chat field, unheard: a line typed there reaches the
  // server as typed.
  ASSERT_TRUE(x.PressKey("Tab"));
  ASSERT_TRUE(x.TypeText("line") && x.PressKey("Return"));
  std::vector<std::string> said;
  ASSERT_TRUE(WaitFor([&] {
    said.clear();
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, from))
      if (m.type == "xtlk") said.push_back(kc_test::ChatText(m, false));
    return !said.empty();
  }, 20000)) << "the line typed into the chat field did not reach the server";
  EXPECT_EQ(said, std::vector<std::string> {"line"});
}

// A function key with Alt whose press the scripts heard is heard let go in whichever order
// the keys go up: Alt let go first no longer makes its release a macro key's. A function key
// pressed alone is a macro key, and stays one at its release with Alt held by then.
TEST_F(ProgramRoomKeyCodes, AnAltFunctionKeyHeardGoingDownIsHeardLetGoInAnyOrder) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  ASSERT_TRUE(clickAndType(RoomBox(*image), "b", "98")) << "the room's KEYDOWN never heard a letter";
  constexpr unsigned long kAlt = 0xffe9, kF6 = 0xffc3;
  struct Step {
    unsigned long keysym;
    bool down;
  };
  struct Order {
    const char* name;
    std::vector<Step> untilDown, after;  // the second part once the scripts heard the press
  };
  const Order orders[] = {
      {"F6 let go first", {{kAlt, true}, {kF6, true}}, {{kF6, false}, {kAlt, false}}},
      {"Alt let go first", {{kAlt, true}, {kF6, true}}, {{kAlt, false}, {kF6, false}}},
      {"a tap", {{kAlt, true}, {kF6, true}, {kAlt, false}, {kF6, false}}, {}},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    const size_t at = server.Received().size();
    for (const Step& s : order.untilDown) pointer.HoldKey(s.keysym, s.down);
    EXPECT_TRUE(heard("down 205", at)) << "KEYDOWN did not hear Alt+F6";
    for (const Step& s : order.after) pointer.HoldKey(s.keysym, s.down);
    EXPECT_TRUE(heard("up 205", at)) << "KEYUP did not hear Alt+F6";
  }
  // F6 alone is a macro key: no KEYDOWN, and no KEYUP with Alt held at its release. A letter
  // after it is heard, so the scripts had their chance.
  const size_t from = server.Received().size();
  pointer.HoldKey(kF6, true);
  pointer.HoldKey(kAlt, true);
  pointer.HoldKey(kF6, false);
  pointer.HoldKey(kAlt, false);
  pointer.TypeKey(0x62);
  ASSERT_TRUE(heard("up 98", from)) << "the letter after the macro key was not heard";
  const std::string& got = server.Received();
  for (const char* line : {"down 205", "up 205"})
    EXPECT_EQ(got.find(Message(T("talk"), std::string(line) + '\0', kOwnId, false), from), std::string::npos)
        << "the scripts heard the macro key: " << line;
}

// A dead key then a letter typed on the room compose as in the chat field: the scripts hear
// the composed letter, and the chat field takes it, as the same keys typed in the field give.
TEST_F(ProgramRoomKeyCodes, ADeadKeyAndALetterOnTheRoomTypeTheComposedLetter) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  constexpr unsigned long kDeadCircumflex = 0xfe52, kE = 0x65;
  ASSERT_TRUE(pointer.BindKey(kDeadCircumflex)) << "no free key code for the dead key";
  ASSERT_TRUE(FocusMainWindow());
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  ASSERT_TRUE(clickAndType(RoomBox(*image), "b", "98")) << "the room's KEYDOWN never heard a letter";
  const size_t from = server.Received().size();
  pointer.TypeKey(kDeadCircumflex);
  pointer.TypeKey(kE);
  EXPECT_TRUE(heard("down 234", from)) << "the room's KEYDOWN did not hear the composed letter";
  // Return by the same display connection as the dead key, so that it comes before it.
  constexpr unsigned long kReturn = 0xff0d;
  pointer.TypeKey(kReturn);
  // The same keys typed in the chat field, which has the keyboard now.
  pointer.TypeKey(kDeadCircumflex);
  pointer.TypeKey(kE);
  pointer.TypeKey(kReturn);
  std::vector<std::string> said;
  ASSERT_TRUE(WaitFor([&] {
    said.clear();
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, from))
      if (m.type == "xtlk") said.push_back(kc_test::ChatText(m, false));
    return said.size() >= 2;
  }, 20000)) << "the lines did not reach the server";
  EXPECT_EQ(said[0], said[1]) << "the room typed otherwise than the chat field";
  EXPECT_EQ(said[0], "\xEA") << "the line is not \u00EA, as the server's Latin text has it";
  EXPECT_EQ(server.Received().find(Message(T("talk"), std::string("down 101") + '\0', kOwnId, false), from),
            std::string::npos)
      << "the room's KEYDOWN heard the letter without its accent";
}

// A dead key then a key with a job of its own composes nothing: the scripts hear that key
// going down and up as they hear it alone, also across an arrow held through it, and the
// keyboard stays on the room (a letter after it is heard there). A shortcut ends a sequence
// wholly, on the room as in the chat field: a dead key after it begins anew and composes with
// the letter after it, and the chat field, which the room types the composed letter into,
// holds the composed letters alone; Return, which sends its line, ends a sequence there.
TEST_F(ProgramRoomKeyCodes, ADeadKeyThenAKeyWithAJobOfItsOwnComposesNothingAndLeavesTheKeyItsJob) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  constexpr unsigned long kDeadAcute = 0xfe51, kDeadCircumflex = 0xfe52, kLeft = 0xff51, kRight = 0xff53,
                          kDelete = 0xffff, kEscape = 0xff1b, kReturn = 0xff0d, kControl = 0xffe3, kB = 0x62,
                          kE = 0x65, kN = 0x6e;
  ASSERT_TRUE(pointer.BindKey(kDeadAcute) && pointer.BindKey(kDeadCircumflex)) << "no free key codes for the dead keys";
  // Left is never left down for the tests after this one, however this one ends.
  struct Release {
    kc_test::XPointer& p;
    ~Release() { p.HoldKey(0xff51, false); }
  } release { pointer };
  ASSERT_TRUE(FocusMainWindow());
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  ASSERT_TRUE(clickAndType(RoomBox(*image), "b", "98")) << "the room's KEYDOWN never heard a letter";
  ASSERT_TRUE(heard("up 98", 0)) << "KEYUP did not hear the letter";
  // What the scripts said of the keys since from, a key's repeats while held said once.
  auto keysSaid = [&](size_t from) {
    std::vector<std::string> said;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, from)) {
      if (m.type != "talk" || m.body.empty()) continue;
      const std::string text = m.body.substr(0, m.body.find('\0'));
      if ((text.rfind("down ", 0) == 0 || text.rfind("up ", 0) == 0) && (said.empty() || said.back() != text))
        said.push_back(text);
    }
    return said;
  };
  struct Step {
    unsigned long keysym;
    bool down;
  };
  const struct {
    const char* name;
    std::vector<Step> keys;
    std::vector<std::string> said;
  } rows[] = {
      {"dead acute, Right", {{kDeadAcute, true}, {kDeadAcute, false}, {kRight, true}, {kRight, false}}, {"down 29", "up 29"}},
      {"dead circumflex, Delete", {{kDeadCircumflex, true}, {kDeadCircumflex, false}, {kDelete, true}, {kDelete, false}},
       {"down 127", "up 127"}},
      {"dead circumflex, Escape", {{kDeadCircumflex, true}, {kDeadCircumflex, false}, {kEscape, true}, {kEscape, false}},
       {"down 27", "up 27"}},
      {"dead acute, Return", {{kDeadAcute, true}, {kDeadAcute, false}, {kReturn, true}, {kReturn, false}}, {"down 13", "up 13"}},
      {"Left held, dead acute, Right",
       {{kLeft, true}, {kDeadAcute, true}, {kDeadAcute, false}, {kRight, true}, {kRight, false}, {kLeft, false}},
       {"down 28", "down 29", "up 29", "up 28"}},
      {"Left held, dead circumflex, Escape",
       {{kLeft, true}, {kDeadCircumflex, true}, {kDeadCircumflex, false}, {kEscape, true}, {kEscape, false}, {kLeft, false}},
       {"down 28", "down 27", "up 27", "up 28"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t from = server.Received().size();
    for (const Step& s : row.keys) pointer.HoldKey(s.keysym, s.down);
    pointer.TypeKey(kB);
    ASSERT_TRUE(heard("up 98", from)) << "the letter after the keys was not heard on the room: " << testing::PrintToString(keysSaid(from));
    std::vector<std::string> want = row.said;
    want.insert(want.end(), {"down 98", "up 98"});
    EXPECT_EQ(keysSaid(from), want);
  }
  // A dead key, a menu's shortcut (Ctrl+N shows or hides the names), then a dead key and a letter.
  const size_t from = server.Received().size();
  pointer.TypeKey(kDeadCircumflex);
  pointer.TypeChord({kControl, kN});
  pointer.TypeKey(kDeadCircumflex);
  pointer.TypeKey(kE);
  EXPECT_TRUE(heard("down 234", from)) << "the room's KEYDOWN did not hear the composed letter: "
                                       << testing::PrintToString(keysSaid(from));
  // The same keys in the chat field, which has the keyboard now.
  pointer.TypeKey(kDeadCircumflex);
  pointer.TypeChord({kControl, kN});
  pointer.TypeKey(kDeadCircumflex);
  pointer.TypeKey(kE);
  // Return, which sends the line, ends a sequence begun in the field: the next line's letter
  // is typed as it is.
  pointer.TypeKey(kDeadCircumflex);
  pointer.TypeKey(kReturn);
  pointer.TypeKey(kE);
  pointer.TypeKey(kReturn);
  std::vector<std::string> lines;
  ASSERT_TRUE(WaitFor([&] {
    lines.clear();
    for (const auto& m : kc_test::SplitMessages(server.Received(), false))
      if (m.type == "xtlk") lines.push_back(kc_test::ChatText(m, false));
    return lines.size() >= 2;
  }, 20000)) << "the lines did not reach the server";
  EXPECT_EQ(lines, (std::vector<std::string> {"\xEA\xEA", "e"})) << "the chat field holds more than the composed letters";
  EXPECT_EQ(server.Received().find(Message(T("talk"), std::string("down 94") + '\0', kOwnId, false), from), std::string::npos)
      << "the room's KEYDOWN heard the circumflex alone";
}

// The seed doubled the given times, as T, left on the stack.
std::string Doubled(const std::string& seed, int times) {
  return "\"" + seed + "\" T = 0 K = { T T & T = K ++ } { K " + std::to_string(times) + " < } WHILE T";
}

// The longest texts a room's script may show, of one word and of short words, and texts
// 256 times as long.
class ProgramLongShownTexts : public ProgramSpotInterface {
protected:
  ProgramLongShownTexts() {
    spotScript = "ON INCHAT {\n"
                 "  { " + Doubled("x", 14) + " SETTOOLTIP \"tipped\" SAY } CHATSTR \"word tip?\" == IF\n"
                 "  { " + Doubled("abc ", 12) + " SETTOOLTIP \"tipped\" SAY } CHATSTR \"words tip?\" == IF\n"
                 "  { " + Doubled("abc ", 20) + " SETTOOLTIP \"tipped\" SAY } CHATSTR \"huge tip?\" == IF\n"
                 "  { CLEARTOOLTIP \"cleared\" SAY } CHATSTR \"untip?\" == IF\n"
                 "  { " + Doubled("x", 14) + " ALERTBOX \"boxed\" SAY } CHATSTR \"word box?\" == IF\n"
                 "  { " + Doubled("a line of words\\x0A", 10) + " ALERTBOX \"boxed\" SAY } CHATSTR \"lines box?\" == IF\n"
                 "  { " + Doubled("x", 22) + " ALERTBOX \"boxed\" SAY } CHATSTR \"huge box?\" == IF\n"
                 "  { \"Sure?\" CONFIRMBOX ITOA SAY } CHATSTR \"box?\" == IF\n"
                 "  { \"Tip from the room\" SETTOOLTIP \"tipped\" SAY } CHATSTR \"tip?\" == IF\n"
                 "}";
  }
  // What the program may spend on a shown text, in its own processor time (a loaded machine
  // makes every wait longer, not that; what makes the processor slower scales it by the
  // slowdown of a twin timed beside it); the sanitizer build runs many times slower.
  static constexpr double kShownSeconds = kc_test::kResidentSizeMeaningful ? 0.5 : 5.0;
  bool pingAnswered() {
    const size_t before = Pongs(server.Received());
    server.Send(Message(T("ping"), "", 0, false));
    return WaitFor([&] { return Pongs(server.Received()) > before; }, 20000);
  }
};

// Laid out again at every paint, a tip of the longest text a script may show is drawn at
// once, of one word or of short words; one of 4 MiB shows no more.
TEST_F(ProgramLongShownTexts, ALongTipIsDrawnAtOnce) {
  for (const char* line : {"word tip?", "words tip?", "huge tip?"}) {
    SCOPED_TRACE(line);
    const double spent = ProcessorSeconds(run.pid);
    ASSERT_TRUE(asks(line, "tipped", 60000));
    ASSERT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && FindColour(*image, 0xFFFFC4).has_value();
    }, 60000)) << "the tip's yellow never showed";
    EXPECT_LE(ProcessorSeconds(run.pid) - spent, kShownSeconds * kc_test::Slowdown());
    EXPECT_TRUE(pingAnswered()) << "the tip holds up the program";
    ASSERT_TRUE(asks("untip?", "cleared"));
    ASSERT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && !FindColour(*image, 0xFFFFC4).has_value();
    }, 60000));
  }
}

// A box of the longest text a script may show is up and drawn within half a second, whether
// it is one unbroken word or short lines; one of 4 MiB is up as fast.
TEST_F(ProgramLongShownTexts, ALongBoxIsUpWithinHalfASecond) {
  for (const char* line : {"word box?", "lines box?", "huge box?"}) {
    SCOPED_TRACE(line);
    const size_t from = server.Received().size();
    const double spent = ProcessorSeconds(run.pid);
    server.Send(Message(T("talk"), std::string(line) + '\0', kVisitorId, false));
    std::optional<kc_test::XObserver::WindowId> box;
    ASSERT_TRUE(WaitFor([&] {
      box = x.MappedWindowTitled(run.pid, "The Testbed server says:");
      const auto image = box ? x.Grab(*box) : std::nullopt;
      // Its text drawn: the message area is no longer one colour.
      return image && image->width > 60 && image->height > 80 && !image->Uniform(20, 18, 40, 20);
    }, 60000)) << "no box came up\n" << ReadText(run.SessionLog());
    EXPECT_LE(ProcessorSeconds(run.pid) - spent, kShownSeconds * kc_test::Slowdown());
    ASSERT_TRUE(x.FocusSteadily(*box));
    ASSERT_TRUE(x.PressKey("Return"));
    EXPECT_TRUE(heard("boxed", from, 60000));
    EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*box); }, 20000));
  }
}

// The box waits inside the handling of the server's message, yet the connection is served
// meanwhile: a ping is answered and the room's script hears the next line, and the box's
// own script goes on once it is closed.
TEST_F(ProgramLongShownTexts, APingWhileTheRoomsBoxIsOpenIsAnswered) {
  const size_t from = server.Received().size();
  server.Send(Message(T("talk"), std::string("box?") + '\0', kVisitorId, false));
  std::optional<kc_test::XObserver::WindowId> box;
  ASSERT_TRUE(WaitFor([&] { return (box = x.MappedWindowTitled(run.pid, "The Testbed server says:")).has_value(); },
                      20000))
      << "no box came up\n" << ReadText(run.SessionLog());
  EXPECT_TRUE(pingAnswered()) << "the open box holds up the connection";
  EXPECT_TRUE(asks("tip?", "tipped")) << "the room's script did not hear a line while its box is open";
  EXPECT_TRUE(x.IsMapped(*box));
  ASSERT_TRUE(x.FocusSteadily(*box));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(heard("1", from)) << "the box's script did not go on after it";
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*box); }, 10000));
  EXPECT_TRUE(pingAnswered());
}

// A web address longer than a line of the box, with no place to break it.
const std::string kLongAddress =
    "https://example.org/a/path/that/runs/on/without/a/single/blank/" + std::string(90, 'q') + "?and=more";

// Twenty rows of the box's text: nineteen lines of a hundred characters in words, then "end".
std::string ManyRows() {
  std::string text;
  for (int row = 1; row < 20; ++row) {
    std::string line = "row " + std::to_string(row) + " ";
    while (line.size() < 100) line += std::string("several words made of common letters ").substr(0, 100 - line.size());
    text += line + "\\x0A";
  }
  return text + "end";
}

// Boxes sized to their texts before they show: one smaller than the box's design both ways,
// one larger both ways, one showing a long web address, and one of twenty long rows.
class ProgramSizedBoxes : public ProgramSpotInterface {
protected:
  ProgramSizedBoxes() {
    spotScript = "ON INCHAT {\n"
                 "  { \"hello\" ALERTBOX \"boxed\" SAY } CHATSTR \"short box?\" == IF\n"
                 "  { \"" + ManyRows() + "\" ALERTBOX \"boxed\" SAY } CHATSTR \"rows box?\" == IF\n"
                 "  { " + Doubled("a line of words long enough to make the box wider than it was made\\x0A", 4) +
                 " ALERTBOX \"boxed\" SAY } CHATSTR \"long box?\" == IF\n"
                 "  { \"" + kLongAddress + "\" ALERTBOX \"boxed\" SAY } CHATSTR \"address box?\" == IF\n"
                 "}";
  }
  // The visitor's line brings up the box; its window once it is mapped.
  std::optional<kc_test::XObserver::WindowId> box(const std::string& line) {
    server.Send(Message(T("talk"), line + '\0', kVisitorId, false));
    std::optional<kc_test::XObserver::WindowId> shown;
    WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, "The Testbed server says:")).has_value(); }, 20000);
    return shown;
  }
};

// OK is on the screen where its anchors put it, 16 px inside the box's right edge and 14 px
// above its bottom, whether the box came up smaller or larger than it was made, and a click
// of the pointer there answers the script.
TEST_F(ProgramSizedBoxes, TheOkButtonIsInsideTheBoxAndAClickOnItAnswers) {
  for (const char* line : {"short box?", "long box?"}) {
    SCOPED_TRACE(line);
    const size_t from = server.Received().size();
    const auto shown = box(line);
    ASSERT_TRUE(shown) << "no box came up\n" << ReadText(run.SessionLog());
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(x.ScreenRect(*shown, left, top, width, height));
    EXPECT_TRUE(std::string(line) == "short box?" ? width < 480 && height < 222 : width > 480 && height > 222)
        << width << " x " << height;
    // OK is 88 x 26: its middle.
    const int okX = width - 16 - 44, okY = height - 14 - 13;
    // A click that lands while the box is still being laid out can be lost: clicked again
    // until the script hears the answer or the box is gone.
    bool answered = false;
    for (int tries = 0; tries < 5 && !answered && x.IsMapped(*shown); ++tries) {
      ASSERT_TRUE(x.Click(*shown, okX, okY));
      answered = heard("boxed", from, 5000);
    }
    EXPECT_TRUE(answered) << "a click where OK belongs did not answer the box";
    if (!answered) {
      ASSERT_TRUE(x.FocusSteadily(*shown));
      ASSERT_TRUE(x.PressKey("Return"));
    }
    EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*shown); }, 10000));
  }
}

// The rows of ink in the box's text area, from the top: each one's bottom and right end.
struct InkRow {
  int bottom, right;
};
std::vector<InkRow> TextRows(const kc_test::XObserver::Image& box) {
  // The area's place by its anchors; inside its border, left of where a scroll bar goes.
  const int left = 16 + 3, top = 14 + 3, right = box.width - 16 - 24, bottom = box.height - 52 - 3;
  std::vector<InkRow> rows;
  if (right <= left || bottom <= top) return rows;
  const uint32_t back = box.At(right - 1, bottom - 1);
  bool inRow = false;
  for (int y = top; y < bottom; ++y) {
    int ink = -1;
    for (int x0 = left; x0 < right; ++x0)
      if (box.At(x0, y) != back) ink = x0;
    if (ink >= 0 && !inRow) rows.push_back({y, ink});
    if (ink >= 0) rows.back() = {y, std::max(rows.back().right, ink)};
    inRow = ink >= 0;
  }
  return rows;
}

// A box of twenty long rows, on a screen with room for them all, shows every row in its text
// area: none wraps where the box was sized for one line, and the last, "end", is in view.
TEST_F(ProgramSizedBoxes, EveryRowOfALongTextShowsInTheBox) {
  const size_t from = server.Received().size();
  const auto shown = box("rows box?");
  ASSERT_TRUE(shown) << "no box came up\n" << ReadText(run.SessionLog());
  std::vector<InkRow> rows;
  std::optional<kc_test::XObserver::Image> image;
  EXPECT_TRUE(WaitFor([&] {
    image = x.Grab(*shown);
    if (!image) return false;
    rows = TextRows(*image);
    // Nineteen long rows, none wrapped (its rest would be a short row among them), then "end".
    const int half = image->width / 2;
    return rows.size() == 20 && rows.back().right < 16 + 60 &&
           std::all_of(rows.begin(), rows.end() - 1, [&](const InkRow& r) { return r.right > half; });
  }, 20000)) << rows.size() << " rows of ink, the last ending at x " << (rows.empty() ? -1 : rows.back().right)
             << (image && image->WritePPM("/tmp/rows-box.ppm") ? " (in /tmp/rows-box.ppm)" : "");
  ASSERT_TRUE(x.FocusSteadily(*shown));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(heard("boxed", from));
}

// The box's whole text selected and copied with the keys is the script's text: the address
// without the breaks the box put into it to wrap it.
TEST_F(ProgramSizedBoxes, TextCopiedFromTheBoxIsTheScriptsText) {
  kc_test::DisplayClipboardLock clipboard;
  const size_t from = server.Received().size();
  const auto shown = box("address box?");
  ASSERT_TRUE(shown) << "no box came up\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*shown));
  std::optional<std::string> copied;
  // The keys go again until the copy has come: the first may reach the box before its text.
  EXPECT_TRUE(WaitFor([&] {
    if (!x.PressKey("a", true) || !x.PressKey("c", true)) return false;
    copied = x.ClipboardText(2000);
    return copied == kLongAddress;
  }, 30000)) << (copied ? *copied : "(nothing on the clipboard)");
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(heard("boxed", from));
}

}  // namespace
