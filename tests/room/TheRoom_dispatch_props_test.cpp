/*
 * Checks the messages about props, both loose ones in the room and the pictures exchanged with the
 * server. The table covers the calls made, and the second test covers the log lines written when a
 * picture is decoded or memory runs out.
 */
#include "core/Globals.h"
#include "tests/room/DispatchCases.h"

using namespace dispatch_test;

namespace {

TEST(TheRoomDispatchProps, Messages) {
  // Positions arrive as y, then x, and are reported as x,y. A colour of -1 is read as unsigned,
  // giving 4294967295. The two "qAst" rows sit on either side of the limit: -2147483440 is still
  // reserved, -2147483439 is answered.
  const Case cases[] = {
    { "loose prop added", "nPrp", 0, [](Body& b) { b.i32(1000).i32(-1).i16(20).i16(30); },
      "propadd 1000 4294967295 30,20" },
    { "loose prop moved: wire index + 1", "mPrp", 0, [](Body& b) { b.i32(1).i16(5).i16(6); }, "propmove 2 6,5" },
    { "all loose props deleted", "dPrp", 0, [](Body& b) { b.i32(-1); }, "propdel -1" },
    { "prop ranks", "rPrk", 0, [](Body& b) { b.i32(0).i16(2).i16(-1); }, "ranks 2 -1" },
    { "prop asked for", "qAst", 0, [](Body& b) { b.i32(0).i32(-2147483439).i32(7); }, "bagprop -2147483439 7" },
    { "reserved prop ids are not answered", "qAst", 0, [](Body& b) { b.i32(0).i32(-2147483440).i32(7); }, "" },
    { "prop picture", "sAst", 0, [](Body& b) { b.zeros(80); }, "cacheprop" },
  };
  RunCases(cases, std::size(cases));
}

TEST(TheRoomDispatchProps, PropPictureOutOfMemoryIsLoggedAndSkipped) {
  Recorder r;
  r.propOutOfMemory = true;
  TheRoomDispatch d(r);
  // The log counts the header too: 80 bytes of body and 12 of header make 92.
  const auto m = Message("sAst", 0, std::string(80, '\0'), false);
  d.PacketReceivedImpl(m.Int32Value(0), m);
  EXPECT_NE(Globals::DumpCrashLog().find("[PROP] protocol prop DECODE OOM (92 bytes) -- out of memory"),
            std::string::npos);
  // The same message is sent again, to show that the failure left nothing behind that stops a
  // later decode.
  r.propOutOfMemory = false;
  r.cachedProp = 55;
  d.PacketReceivedImpl(m.Int32Value(0), m);
  EXPECT_NE(Globals::DumpCrashLog().find("[PROP] protocol prop OK id=55 (92 bytes)"), std::string::npos);
}

}  // namespace
