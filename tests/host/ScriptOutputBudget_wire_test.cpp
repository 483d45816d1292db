// What a room's scripts send to the chat server over time, in a real session on the scripted
// server with the script host installed as the program installs it. The budget's clock and
// the alarm ticks are the test's, and the re-arming scripts fire a fixed number of times, so
// every count is exact: events past the budget are dropped with one log line a burst, the
// newest spot and avatar states reach the server once the budget allows, an ordinary room's
// scripts go out as they are, and the user's own lines are never held.
#include "tests/room/TheRoomFixture.h"

#include <algorithm>
#include <filesystem>

#include "core/OutputBudget.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "props/PropBagStore.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "script/engine/ZirnAlarm.h"
#include "tests/host/SpotScriptsRoom.h"
#include "tests/support/BagFiles.h"

using namespace kc_test;

namespace {

constexpr int32_t kOwn = 5, kBob = 9, kRoom = 86;
using Budget = TheRoomStateServerOutput;

double& BudgetClock() {
  static double us = 1e12;
  return us;
}
int64_t& AlarmTicks() {
  static int64_t t = 1000;
  return t;
}

int64_t Short(const std::string& body, size_t at, bool little) { return block(body.substr(at, 2), little).Int16Value(0); }

int Count(const std::vector<Framed>& all, const std::string& type) {
  return int(std::count_if(all.begin(), all.end(), [&](const Framed& m) { return m.type == type; }));
}
const Framed* Last(const std::vector<Framed>& all, const std::string& type) {
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (it->type == type) return &*it;
  return nullptr;
}

class ScriptOutputBudgetWire : public SessionTest {
protected:
  std::vector<std::string> netLines;

  void SetUp() override {
    SessionTest::SetUp();
    RoomModelHooks::Current() = RoomModelHooks();
    HostHooks::Install(std::make_shared<HostHooks>());
    InstallScriptHost();
    BudgetClock() += 1e9;
    AlarmTicks() += 1000;
    OutputBudget::clockMicros = [] { return BudgetClock(); };
    ZirnAlarmTimer::ticksNow = [] { return AlarmTicks(); };
    KeldarSocketHooks::DebugLog = [this](int64_t, const std::string& text, uint32_t) { netLines.push_back(text); };
  }
  void TearDown() override {
    KeldarSocketHooks::DebugLog = nullptr;
    ZirnAlarmTimer::ticksNow = &fw::Ticks;
    OutputBudget::clockMicros = &fw::Microseconds;
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    RoomModelHooks::Current() = RoomModelHooks();
    SessionTest::TearDown();
  }

