// The real program running the user's own script: at sign-on the script sets the pen and
// draws a line, dresses the avatar, changes its colour and moves a loose prop, and each of
// these reaches the scripted server as the message the server reads.
#include <gtest/gtest.h>

#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;

// Built from a list of chars, not a literal, so zero bytes stay in the string: 7 gives 00 00 00
// 07, highest byte first.
std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Big16(uint16_t v) { return {char(v >> 8), char(v)}; }

// Lays the record out by offset: each resize pads with zeros up to where the next field starts, so
// a field added before one must not run past it. Face and colour sit at 82, the name at 92 behind
// its length byte, and the whole is 124 bytes.
std::string OwnRecord() {
  std::string r = Big32(kOwnId) + Big16(100) + Big16(100);
  r.resize(82, '\0');
  r += Big16(3) + Big16(5);  // face, colour
  r.resize(92, '\0');
  r += std::string(1, char(2)) + "Me";
  r.resize(124, '\0');
  return r;
}

std::string RoomMessage() {
  RoomDescription lobby;
  lobby.id = 1;
  lobby.name = "Lobby";
  // Write's first four bytes are replaced by the message type; the byte order must be set before
  // that, or the type would be stored reversed.
  fw::MemoryBlock m = fw::MemoryBlock::FromString(lobby.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

TEST(ProgramScriptDrawing, TheUsersScriptDrawsAndDressesThroughTheServer) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run("scriptdrawing");
  const std::string port = std::to_string(server.Port());
  // Names under .invalid never resolve in DNS, so this entry has to be on disk before the program
  // starts.
  kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                         "{\"mtime\":1,\"entries\":{\"testbed.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
  kc_app_test::WriteText(run.profile / "data" / "KeldarChat" / "Cyborg.txt",
                         "ON SIGNON { 255 0 0 PENCOLOR 3 PENSIZE 10 20 110 120 LINE 7 DONPROP 4 SETCOLOR"
                         " 5 6 0 MOVELOOSEPROP PAINTUNDO }\n");
  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  // The server allows the user's own script, then lets the user into "Lobby".
  server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
              Message(T("sinf"), Big32(0x8002) + static_cast<char>(7) + "Testbed", 0, false) + RoomMessage() +
              Message(T("nprs"), OwnRecord(), kOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://testbed.invalid:" + port + "/1"}));

  // The 26 counts the bytes from the pen size on: 2 + 2 + 6 + 8 + 8. The start 10 20 goes out as
  // 20, 10 and the end 110 120 as its distance from there, 100 and 100. The colour strings carry
  // explicit lengths because they hold zero bytes.
  const std::string line = Message(T("draw"),
                                   std::string(4, '\0') + Big16(0) + Big16(26) + Big16(0) + Big16(3) + Big16(1) +
                                       std::string("\xFF\xFF\x00\x00\x00\x00", 6) + Big16(20) + Big16(10) + Big16(100) + Big16(100) +
                                       std::string("\xFF\xFF\x00\x00\xFF\x00\x00\x00", 8),
                                   0, false);
  const std::string dress = Message(T("usrP"), Big32(1) + Big32(7) + Big32(0), 0, false);
  const std::string colour = Message(T("usrC"), Big16(4), 0, false);
  // The operands leave in reverse: 5 6 0 becomes 0 in four bytes, then 6, then 5.
  const std::string move = Message(T("mPrp"), Big32(0) + Big16(6) + Big16(5), 0, false);
  const std::string undo = Message(T("draw"), std::string(4, '\0') + Big16(4) + std::string(4, '\0'), 0, false);
  // Searched for as one run of bytes, so another message in between fails the test just as a wrong
  // order does.
  const std::string all = line + dress + colour + move + undo;
  EXPECT_TRUE(WaitFor([&] { return server.Received().find(all) != std::string::npos; }, 20000))
      << "the script's messages did not reach the server in order\n"
      << ReadText(run.SessionLog());
  run.Kill();
}

}  // namespace
