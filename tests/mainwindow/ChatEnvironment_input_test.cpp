#include <gtest/gtest.h>

#include "core/Pref.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "room/model/DoorInfo.h"
#include "room/model/UserInfo.h"
#include "tests/mainwindow/RoomViewFixture.h"
#include "tests/support/ScriptedServer.h"

namespace {
using namespace kc_test;

struct Call {
  std::string what;
  int64_t x, y;
  bool operator==(const Call&) const = default;
};

// The room input hooks record what reaches the room, in the pixels it was handed.
class InputTest : public RoomViewTest {
protected:
  void SetUp() override {
    RoomViewTest::SetUp();
    auto& h = RoomViewHooks::Current();
    h.bgmousedown = [this](TheRoom&, int64_t x, int64_t y) { calls.push_back({"down", x, y}); return true; };
    h.bgmousedrag = [this](TheRoom&, int64_t x, int64_t y) { calls.push_back({"drag", x, y}); };
    h.BGmousemove = [this](TheRoom&, int64_t x, int64_t y) { calls.push_back({"move", x, y}); };
    h.bgmouseup = [this](TheRoom&, int64_t x, int64_t y) { calls.push_back({"up", x, y}); };
    h.MouseOverUser = [this](TheRoom&, int64_t x, int64_t y) { calls.push_back({"user", x, y}); };
    h.MouseOverDoor = [this](TheRoom&, int64_t x, int64_t y) { calls.push_back({"door", x, y}); };
    h.LayoutAddPin = [this](TheRoom&, int64_t x, int64_t y) { calls.push_back({"pin", x, y}); };
    h.HoverOff = [this] { calls.push_back({"hoveroff", 0, 0}); };
    h.TextToolOn = [] { return true; };
  }
  std::vector<Call> calls;
};

TEST_F(InputTest, PressesReachTheRoomOrThePinUnlessInsideTheClickThroughWindow) {
  struct Case {
    const char* name;
    double until;
    bool pinMode, connected;
    float zoom;
    int64_t x, y;
    Call expected;  // what is none: empty
  };
  const Case cases[] = {
      {"inside the click-through window", 1e9 + 1, false, true, 1.0f, 5, 7, {}},
      {"click-through even in pin mode", 1e9 + 1, true, true, 1.0f, 5, 7, {}},
      {"the clock equal to the end is not suppressed", 1e9, false, true, 1.0f, 5, 7, {"down", 5, 7}},
      {"pin mode at zoom 2", 0, true, true, 2.0f, 5, 7, {"pin", 2, 3}},
      {"pin mode while not connected", 0, true, false, 2.0f, 5, 7, {"down", 5, 7}},
      {"a press is never scaled", 0, false, true, 2.0f, 10, 10, {"down", 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Globals::bgMouseDownReceived = false;
    Globals::suppressBgClickUntil = c.until;
    Globals::LayoutPinMode = c.pinMode;
    room->error = !c.connected;
    room->zoom = c.zoom;
    EXPECT_TRUE(view->bg->Event_MouseDown(c.x, c.y));
    if (c.expected.what.empty()) EXPECT_TRUE(calls.empty());
    else EXPECT_EQ(calls, std::vector<Call> {c.expected});
    EXPECT_EQ(Globals::bgMouseDownReceived, c.expected.what == "down");
  }
}

TEST_F(InputTest, APressOnAWebOverlayIsAPressOnTheRoomUnderIt) {
  auto overlay = view->WebOverlayAt(2);
  ASSERT_TRUE(overlay);
  overlay->SetBounds(view->bg->Left() + 30, view->bg->Top() + 40, 100, 80);
  struct Case {
    const char* name;
    double until;
    Call expected;  // none: empty
  } cases[] = {
      {"at the overlay's place in the room canvas", 0, {"down", 35, 47}},
      {"swallowed inside the click-through window", 1e9 + 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Globals::bgMouseDownReceived = false;
    Globals::suppressBgClickUntil = c.until;
    EXPECT_TRUE(overlay->Event_MouseDown(5, 7));
    if (c.expected.what.empty()) EXPECT_TRUE(calls.empty());
    else EXPECT_EQ(calls, std::vector<Call> {c.expected});
    EXPECT_EQ(Globals::bgMouseDownReceived, !c.expected.what.empty());
  }
  // The press flag is the canvas's own: after a press on the overlay, a press on the canvas
  // that only sets a pin still hands its drag and release to the room.
  calls.clear();
  Globals::suppressBgClickUntil = 0;
  EXPECT_TRUE(overlay->Event_MouseDown(5, 7));
  Globals::LayoutPinMode = true;
  room->error = false;
  EXPECT_TRUE(view->bg->Event_MouseDown(4, 6));
  view->bg->Event_MouseDrag(8, 9);
  view->bg->Event_MouseUp(8, 9);
  const std::vector<Call> expected {{"down", 35, 47}, {"pin", 4, 6}, {"drag", 8, 9}, {"up", 8, 9}};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(Globals::bgMouseDownReceived);
}

TEST_F(InputTest, DragsStayInCanvasPixelsWhileMovesAndReleasesTurnIntoRoomPixels) {
  room->zoom = 2.0f;
  view->bg->Event_MouseDrag(20, 30);  // no press yet: nothing
  EXPECT_TRUE(calls.empty());
  view->bg->Event_MouseDown(10, 10);
  view->bg->Event_MouseDrag(20, 30);
  view->bg->Event_MouseUp(-3, 301);
  room->zoom = 1.5f;
  view->bg->Event_MouseMove(599, 300);
  room->zoom = 0.0f;  // a restored zoom of 0 counts as 1
  view->bg->Event_MouseMove(-7, 9);
  const std::vector<Call> expected {{"down", 10, 10}, {"drag", 20, 30}, {"up", -1, 150}, {"move", 399, 200}, {"move", -7, 9}};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(Globals::bgMouseDownReceived);

  // A release inside the click-through window only lets go of the press hold.
  calls.clear();
  view->bg->Event_MouseDown(1, 1);
  w->blegging = true;
  Globals::suppressBgClickUntil = clock + 1;
  view->bg->Event_MouseUp(1, 1);
  EXPECT_FALSE(w->blegging);
  EXPECT_TRUE(Globals::bgMouseDownReceived);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(InputTest, LeavingTheCanvasEndsTheRollOverOfAConnectedRoom) {
  constexpr int64_t far = -2147483647;
  struct Case {
    bool connected, drawing;
    std::vector<Call> expected;
  };
  const Case cases[] = {
      {true, false, {{"user", far, far}, {"door", far, far}}},
      {false, false, {}},
      {false, true, {{"hoveroff", 0, 0}}},
  };
  for (const Case& c : cases) {
    calls.clear();
    room->error = !c.connected;
    w->OptionsDraw()->SetChecked(c.drawing);
    view->bg->Event_MouseExit();
    EXPECT_EQ(calls, c.expected);
  }
  w->OptionsDraw()->SetChecked(false);
}

TEST_F(InputTest, APressBesideTheCanvasOfAMaximisedWindowDragsTheCanvas) {
  view->bg->SetBounds(100, 20, 512, 384);
  Pref::Maximized = false;
  EXPECT_FALSE(view->Event_MouseDown(95, 30));
  Pref::Maximized = true;
  EXPECT_FALSE(view->Event_MouseDown(100 + 512, 30));   // the right edge counts as inside
  EXPECT_FALSE(view->Event_MouseDown(120, 20 + 384));   // so does the bottom edge
  EXPECT_TRUE(view->Event_MouseDown(95, 30));
  EXPECT_EQ(view->BGdragX, -5);
  EXPECT_EQ(view->BGdragY, 10);
  // The canvas holds the window's focus (the window need not be the active one).
  w->TextField2()->SetFocus();
  EXPECT_TRUE(view->Event_MouseDown(95, 30));
  EXPECT_EQ(w->Focus(), view.get());
  // The drag asks the layout for the corner at the pointer less the grab offset.
  view->SetBounds(0, view->Top(), 900, 506);
  view->Event_MouseDrag(55, 40);
  EXPECT_EQ(view->bg->Left(), 60);
  EXPECT_EQ(view->bg->Top(), 30);
  Pref::Maximized = false;
  // bgfocus follows the canvas's focus events.
  view->bg->Event_GotFocus();
  EXPECT_TRUE(view->bgfocus);
  view->bg->Event_LostFocus();
  EXPECT_FALSE(view->bgfocus);
}

class RoomKeysTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    RoomModelHooks::Current().triggerHotspotEvents = [this](TheRoomModel&, const std::string& event) {
      if (event.rfind("KEY", 0) != 0) return false;  // the avatar's own move events
      events.push_back(event + ":" + room->chatstr);
      if (keyScript) keyScript(*room);
      return true;
    };
    room->currentUser = std::make_shared<UserInfo>();
    room->currentUser->parentroom = room.get();
    room->currentUser->x = room->currentUser->y = 100;
    if (!w->OperatorAuthoring()) MainMenuBar::InsertOperatorMenu(*w->MenuBar());  // authoring comes with it
    h = w->hBar();
    v = w->vBar();
    for (auto bar : {h, v}) {
      bar->SetMinimum(0);
      bar->SetMaximum(100);
      bar->SetLineStep(10);
      bar->SetValue(0);
    }
  }
  std::vector<std::string> events;
  std::function<void(TheRoom&)> keyScript;
  // How far the own avatar has moved from (100, 100).
  std::pair<int64_t, int64_t> moved() const { return {room->currentUser->x - 100, room->currentUser->y - 100}; }
  std::shared_ptr<fw::ScrollBar> h, v;
};

TEST_F(RoomKeysTest, ControlArrowsScrollTheRoomWithinTheBars) {
  struct Case {
    int key;
    bool shift;
    int64_t hStart, vStart, hEnd, vEnd;
  };
  const Case cases[] = {
      {28, false, 2, 0, 0, 0},  {29, false, 2, 0, 5, 0},    {30, false, 0, 50, 0, 47},
      {31, true, 0, 90, 0, 100}, {29, true, 95, 0, 100, 0}, {28, true, 20, 0, 5, 0},
  };
  HoldControl(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    HoldShift(c.shift);
    h->SetValue(c.hStart);
    v->SetValue(c.vStart);
    EXPECT_TRUE(view->bg->Event_KeyDown(std::string(1, char(c.key))));
    EXPECT_EQ(h->Value(), c.hEnd);
    EXPECT_EQ(v->Value(), c.vEnd);
    EXPECT_EQ(view->bg->Left(), -c.hEnd);  // the bars move the canvas
  }
  HoldControl(false);
  HoldShift(false);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(moved(), std::make_pair(int64_t(0), int64_t(0)));
}

TEST_F(RoomKeysTest, AKeyEmptiedByTheScriptsIsConsumedAndOthersGoOnToTheSlideAndTheChatLine) {
  struct Case {
    const char* name;
    std::string key;
    std::function<void(TheRoom&)> script;
    bool authoring;
    bool handled;
    std::pair<int64_t, int64_t> step;  // of the own avatar
  };
  const Case cases[] = {
      {"emptied KEYSTR", std::string(1, char(28)), [](TheRoom& r) { r.chatstr.clear(); }, false, true, {0, 0}},
      {"KEYSTR left alone", std::string(1, char(28)), nullptr, false, true, {-4, 0}},
      {"KEYSTR changed: typed", "q", [](TheRoom& r) { r.chatstr = "z"; }, false, true, {0, 0}},
      {"authoring: straight to the slide", std::string(1, char(30)), [](TheRoom& r) { r.chatstr.clear(); }, true, true,
       {0, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    room->currentUser->x = room->currentUser->y = 100;
    keyScript = c.script;
    w->OperatorAuthoring()->SetChecked(c.authoring);
    w->OperatorAuthoring()->SetTag(int64_t(-1));
    EXPECT_EQ(view->bg->Event_KeyDown(c.key), c.handled);
    EXPECT_EQ(moved(), c.step);
    EXPECT_EQ(events.size(), c.authoring ? 0u : 1u);
    if (!c.authoring) { EXPECT_EQ(events[0], "KEYDOWN:" + c.key); }
  }
  w->OperatorAuthoring()->SetChecked(false);
  // A letter nothing takes is typed into the chat line.
  keyScript = nullptr;
  w->TextField2()->SetText("");
  EXPECT_TRUE(view->bg->Event_KeyDown("q"));
  EXPECT_EQ(w->TextField2()->Text(), "q");
}

TEST_F(RoomKeysTest, ArrowsFromTheChatLogServeOnlyTheArrowKeys) {
  EXPECT_FALSE(view->ArrowFromLog(65, true));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(view->ArrowFromLog(30, false));
  EXPECT_EQ(events, std::vector<std::string> {"KEYUP:" + std::string(1, char(30))});
  EXPECT_TRUE(view->ArrowFromLog(31, true));
  EXPECT_EQ(moved(), std::make_pair(int64_t(0), int64_t(4)));
}

TEST_F(RoomKeysTest, TheWheelStepsTheBarsByTheirLineStepWithinTheirRange) {
  struct Case {
    const char* name;
    bool ctrl, shift;
    int64_t dx, dy, hStart, vStart, hEnd, vEnd;
  };
  const Case cases[] = {
      {"one notch down", false, false, 0, 1, 0, 40, 0, 50},
      {"shift turns it sideways", false, true, 0, -1, 30, 40, 20, 40},
      {"both ways", false, false, 2, 1, 0, 0, 20, 10},
      {"control zooms instead", true, false, 2, 1, 0, 0, 0, 0},
      {"not below 0", false, false, -3, -2, 10, 10, 0, 0},
      {"not beyond the maximum", false, false, 3, 2, 90, 95, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoldControl(c.ctrl);
    HoldShift(c.shift);
    h->SetValue(c.hStart);
    v->SetValue(c.vStart);
    EXPECT_FALSE(view->bg->Event_MouseWheel(0, 0, c.dx, c.dy));
    EXPECT_EQ(h->Value(), c.hEnd);
    EXPECT_EQ(v->Value(), c.vEnd);
  }
  HoldControl(false);
  HoldShift(false);
  // The room view's own surface scrolls the same way.
  v->SetValue(0);
  EXPECT_FALSE(view->Event_MouseWheel(0, 0, 0, 1));
  EXPECT_EQ(v->Value(), 10);
}

TEST_F(RoomKeysTest, SidewaysWheelLinesStopAfterThirty) {
  for (int i = 0; i < 31; ++i) {
    h->SetValue(0);
    view->wheel(0, 1);
    EXPECT_EQ(h->Value(), 10);
  }
  const auto lines = RingLines("[wheel] sideways deltaX=1 -> room 10 px (positive = to the right) | h 0/100");
  ASSERT_EQ(lines.size(), 1u);  // the ring folds repeats into one line with their count
  EXPECT_NE(lines[0].find("(x30,"), std::string::npos);
}

// A tab connected to a scripted server on loopback, in authoring mode with spot 0 chosen.
class AuthoringKeysTest : public RoomKeysTest {
protected:
  void SetUp() override {
    RoomKeysTest::SetUp();
    room->SetAddress("127.0.0.1");
    room->SetPort(server.Port());
    room->Connect();
    ASSERT_TRUE(RunLoopUntil([&] { return room->IsConnected(); }, 10000));
    room->fullyloggedin = true;
    // The connection took the Operator menu out; operator mode brings it back.
    ASSERT_TRUE(MainMenuBar::InsertOperatorMenu(*w->MenuBar()));
    auto spot = std::make_shared<DoorInfo>();
    spot->id = 7;
    spot->x = 120;
    spot->y = 80;
    room->door.push_back(spot);
    w->OperatorAuthoring()->SetChecked(true);
    w->OperatorAuthoring()->SetTag(int64_t(0));
  }
  void TearDown() override {
    if (auto authoring = w->OperatorAuthoring()) authoring->SetChecked(false);
    RoomKeysTest::TearDown();
  }
  // The spot sends the server has received, once at least atLeast are in (a send reaches the
  // server's thread some time after it is made), and a moment more for one too many.
  size_t sends(size_t atLeast) {
    auto count = [&] {
      const std::string got = server.Received();
      size_t n = 0;
      for (auto at = got.find("coLs"); at != std::string::npos; at = got.find("coLs", at + 1)) ++n;
      return n;
    };
    RunLoopUntil([&] { return count() >= atLeast; }, 20000);
    fw::DoEvents(50);
    return count();
  }
  ScriptedServer server;
};

TEST_F(AuthoringKeysTest, KeyReleasesSendTheEditedSpotAtMostOncePer100Milliseconds) {
  const std::string up(1, char(29));
  view->bg->Event_KeyUp(up);
  ASSERT_TRUE(RunLoopUntil([&] { return server.Received().find("coLs") != std::string::npos; }, 20000));
  clock += 50000;
  view->bg->Event_KeyUp(up);
  EXPECT_EQ(sends(1u), 1u);
  clock += 100000;  // 150 ms after the send
  view->bg->Event_KeyUp(up);
  EXPECT_EQ(sends(2u), 2u);
  EXPECT_TRUE(events.empty());  // no KEYUP reaches the scripts while authoring
  // A tag beyond the spots is no spot chosen.
  w->OperatorAuthoring()->SetTag(int64_t(3));
  clock += 200000;
  view->bg->Event_KeyUp(up);
  EXPECT_EQ(sends(2u), 2u);
}

}  // namespace