  // Logged on as kOwn and in room kRoom with Bob, its spots scripted so.
  void enter(TheRoom& session, ScriptedServer& server, bool little, const std::vector<std::string>& scripts) {
    tabs->rooms = {&session};
    connect(session, server, little);
    server.Send(Message(T("uSta"), std::string(2, '\0'), kOwn, little) + SpotScriptsRoom(little, kRoom, scripts) +
                Message(T("rprs"), UserRecord(little, kBob, "Bob", 60, 70), 1, little) +
                Message(T("nprs"), UserRecord(little, kOwn, "Me", 200, 150), kOwn, little) +
                Message(T("endr"), "", 0, little));
    ASSERT_TRUE(RunLoopUntil([&] { return session.fullyloggedin && session.currentUser && session.getUser(kBob); }));
    ASSERT_EQ(session.door.size(), scripts.size());
  }
  // The alarm timer's firings, as its tick runs them; between them it does not fire of itself.
  static void fire(TheRoom& session, int times) {
    auto& timer = *KeldarController::Of(session).scriptManager->alarmExecuter;
    timer.SetRunMode(fw::Timer::Mode::Off);
    for (int i = 0; i < times; ++i) {
      timer.Event_Action();
      timer.SetRunMode(fw::Timer::Mode::Off);
    }
  }
  // Starts spot 1's ALARM handler, as the room runs a spot's handler.
  static void start(TheRoom& session) {
    ASSERT_TRUE(KeldarController::Of(session).triggerHotspotEvent(1, "ALARM"));
    fire(session, 0);
  }
  // Every message the server has, once a ping sent now (no script's) has come in after them.
  static std::vector<Framed> received(TheRoom& session, ScriptedServer& server, bool little) {
    const int pings = Count(SplitMessages(server.Received(), little), "ping");
    session.sendPing();
    EXPECT_TRUE(RunLoopUntil([&] { return Count(SplitMessages(server.Received(), little), "ping") > pings; }));
    return SplitMessages(server.Received(), little);
  }
  int shortLines() const {
    return int(std::count_if(netLines.begin(), netLines.end(), [](const std::string& l) {
      return l.find("scripts send more than 100 messages or 256 KiB a second") != std::string::npos;
    }));
  }
};

// What the budget allows a message of that size in all after the seconds given.
int Allowed(size_t messageBytes, double seconds) {
  const double byMessages = Budget::kScriptMessageBurst + Budget::kScriptMessagesPerSecond * seconds;
  const double byBytes = (Budget::kScriptByteBurst + Budget::kScriptBytesPerSecond * seconds) / double(messageBytes);
  return int(std::min(byMessages, byBytes));
}

TEST_F(ScriptOutputBudgetWire, ARearmingScriptSendsItsBudgetOfEachEventAndTheRoomWorksAfter) {
  struct Case {
    const char* name;
    std::string before;  // what the handler does before its loop
    std::string loop;    // what each pass of the re-arming loop sends
    int passes;
    std::string type;
    size_t bytes;  // each message's size
  };
  const Case cases[] = {
      {"SAY", "", "\"hello\" SAY", 40000, "talk", 12 + 6},
      {"PRIVATEMSG", "", "\"psst\" 9 PRIVATEMSG", 20000, "xwis", 0},
      {"ROOMMSG", "", "\"all\" ROOMMSG", 20000, "rmsg", 12 + 4},
      {"a stroke", "", "10 20 110 120 LINE", 20000, "draw", 0},
      {"a loose prop", "", "77 10 10 ADDLOOSEPROP", 20000, "nPrp", 12 + 12},
      // Signals of 256 KiB: the bytes run out first.
      {"SIGNALMSG", "\"x\" T = 0 J = { T T & T = J ++ } { J 18 < } WHILE", "T 9 SIGNALMSG", 6, "zrns",
       12 + 4 + 262144 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    netLines.clear();
    ScriptedServer server;
    TheRoom session;
    const std::string script = "ON ALARM { 0 1 SETALARM " + c.before + " 0 I = { " + c.loop + " I ++ } { I " +
                               std::to_string(c.passes) + " < } WHILE }";
    enter(session, server, false, {script});
    start(session);
    fire(session, 3);
    std::vector<Framed> all = received(session, server, false);
    const size_t size = c.bytes ? c.bytes : 12 + Last(all, c.type)->body.size();
    EXPECT_EQ(Count(all, c.type), Allowed(size, 0)) << "four runs, the clock held: the burst";
    EXPECT_EQ(shortLines(), 1);

    // The user's own line goes out while the scripts' budget is spent.
    session.sendXtlk("still here", kOwn);
    all = received(session, server, false);
    ASSERT_TRUE(Last(all, "xtlk"));
    EXPECT_EQ(ChatText(*Last(all, "xtlk"), false), "still here");

    BudgetClock() += 1e6;
    fire(session, 2);
    all = received(session, server, false);
    EXPECT_EQ(Count(all, c.type), Allowed(size, 1)) << "a second later: its rate more";
    EXPECT_EQ(shortLines(), 1) << "one line while the budget stays short";

    // After a quiet while the whole burst is there again, and a new burst has its own line.
    BudgetClock() += 60e6;
    fire(session, 1);
    all = received(session, server, false);
    EXPECT_EQ(Count(all, c.type), Allowed(size, 1) + Allowed(size, 0));
    EXPECT_EQ(shortLines(), 2);
    session.Destroy();
  }
}

// A loop of spot moves, states and avatar changes: past the burst each kind and target keeps
// its newest value, which reaches the server once the budget allows, in both byte orders.
// Spot 99 is not in the room: its values do not wait.
TEST_F(ScriptOutputBudgetWire, TheNewestStatesOfABurstReachTheServer) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian server" : "big-endian server");
    ScriptedServer server;
    TheRoom session;
    RoomModelHooks::Current().IsShownRoom = [&](const TheRoomModel& m) { return &m == &session; };
    const std::string script =
        "ON ALARM { N GLOBAL 0 1 SETALARM 0 I = { N N 2 SETLOC N 2 SETSPOTSTATE N N 3 SETPICLOC N 99 SETSPOTSTATE "
        "N 13 % SETFACE N 16 % SETCOLOR N 100 % 10 + N 50 % 10 + SETPOS NAKED "
        "{ [5] SETDECO 2 LOCK } { [6] SETDECO 2 UNLOCK } N 2 % IFELSE N ++ I ++ } { I 2000 < } WHILE }";
    enter(session, server, little, {script, "", ""});
    // What the program sent of itself on entry (Bob is told the decoration) is not the script's.
    const size_t before = received(session, server, little).size();
    start(session);
    fire(session, 2);
    auto sent = [&] {
      std::vector<Framed> all = SplitMessages(server.Received(), little);
      all.erase(all.begin(), all.begin() + std::ptrdiff_t(before));
      std::erase_if(all, [](const Framed& m) { return m.type == "ping"; });
      return all;
    };
    received(session, server, little);
    const size_t burst = size_t(Budget::kScriptMessageBurst - Budget::kEventMessageShare);
    EXPECT_EQ(sent().size(), burst) << "the clock held: the burst but the events' share goes, the rest waits";

    BudgetClock() += 1e6;
    const int last = 3 * 2000 - 1;
    ASSERT_TRUE(RunLoopUntil([&] {
      const auto all = sent();
      const Framed* loc = Last(all, "coLs");
      return loc && Short(loc->body, 4, little) == last;
    })) << "the last spot move of the burst";
    const std::vector<Framed> all = sent();
    // Spot 2's place, state and lock both ways, spot 3's picture, the face, colour, place,
    // props and decoration: the newest of each, and none for spot 99.
    ASSERT_EQ(all.size(), burst + 10) << "one newest value for each kind and target";
    const std::vector<Framed> tail(all.begin() + std::ptrdiff_t(burst), all.end());
    auto newest = [&](const std::string& type) {
      const Framed* m = Last(tail, type);
      return m ? m->body : "none";
    };
    EXPECT_EQ(newest("coLs"), Shorts(little, {kRoom, 2, last, last}));
    EXPECT_EQ(newest("sSta"), Shorts(little, {kRoom, 2, last}));
    EXPECT_EQ(newest("pLoc"), Shorts(little, {kRoom, 3, last, last}));
    EXPECT_EQ(newest("usrF"), Shorts(little, {last % 13}));
    EXPECT_EQ(session.currentUser->face, last % 13);
    EXPECT_EQ(newest("usrC"), Shorts(little, {last % 16}));
    EXPECT_EQ(newest("uLoc"), Shorts(little, {last % 50 + 10, last % 100 + 10}));
    EXPECT_EQ(session.currentUser->x, last % 100 + 10);
    EXPECT_EQ(newest("usrP"), std::string(4, '\0'));
    EXPECT_EQ(newest("blow").substr(newest("blow").size() - 2), std::to_string(session.lastDecoID) + '\0');
    EXPECT_EQ(newest("lock"), Shorts(little, {kRoom, 2}));
    EXPECT_EQ(newest("unlo"), Shorts(little, {kRoom, 2}));
    // The lock goes with decoration 5: whichever came last in the run comes last here.
    const auto lockAt = std::find_if(tail.begin(), tail.end(), [](const Framed& m) { return m.type == "lock"; });
    const auto unlockAt = std::find_if(tail.begin(), tail.end(), [](const Framed& m) { return m.type == "unlo"; });
    EXPECT_EQ(lockAt > unlockAt, session.lastDecoID == 5);

    // The held values went; the next run has what they left of the second's budget.
    fire(session, 1);
    received(session, server, little);
    EXPECT_EQ(sent().size(), all.size() + size_t(Budget::kScriptMessagesPerSecond) - 10);
    session.Destroy();
  }
}

