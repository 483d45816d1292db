/*
 * Ends a room's session by disconnecting it and by destroying it, over a connection to a scripted
 * server, and checks what the server receives and what stays behind in the room. Where a test logs
 * on, it first waits for 164 bytes to arrive, so that whatever follows offset 164 was sent by the
 * ending itself. The received bytes are compared after the server has seen the close, when nothing
 * more can arrive.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

const std::string kBye = "bye " + std::string(8, '\0');

TEST_F(SessionTest, DisconnectSaysGoodbyeWithoutRunningTheLoop) {
  ScriptedServer server;
  TheRoom session;
  connect(session, server, false);
  letIn(session, server, false, 40);
  ASSERT_TRUE(server.WaitForBytes(164));
  // One leading element and one area of four numbers: the size of 1 checked below means the area
  // went and the leading element stayed.
  session.PAINTrects = {0, 1, 2, 3, 4};
  session.MarkUserOnline(12);

  bool otherEventRan = false;
  // Due at once, so it would run here if the disconnect let the event loop turn.
  fw::CallLater(0, [&] { otherEventRan = true; });
  session.disconnect();
  EXPECT_FALSE(otherEventRan) << "nothing else runs in the middle of a disconnect";
  EXPECT_TRUE(session.error);
  EXPECT_FALSE(session.fullyloggedin);
  EXPECT_FALSE(session.ryit);
  EXPECT_FALSE(session.IsConnected());
  EXPECT_EQ(session.PAINTrects.size(), 1u);
  EXPECT_FALSE(session.mOnlineUserIds);
  EXPECT_EQ(room->disconnectResets, 1);
  ASSERT_TRUE(server.WaitForPeerClose());
  EXPECT_EQ(server.Received().substr(164), kBye);

  // Again: nothing more is sent, the local reset runs all the same.
  session.disconnect();
  EXPECT_EQ(room->disconnectResets, 2);
  // The delayed call refers to a local of this test, so it has to run before the test returns.
  EXPECT_TRUE(otherEventRan || RunLoopUntil([&] { return otherEventRan; }, 20000));
}

TEST_F(SessionTest, DisconnectBeforeLogOnSendsNoGoodbye) {
  ScriptedServer server;
  TheRoom session;
  connect(session, server, true);
  session.disconnect();
  ASSERT_TRUE(server.WaitForPeerClose());
  EXPECT_EQ(server.ReceivedSize(), 140u);
}

TEST_F(SessionTest, DestroyLeavesNoTimerOrDelayedCallAlive) {
  Pref::autoReconnectMinutes = 1;
  Pref::signOnSoundAnyRoom = true;
  dialogs->answers = {std::string("pw")};
  ScriptedServer server;
  auto session = std::make_unique<TheRoom>();
  connect(*session, server, false);
  letIn(*session, server, false, 40);
  ASSERT_TRUE(server.WaitForBytes(164));
  session->SignOnSoundWait(41);
  session->AskNickPassword("ask", std::string(32, 's'), "Bob");
  session->ScheduleAutoReconnect();

  session->Destroy();
  ASSERT_TRUE(server.WaitForPeerClose());
  EXPECT_EQ(server.Received().substr(164), kBye);
  EXPECT_TRUE(session->mDestroyed);
  EXPECT_EQ(room->tearDowns, 1);
  EXPECT_FALSE(session->AutoReconnectPending());
  EXPECT_FALSE(session->IdlePinger->Enabled());
  EXPECT_EQ(session->IdlePinger->parentroom, nullptr);
  EXPECT_EQ(session->logSlot, -1);
  for (const auto& call : session->mPendingCalls) EXPECT_FALSE(call.Pending());

  // A late error is ignored, and nothing scheduled runs.
  room->lines.clear();
  session->Event_SocketError(102);
  fw::DoEvents(2500);
  EXPECT_TRUE(room->lines.empty());
  EXPECT_TRUE(sounds->played.empty());
  EXPECT_TRUE(dialogs->questions.empty());
  // The room is freed after its events had 2500 ms to show up; the loop then turns once more with
  // the object gone.
  session.reset();
  fw::DoEvents(50);
}

TEST_F(SessionTest, DestroyWhileQuittingLeavesTheGoodbyeToTheShutdown) {
  Globals::appIsQuitting = true;
  ScriptedServer server;
  TheRoom session;
  connect(session, server, true);
  letIn(session, server, true, 2);
  ASSERT_TRUE(server.WaitForBytes(164));
  session.Destroy();
  ASSERT_TRUE(server.WaitForPeerClose());
  // The count is the same as before Destroy, so no goodbye went out.
  EXPECT_EQ(server.ReceivedSize(), 164u);
}

}  // namespace
}  // namespace kc_test
