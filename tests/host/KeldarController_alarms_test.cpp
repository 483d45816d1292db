// SETALARM for a spot, the cached script and the user's script on the test's tick clock,
// and the runs of a stale web answer.
#include "platform/gui/Cursor.h"
#include "tests/host/HostTestSupport.h"

using namespace kc_test;

namespace {
// Handlers built here arm alarms when a test triggers a room or spot event, and the room's
// recorded sends show which alarm handlers ran. Time stands still between calls to advance(),
// which adds ticks to the fake clock and fires the alarm executer once. Each test therefore arms
// first, advances by a chosen amount and then compares the sends. The later tests use the same
// path to check what a stale run, a gag or a change of room does to alarms and to the script
// cursor.
std::string On(const std::string& event, const std::string& body) { return "ON " + event + " { " + body + " }"; }
}  // namespace

TEST_F(HostTest, AlarmsRunTheirKindsHandlerAfterTheDelayWithTheirSpot) {
  // The id -999999999 addresses the cached script, and ME gives it back inside the handler.
  cachedScript(On("ENTER", "20 -999999999 SETALARM") + On("ALARM", "ME \"c\" & SAY"));
  addSpot(5, On("ENTER", "10 5 SETALARM") + On("ALARM", "ME \"s\" & SAY"));
  // The user's alarm names spot 77, yet its handler runs with ME as 0, hence "0u" below.
  userScript(On("ENTER", "30 77 SETALARM") + On("ALARM", "ME \"u\" & SAY"));
  room->triggerEvents("ENTER");
  EXPECT_TRUE(room->sent.empty()) << "nothing runs at once";
  // The clock starts at 1000, so 1010 reaches only the spot's alarm; 1020 and 1030 then reach the
  // cached and the user's.
  advance(10);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk 5s"});
  advance(10);
  advance(10);
  EXPECT_EQ(room->sent, (std::vector<std::string>{"talk 5s", "talk -999999999c", "talk 0u"}));
}

// An alarm cancelled by one that runs before it in the same firing does not run: the earlier
// alarm comes first because it falls due sooner, whether it stands before or after it.
TEST_F(HostTest, AnAlarmCancelledByAnEarlierOneOfTheSameFiringDoesNotRun) {
  for (const char* script : {"{ \"late\" SAY } 10 ALARMEXEC { STOPALARMS \"early\" SAY } 5 ALARMEXEC",
                             "{ STOPALARMS \"early\" SAY } 5 ALARMEXEC { \"late\" SAY } 10 ALARMEXEC"}) {
    runScript(script);
    // One step of 20 makes the alarms of 5 and 10 ticks due together, so STOPALARMS must also
    // remove one that is already due.
    advance(20);
    EXPECT_EQ(room->sent, std::vector<std::string>{"talk early"}) << script << errorText();
    EXPECT_TRUE(kc().scriptManager->alarms.empty());
  }
}

TEST_F(HostTest, ACachedAlarmThatReArmsItselfKeepsTicking) {
  cachedScript(On("ENTER", "5 -999999999 SETALARM") + On("ALARM", "\"tick\" SAY 5 -999999999 SETALARM"));
  room->triggerEvents("ENTER");
  // Each firing re-arms for 5 ticks later, at 1005, 1010 and 1015, so every step finds exactly one
  // alarm due.
  for (int i = 0; i < 3; ++i) advance(5);
  EXPECT_EQ(room->sent, (std::vector<std::string>{"talk tick", "talk tick", "talk tick"}));
}

TEST_F(HostTest, OddDelaysAreDueAtOnceOrFarAwayAndGaggedUserAlarmsAreDropped) {
  // The FAR product is just under 2^62: it needs 64-bit arithmetic, and adding the clock to it
  // still does not overflow.
  addSpot(5, On("NOW", "-5 5 SETALARM") + On("FAR", "2147483647 2147483647 * 5 SETALARM") + On("ALARM", "\"s\" SAY"));
  userScript(On("ENTER", "1 0 SETALARM") + On("ALARM", "\"u\" SAY"));
  kc().triggerHotspotEvents("FAR");
  kc().triggerHotspotEvents("NOW");
  advance(0);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk s"});
  advance(1000000);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk s"}) << "2^62 ticks is far away";
  EXPECT_EQ(kc().scriptManager->alarms.size(), 1u);

  room->triggerEvents("ENTER");
  // The gag comes after the alarm was armed, so it has to be checked again when the alarm falls
  // due.
  room->ZirnGagged = true;
  advance(1);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk s"});
}

TEST_F(HostTest, AStaleRunFindsNoSpotArmsNoAlarmAndReportsToTheDebugLogOnly) {
  addSpot(5, On("SELECT", "\"x\" SAY") + On("ALARM", "\"s\" SAY"));
  // The POP after SETALARM finds the stack empty, which gives the run an error that must stay out
  // of the window.
  userScript(On("ENTER", "10 5 SETALARM POP") + On("ALARM", "\"u\" SAY"));
  kc().staleRun = true;
  EXPECT_FALSE(kc().triggerHotspotEvent(5, "SELECT"));
  EXPECT_FALSE(kc().triggerHotspotEvents("SELECT"));
  kc().setSpotAlarm(true, 5, 1);  // the spot is not found
  kc().triggerEvents("ENTER");    // the user's alarm is refused and counted, its error not shown
  EXPECT_EQ(kc().staleSkips, 1);
  EXPECT_TRUE(kc().scriptManager->alarms.empty());
  EXPECT_TRUE(hooks->lines.empty());
  kc().staleRun = false;
  EXPECT_TRUE(kc().triggerHotspotEvent(5, "SELECT"));
}

TEST_F(HostTest, EnteringAnotherRoomDropsEveryAlarm) {
  addSpot(5, On("ENTER", "10 5 SETALARM") + On("ALARM", "\"s\" SAY"));
  room->triggerEvents("ENTER");
  room->clearroomForDispatch(true);
  // Well past the due tick of 1010, so silence means the alarm is gone and not merely waiting.
  advance(20);
  EXPECT_TRUE(room->sent.empty());
}

namespace {
struct CursorHooks : HostRecorder {
  bool shown = true;
  std::vector<std::shared_ptr<fw::MouseCursor>> asked;
  bool IsCurrentRoom(TheRoom&) override { return shown; }
  void SetBGcursor(const std::shared_ptr<fw::MouseCursor>& c) override { asked.push_back(c); }
};
}  // namespace

TEST_F(HostTest, TheScriptCursorGoesWithTheRoomAndOnlyTheShownViewIsTold) {
  auto cursors = std::make_shared<CursorHooks>();
  HostHooks::Install(cursors);
  const auto finger = fw::MouseCursor::FingerPointer();
  for (bool shown : {true, false}) {
    cursors->shown = shown;
    cursors->asked.clear();
    // Set again on each pass, because entering another room clears it.
    kc().customCursor = finger;
    room->clearroomForDispatch(false);  // the room described again keeps it
    EXPECT_EQ(kc().customCursor, finger);
    room->clearroomForDispatch(true);
    EXPECT_EQ(kc().customCursor, nullptr);
    ASSERT_EQ(cursors->asked.size(), shown ? 1u : 0u) << "a tab behind leaves the view alone";
    if (shown) { EXPECT_EQ(cursors->asked[0], nullptr); }
  }
}