// Values held for a room are not sent into the next, and a disconnect drops them.
TEST_F(ScriptOutputBudgetWire, HeldStatesAreForgottenWhenTheRoomChangesOrTheConnectionEnds) {
  ScriptedServer server;
  TheRoom session;
  const std::string script =
      "ON ALARM { 0 1 SETALARM 0 I = { I I 2 SETLOC I 2 SETSPOTSTATE I ++ } { I 1000 < } WHILE }";
  enter(session, server, false, {script, ""});
  start(session);
  received(session, server, false);
  ASSERT_FALSE(session.mHeldStates.empty());
  server.Send(SpotScriptsRoom(false, kRoom + 1, {script, ""}) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return session.ROOMINFOid == kRoom + 1; }));
  BudgetClock() += 10e6;
  ASSERT_TRUE(RunLoopUntil([&] { return session.mHeldStates.empty(); })) << "the timer looks again";
  const std::vector<Framed> all = received(session, server, false);
  EXPECT_EQ(Count(all, "coLs") + Count(all, "sSta"), int(Budget::kScriptMessageBurst - Budget::kEventMessageShare));
  EXPECT_FALSE(session.mHeldTimer->Enabled());

  // The same script in the new room holds values again; the disconnect drops them.
  start(session);
  ASSERT_FALSE(session.mHeldStates.empty());
  session.disconnect();
  EXPECT_TRUE(session.mHeldStates.empty());
  EXPECT_FALSE(session.mHeldTimer->Enabled());
  session.Destroy();
}

