// SETUSERNAME, SIGNALMSG and the prop lock at a scripted server, in both byte orders: what
// goes out, what is cut, and what is refused.
#include "tests/host/ScriptSessionTest.h"

#include "host/KeldarController.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/UserInfo.h"

using namespace kc_test;

namespace {

// The id that letIn gives the session's user; the talk and nprs messages below carry it as their
// reference number.
constexpr int32_t kOwn = 5;

// Four bytes in the given byte order. The unsigned casts keep the low 32 bits of a wider value
// instead of refusing it.
std::string Int32(bool little, int64_t v) {
  fw::MemoryBlock b(4);
  b.SetLittleEndian(little);
  b.SetInt32Value(0, int32_t(uint32_t(uint64_t(v))));
  return b.ToString();
}

// The usrP message expected for a set of props: the count, then each id followed by a zero. {1, 2}
// gives the five numbers 2, 1, 0, 2, 0, and an empty set gives just the count 0.
std::string Dress(const std::vector<int64_t>& ids, bool little) {
  std::string body = Int32(little, int64_t(ids.size()));
  for (int64_t id : ids) body += Int32(little, id) + Int32(little, 0);
  return Message(T("usrP"), body, 0, little);
}

class InterfaceWire : public ScriptSessionTest {
protected:
  // The body runs once at a server of each byte order, in a session the server has let in.
  template <class Body>
  void InEachByteOrder(Body body) {
    for (bool little : {false, true}) {
      SCOPED_TRACE(little ? "little-endian server" : "big-endian server");
      ScriptedServer server;
      TheRoom session;
      tabs->rooms = {&session};
      connect(session, server, little);
      letIn(session, server, little, kOwn);
      // A failed ASSERT leaves only the function it stands in, so a failure in connect or letIn
      // has to be asked for here. One in the body returns from the lambda alone, and Destroy still
      // runs.
      if (!HasFatalFailure()) body(server, session, KeldarController::Of(session), little);
      session.Destroy();
    }
  }
};

TEST_F(InterfaceWire, UserNamesAndSignalsReachTheServerAsTheyMust) {
  InEachByteOrder([&](ScriptedServer& server, TheRoom& session, KeldarController& kc, bool little) {
    kc.executeScript("\" \t \" SETUSERNAME \"\" SETUSERNAME", false);
    kc.executeScript("\"" + std::string(40, 'a') + "\" SETUSERNAME \"Bob\" SETUSERNAME", false);
    kc.executeScript("\"mine\" 3 SIGNALMSG", false);
    // The sum is 65536 * 65536 + 7 = 4294967303, which is 7 in its low 32 bits.
    kc.CachedZirnEvents = kc.scriptManager->parseEventHandlers(
        "ON SIGNAL { \"hello\" 65536 65536 * 7 + SIGNALMSG \"\" 0 SIGNALMSG \"end\" SAY }");
    kc.triggerCachedScript("SIGNAL");
    // The handler says "end" last, so once this talk message has arrived, whatever was sent before
    // it has too, and the counts below can show that something was not sent.
    const std::string end = Message(T("talk"), std::string("end") + '\0', kOwn, little);
    ASSERT_TRUE(RunLoopUntil([&] { return server.Received().find(end) != std::string::npos; }, 10000));
    const std::string all = server.Received();
    // A name travels as a length byte and its letters, here 31 of the 40 typed.
    const std::string cut = Message(T("usrN"), char(31) + std::string(31, 'a'), 0, little);
    const std::string bob = Message(T("usrN"), std::string(1, char(3)) + "Bob", 0, little);
    EXPECT_NE(all.find(cut), std::string::npos) << "a long name goes cut to 31 bytes";
    EXPECT_LT(all.find(cut), all.find(bob));
    // The first four bytes are the message's kind in the server's byte order, so this counts usrN
    // messages whatever their body.
    EXPECT_EQ(count(all, Message(T("usrN"), "", 0, little).substr(0, 4)), 2) << "blanks and the empty name send nothing";
    EXPECT_EQ(session.sessionNick, "Bob");
    EXPECT_NE(all.find(Message(T("zrns"), Int32(little, 7) + "hello" + '\0', 0, little)), std::string::npos)
        << "the id's low 32 bits";
    // An empty text still sends its closing zero byte after the id.
    EXPECT_NE(all.find(Message(T("zrns"), Int32(little, 0) + '\0', 0, little)), std::string::npos);
    EXPECT_EQ(count(all, Message(T("zrns"), "", 0, little).substr(0, 4)), 2) << "the user's script sends no signal";
  });
}

// The user's own dressing (the bag's wear, its undress) is refused under a script's lock,
// while scripts still dress the user and a worn prop can still come off; entering a room
// ends the lock.
TEST_F(InterfaceWire, ThePropLockRefusesTheUsersOwnDressingUntilTheNextRoom) {
  InEachByteOrder([&](ScriptedServer& server, TheRoom& session, KeldarController& kc, bool little) {
    ASSERT_TRUE(session.currentUser);
    const auto sent = [&](const std::string& bytes) {
      return RunLoopUntil([&] { return server.Received().find(bytes) != std::string::npos; }, 10000);
    };
    kc.executeScript("LOCKUSERPROPS [1 2] SETPROPS", false);
    // The script's own dressing arrives although the lock was set just before it.
    ASSERT_TRUE(sent(Dress({1, 2}, little)));
    session.Setprops({1, 2, 3}, true);
    session.Setprops({}, true);
    // Taking off prop 1 leaves {2}. Its message follows the two refused calls, so its arrival
    // makes the searches for their messages below conclusive.
    session.currentUser->RemoveProp(1);
    ASSERT_TRUE(sent(Dress({2}, little)));
    EXPECT_EQ(server.Received().find(Dress({1, 2, 3}, little)), std::string::npos);
    EXPECT_EQ(server.Received().find(Dress({}, little)), std::string::npos);
    EXPECT_EQ(session.currentUser->toPropIds(), (std::vector<int64_t> {2}));

    RoomDescription next;
    next.id = 12;
    auto room = fw::MemoryBlock::FromString(next.Write(little));
    room.SetLittleEndian(little);
    // The first four bytes of the written description are replaced, so that it arrives as a room
    // message.
    room.SetUInt32Value(0, T("room"));
    server.Send(room.ToString() + Message(T("nprs"), std::string(124, '\0'), kOwn, little) +
                Message(T("endr"), "", 0, little));
    ASSERT_TRUE(RunLoopUntil([&] { return session.currentUser && session.ROOMINFOid == 12; }, 10000));
    // The same kind of call that was refused above, now let through.
    session.Setprops({4}, true);
    EXPECT_TRUE(sent(Dress({4}, little))) << "the lock ends with the room";
  });
}

}  // namespace
