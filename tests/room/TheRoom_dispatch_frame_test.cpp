/*
 * Feeds whole messages to a dispatcher and checks how the frame around the handlers behaves:
 * matching the type, tracing, refusing short blocks and surviving a body that ends too soon. A
 * Recorder collects the calls, and most cases run in both byte orders, because the type is a
 * number whose bytes arrive reversed from a little-endian server.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "tests/room/DispatchTestKit.h"

using namespace dispatch_test;

namespace {

// Reads the type through the block's own byte order, so the dispatcher gets the same number
// whichever order the server uses.
void Send(TheRoomDispatch& d, const fw::MemoryBlock& m) { d.PacketReceivedImpl(m.Int32Value(0), m); }

TEST(TheRoomDispatchFrame, UnlistedTypeLogsItsCharactersAsTheyArrived) {
  for (bool little : { false, true }) {
    Recorder r;
    TheRoomDispatch d(r);
    Send(d, Message("abcd", 0, "", little));
    EXPECT_EQ(r.joined(), little ? "log Unhandled protocol: dcba" : "log Unhandled protocol: abcd");
  }
}

TEST(TheRoomDispatchFrame, ListedTypesWithNoActionLogNothing) {
  for (bool little : { false, true }) {
    Recorder r;
    TheRoomDispatch d(r);
    for (const char* t : { "rep2", "vers", "pong" }) {
      // Message takes a reference to an array of five characters, which a pointer from the list
      // cannot bind to. The four letters are copied into a zeroed array, so the terminator is in
      // place.
      char four[5] = {};
      std::copy(t, t + 4, four);
      Send(d, Message(reinterpret_cast<const char(&)[5]>(four), 0, "", little));
    }
    EXPECT_TRUE(r.calls.empty()) << r.joined();
  }
}

TEST(TheRoomDispatchFrame, TypesMatchExactlyWithCaseAndTrailingBlank) {
  Recorder r;
  TheRoomDispatch d(r);
  Send(d, Message("sinf", 0, Body(false).i32(1).pstr("S").bytes(), false));
  Send(d, Message("sInf", 0, "", false));
  // "bye_" differs from the sign-off type "bye " in its last character alone, so it must count as
  // unlisted.
  d.PacketReceivedImpl(TheRoomDispatch::Type("bye_"), Message("bye_", 1, "", false));
  EXPECT_EQ(r.joined(), "sinf 1 | server S | sInf | log Unhandled protocol: bye_");
}

TEST(TheRoomDispatchFrame, HandshakeBlockAndTrace) {
  Recorder r;
  r.packetLog = 1;
  TheRoomDispatch d(r);
  // Twelve zero bytes are a bare header. The type is passed separately, while the trace prints the
  // block's own zeros, hence no letters before [0][0].
  fw::MemoryBlock zero(12);
  d.PacketReceivedImpl(TheRoomDispatch::Type("ryit"), zero);
  Send(d, Message("talk", 1234, std::string("\x01\xAB", 2), false));
  ASSERT_GE(r.calls.size(), 3u);
  EXPECT_EQ(r.calls[0], "trace [0][0]\n\\x");
  EXPECT_EQ(r.calls[1], "regi");
  EXPECT_EQ(r.calls[2], "trace talk[2][1234]\n\\x01\\xAB");
}

TEST(TheRoomDispatchFrame, ShortBlocksAreRefused) {
  Recorder r;
  TheRoomDispatch d(r);
  // Four bytes hold a type but no length or reference.
  auto four = fw::MemoryBlock::FromString("talk");
  four.SetLittleEndian(false);
  d.PacketReceivedImpl(TheRoomDispatch::Type("talk"), four);
  d.PacketReceivedImpl(TheRoomDispatch::Type("talk"), fw::MemoryBlock());
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[0], "log Unhandled protocol: Badly structured data from server - talk");
}

TEST(TheRoomDispatchFrame, TruncatedBodyIsLoggedAndTheNextMessageStillRuns) {
  for (bool little : { false, true }) {
    Recorder r;
    TheRoomDispatch d(r);
    Send(d, Message("uLoc", 7, Body(little).i16(5).bytes(), little));  // x missing
    Send(d, Message("usrF", 7, Body(little).i16(3).bytes(), little));
    EXPECT_EQ(r.joined(), "face 7 3");
    const std::string ring = Globals::DumpCrashLog();
    // The characters follow the order of arrival, but the number is the same in both: 0x754C6F63
    // spells "uLoc". The 14 bytes are the 12-byte header and one 16-bit field.
    const std::string four = little ? "coLu" : "uLoc";
    EXPECT_NE(ring.find("[PacketReceived] caught OutOfBoundsException errno=0 in packet " + four +
                        " (0x754C6F63, 14 bytes): msg='"),
              std::string::npos)
        << ring;
  }
}

TEST(TheRoomDispatchFrame, SafeFileNames) {
  // What follows the last slash or backslash is kept, then control characters and trailing blanks
  // and dots go: "na\x01me ." becomes "name", and ".." becomes nothing.
  const struct { const char* in; const char* out; } cases[] = {
    { "pic.png", "pic.png" },       { "../../etc/passwd", "passwd" }, { "a\\b\\c.gif", "c.gif" },
    { "..", "" },                   { "dir/", "" },                   { "na\x01me .", "name" },
    { "", "" },
  };
  for (const auto& c : cases) EXPECT_EQ(TheRoomDispatch::SafeFileName(c.in), c.out) << c.in;
}

}  // namespace
