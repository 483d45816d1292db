/*
 * Runs the room's script events and checks which of two scripts gets them: the room's own first,
 * then the user's, called cyborg here, if gag, status and flags allow it. Text goes through both
 * in turn, each seeing what the one before left. The later tests follow a sign-on into the queue
 * of automatic list requests, which a delayed call empties. Hooks record the calls in one shared
 * list, whose order is part of what is checked.
 */
#include "tests/room/chat/ChatTestSupport.h"

#include "platform/loop/Loop.h"

using namespace kc_test;

namespace {
class ScriptsTest : public ChatTest {};
}  // namespace

// With status 0 the user's script needs server flag 2 and is stopped by room flag 16. Status 1
// overrides both flags but not the gag, and status 2 gets no such exception.
TEST_F(ScriptsTest, TheUsersScriptRunsByGagStatusServerAndRoomFlags) {
  struct Case {
    bool gagged;
    int64_t status, server, room;
    bool on;
  } cases[] = {
      {false, 0, 2, 0, true},   {false, 0, 2, 16, false}, {false, 0, 0, 0, false},
      {false, 1, 0, 16, true},  {true, 1, 2, 0, false},   {false, 2, 0, 0, false},
  };
  for (const auto& c : cases) {
    room->ZirnGagged = c.gagged;
    room->currentUserStatus = c.status;
    room->serverflags = c.server;
    room->ROOMINFOflags = c.room;
    EXPECT_EQ(room->cyborgsAREon(), c.on) << c.gagged << " " << c.status << " " << c.server << " " << c.room;
    calls.clear();
    room->runscriptSIGNON();
    EXPECT_EQ(only({"cyborg"}).size(), c.on ? 1u : 0u);
  }
}

TEST_F(ScriptsTest, ChatEventsHandTheTextOnAndBack) {
  room->serverflags = 2;
  rewrite["room INCHAT"] = "by the spot";
  rewrite["cyborg INCHAT"] = "by the user";
  std::string text = "hello";
  room->runscriptINCHAT(text, 7, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"room INCHAT 7 [hello]", "cyborg INCHAT 7 [by the spot]"}));
  EXPECT_EQ(text, "by the user");
  EXPECT_EQ(room->iswhisper, 1);

  calls.clear();
  // An empty rewrite counts as a real answer: the user's script receives empty text, not the typed
  // line.
  rewrite["room OUTCHAT"] = "";
  room->navInProgress = true;
  std::string out = "typed";
  room->runscriptOUTCHAT(out);
  EXPECT_EQ(calls, (std::vector<std::string>{"room OUTCHAT 5 [typed]", "cyborg OUTCHAT 5 []"}));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(room->outchatNav);
}

TEST_F(ScriptsTest, LockAndUnlockNeverReachTheUsersScript) {
  // Status 1 would let the user's script run, so its absence below is due to the event itself.
  room->currentUserStatus = 1;
  room->runscriptLOCK();
  room->runscriptUNLOCK();
  EXPECT_EQ(calls, (std::vector<std::string>{"room LOCK 0 []", "room UNLOCK 0 []"}));
}

TEST_F(ScriptsTest, TheUsersScriptSeesTheMoverEvenWhenARoomHandlerChangesTheSubject) {
  room->serverflags = 2;
  auto zed = addUser(9, "Zed");
  auto& h = RoomModelHooks::Current();
  h.triggerHotspotEvents = [this](TheRoomModel& m, const std::string& e) {
    run(m, "room " + e);
    m.tempInt = 42;  // another event raised from inside the handler
    return true;
  };
  calls.clear();
  room->runscriptUSERMOVE(*zed);
  room->runscriptUSERENTER(9);
  EXPECT_EQ(only({"cyborg"}), (std::vector<std::string>{"cyborg USERMOVE 9 []", "cyborg USERENTER 9 []"}));
}

// Both events are sent, but only the answer to SELECT is returned: MOUSEDOWN says true here and
// the result is still false.
TEST_F(ScriptsTest, SelectAnswersWhetherTheSelectHandlerRan) {
  DoorInfo spot;
  std::vector<std::string> ran;
  RoomModelHooks::Current().triggerHotspotEvent = [&](TheRoomModel&, DoorInfo&, const std::string& e) {
    ran.push_back(e);
    return e == "MOUSEDOWN";  // the spot has only a MOUSEDOWN handler
  };
  EXPECT_FALSE(room->runscriptSELECT(spot));
  EXPECT_EQ(ran, (std::vector<std::string>{"SELECT", "MOUSEDOWN"}));
}

TEST_F(ScriptsTest, SignOnsQueueAutoListsThatGoOutInOrder) {
  Pref::autolist = true;
  room->currentUserStatus = 1;
  room->UserSignedOnServer(11);
  room->UserSignedOnServer(12);
  // Id 0 still raises the room's sign-on event but gets no list request.
  room->UserSignedOnServer(0);
  EXPECT_EQ(only({"room USERSIGNON"}).size(), 3u);
  EXPECT_TRUE(only({"whisper"}).empty()) << "three seconds later, not now";
  ASSERT_TRUE(fw::RunLoopUntil([&] { return room->mAutolistQueue.empty(); }, 6000));
  EXPECT_EQ(only({"whisper"}), (std::vector<std::string>{"whisper 5>11 `list -o -k", "whisper 5>12 `list -o -k"}));

  calls.clear();
  room->FireAutolistDelayed();  // an empty queue
  room->mAutolistQueue = {13};
  // Without a current user there is nobody to send as, so the queue is emptied and nothing goes
  // out.
  room->currentUserId = 0;
  room->FireAutolistDelayed();
  EXPECT_TRUE(room->mAutolistQueue.empty());
  EXPECT_TRUE(only({"whisper"}).empty());

  // Not a wizard, or the preference off: nothing is queued.
  room->currentUserStatus = 0;
  room->UserSignedOnServer(14);
  Pref::autolist = false;
  room->currentUserStatus = 1;
  room->UserSignedOnServer(15);
  EXPECT_TRUE(room->mAutolistQueue.empty());
}

TEST_F(ScriptsTest, ATabClosedBeforeItsAutoListSendsNothing) {
  Pref::autolist = true;
  room->currentUserStatus = 1;
  room->UserSignedOnServer(11);
  room->Destroy();
  // The wait outlasts the three second delay, so a request that survived Destroy would show up
  // here.
  fw::DoEvents(3300);
  EXPECT_TRUE(only({"whisper"}).empty());
}