// An ordinary room: an entry handler sets the state and place of 120 spots and speaks, four
// spots animate ten times a second for ten seconds, and a chat script answers each of Bob's
// lines. Everything goes out as the scripts sent it, in order, and nothing is logged.
TEST_F(ScriptOutputBudgetWire, AnOrdinaryRoomsScriptsGoOutAsTheySendThem) {
  ScriptedServer server;
  TheRoom session;
  std::vector<std::string> scripts(120);
  scripts[0] =
      "ON ENTER { 1 I = { I I SETSPOTSTATE I 2 * I 3 * I SETLOC I ++ } { I 121 < } WHILE \"welcome\" SAY 11 SETFACE "
      "13 SETCOLOR 10 20 110 120 LINE \"hi\" 9 SIGNALMSG 6 2 SETALARM 6 3 SETALARM 6 4 SETALARM 6 5 SETALARM } "
      "ON INCHAT { { \"heard \" CHATSTR & SAY } WHOCHAT 9 == IF }";
  for (int spot = 2; spot <= 5; ++spot) scripts[size_t(spot - 1)] = "ON ALARM { K GLOBAL 6 ME SETALARM K ++ K ME SETSPOTSTATE }";
  enter(session, server, false, scripts);
  std::vector<Framed> all = received(session, server, false);
  const auto first = std::find_if(all.begin(), all.end(), [](const Framed& m) { return m.type == "sSta"; });
  ASSERT_GE(all.end() - first, 245);
  for (int i = 1; i <= 120; ++i) {
    const Framed& state = first[2 * (i - 1)];
    const Framed& place = first[2 * (i - 1) + 1];
    ASSERT_EQ(state.type, "sSta") << i;
    EXPECT_EQ(state.body, Shorts(false, {kRoom, i, i}));
    ASSERT_EQ(place.type, "coLs") << i;
    EXPECT_EQ(place.body, Shorts(false, {kRoom, i, i * 3, i * 2}));
  }
  EXPECT_EQ(first[240].type, "talk");
  EXPECT_EQ(first[241].type, "usrF");
  EXPECT_EQ(first[242].type, "usrC");
  EXPECT_EQ(first[243].type, "draw");
  EXPECT_EQ(first[244].type, "zrns");

  for (int step = 1; step <= 100; ++step) {
    AlarmTicks() += 6;
    BudgetClock() += 100e3;
    fire(session, 1);
    if (step % 2 == 0) {
      const std::string line = "line " + std::to_string(step);
      server.Send(Message(T("talk"), line + '\0', kBob, false));
      ASSERT_TRUE(RunLoopUntil([&] {
        const auto got = SplitMessages(server.Received(), false);
        const Framed* said = Last(got, "talk");
        return said && said->body == "heard " + line + '\0';
      })) << step;
    }
  }
  all = received(session, server, false);
  EXPECT_EQ(Count(all, "sSta"), 120 + 4 * 100);
  EXPECT_EQ(Count(all, "coLs"), 120);
  EXPECT_EQ(Count(all, "talk"), 1 + 50);
  EXPECT_EQ(shortLines(), 0);
  session.Destroy();
}

