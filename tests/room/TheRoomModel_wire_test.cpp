// The room model's messages as the session's connection writes them, over a real socket.
#include <gtest/gtest.h>

#include "wire/KeldarCrypt.h"
#include "room/TheRoom.h"
#include "tests/room/RoomModelTestSupport.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"

using namespace roomtest;

TEST(RoomModelWire, DecorationsGoOutInTheConnectionsByteOrder) {
  KeldarCrypt::InitializeEncryption();
  RoomModelHooks::Current() = RoomModelHooks();
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  // The expected bytes are the 12-byte header, then 24 bytes of body: room words 5, 0 and the
  // count 2, the recipients 7 and 9, and the 8-byte payload. In little-endian order the type tags
  // come out reversed too, "wolb" and "oced", but the digits "123" do not, because they are text.
  struct Case {
    bool little;
    std::string blow;
  } cases[] = {
    { false, std::string("blow\0\0\0\x18\0\0\0\x05\0\0\0\0\0\0\0\x02\0\0\0\x07\0\0\0\x09" "deco123\0", 36) },
    { true, std::string("wolb\x18\0\0\0\x05\0\0\0\0\0\0\0\x02\0\0\0\x07\0\0\0\x09\0\0\0" "oced123\0", 36) },
  };
  for (auto& c : cases) {
    kc_test::ScriptedServer server;
    fw::MemoryBlock opening(12);
    // The server's first message sets the byte order for the connection, so this flag decides how
    // the client writes everything after it.
    opening.SetLittleEndian(c.little);
    opening.SetUInt32Value(0, KeldarSocket::Type("tiyr"));
    server.Send(opening.ToString());
    TheRoom room;
    room.SetAddress("127.0.0.1");
    room.SetPort(server.Port());
    room.Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room.ryit; }, 20000));
    // The scripted server sends nothing beyond its opening, so the logged-on state and own id are
    // set by hand.
    room.fullyloggedin = true;
    room.currentUserId = 5;
    for (int64_t id : { 5, 7, 9 }) {
      UserRec rec { id, 100, 100, 0, 0, "u" };
      std::string m = Header("nprs", 124, id) + UserRecord(rec);
      // Offsets count from the start of the message: 8 is the header's id, and the record begins
      // at 12.
      if (c.little) {  // the same record in the other byte order
        fw::MemoryBlock b(12 + 124);
        b.SetLittleEndian(true);
        b.SetInt32Value(8, int32_t(id));
        b.SetInt16Value(16, 100);
        b.SetInt16Value(18, 100);
        b.SetUInt8Value(104, 1);
        b.SetStringValue(105, "u");
        m = b.ToString();
      }
      room.ReceiveNewUser(fw::MemoryBlock::FromString(m));
    }
    ASSERT_EQ(room.user.size(), 3u);
    EXPECT_EQ(room.currentUser, room.getUser(5));
    room.lastDecoID = 123;
    // Users 5, 7 and 9 are present, but the sender, 5, is not among the recipients, hence a count
    // of 2.
    room.broadcastDecoToRoom();
    // The log-on message goes first; the decoration follows it whole.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return server.Received().find(c.blow) != std::string::npos; }, 20000))
        << (c.little ? "little-endian" : "big-endian");
    room.Close();
  }
  // The hooks are shared by the whole process, so they are reset to keep this test's room check
  // out of later ones.
  RoomModelHooks::Current() = RoomModelHooks();
}