// An entry handler setting the state and place of 150 spots uses the burst up to the events'
// share; its greeting after them goes at once while the last states wait, and they follow
// as the budget refills, each spot ending as the handler left it.
TEST_F(ScriptOutputBudgetWire, AGreetingAfterEveryStateGoesAtOnceAndTheLastStatesFollow) {
  ScriptedServer server;
  TheRoom session;
  constexpr int kSpots = 150;
  std::vector<std::string> scripts(kSpots);
  scripts[0] = "ON ENTER { 1 I = { I I SETSPOTSTATE I 2 * I 3 * I SETLOC I ++ } { I " + std::to_string(kSpots + 1) +
               " < } WHILE \"welcome\" SAY }";
  enter(session, server, false, scripts);
  auto states = [](const std::vector<Framed>& all) { return Count(all, "sSta") + Count(all, "coLs"); };
  std::vector<Framed> all = received(session, server, false);
  ASSERT_TRUE(Last(all, "talk")) << "the greeting was dropped";
  EXPECT_EQ(Last(all, "talk")->body, std::string("welcome") + '\0');
  const int atOnce = int(Budget::kScriptMessageBurst - Budget::kEventMessageShare);
  EXPECT_EQ(states(all), atOnce);
  EXPECT_EQ(int(session.mHeldStates.size()), 2 * kSpots - atOnce) << "the last states wait";

  BudgetClock() += 1e6;
  ASSERT_TRUE(RunLoopUntil([&] { return states(SplitMessages(server.Received(), false)) == 2 * kSpots; }));
  all = SplitMessages(server.Received(), false);
  EXPECT_EQ(Last(all, "sSta")->body, Shorts(false, {kRoom, kSpots, kSpots}));
  EXPECT_EQ(Last(all, "coLs")->body, Shorts(false, {kRoom, kSpots, kSpots * 3, kSpots * 2}));
  EXPECT_TRUE(session.mHeldStates.empty());
  session.Destroy();
}

// The server asking for one prop again and again has it uploaded once in a while.
TEST_F(ScriptOutputBudgetWire, ABurstOfRequestsForOnePropUploadsItOnce) {
  const auto folder = FreshFolder("budget-bag");
  const fw::FolderItem saved = Globals::App.UserSupport;
  Globals::App.UserSupport = fw::FolderItem(folder.string());
  bagfiles::WriteBag(folder / "PropBag.bundle", {bagfiles::Prop("Hat", 77, 5, 200, 10, 10)}, {});
  PropM::ResetBagStore();
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  {
    ScriptedServer server;
    TheRoom session;
    enter(session, server, false, {""});
    session.sendPropDress({77});
    auto ask = [&](int times) {
      std::string burst;
      for (int i = 0; i < times; ++i)
        burst += Message(T("qAst"), std::string(4, '\0') + bagfiles::BE32(77) + bagfiles::BE32(5), 0, false);
      const int pongs = Count(SplitMessages(server.Received(), false), "pong");
      server.Send(burst + Message(T("ping"), "", 0, false));
      EXPECT_TRUE(RunLoopUntil([&] { return Count(SplitMessages(server.Received(), false), "pong") > pongs; }));
      return Count(SplitMessages(server.Received(), false), "rAst");
    };
    EXPECT_EQ(ask(50), 1);
    BudgetClock() += (Budget::kPropAnswerSeconds - 1) * 1e6;
    EXPECT_EQ(ask(1), 1) << "asked again too soon";
    BudgetClock() += 2e6;
    EXPECT_EQ(ask(20), 2);
    session.Destroy();
  }
  PropM::ResetBagStore();
  Globals::App.UserSupport = saved;
}

}  // namespace
