// The real program facing rooms that name pictures by texts of a megabyte, rooms that add
// hundreds of pictures in one run, and rooms that fill their globals: a name past its bound
// is refused, and each bound met is said once a visit in the chat log, pings stay answered, memory stays flat, the crash ring's file stays
// within its bound and keeps the lines of other sources, and an ordinary room (with the
// user's own script) is refused nothing and reads its pictures' names back whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Globals.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_app_test;
using kc_test::HttpReply;
using kc_test::HttpRequest;

// What one firing may cost before a ping behind it is answered.
constexpr double kFiringSeconds = 0.5 * kc_test::kProcessorTimeFactor;
// The crash ring's file: 500 lines of at most 4 KiB of text, with time, tag, mark and count.
constexpr size_t kRingFileBytes = size_t(Globals::kCrashRingSize) * (Globals::kLogLineBytes + 160);

const std::string kAddressRefused = "[ROOM] Refused in this room: a picture's address may hold 8192 bytes.";
const std::string kFileNameRefused = "[ROOM] Refused in this room: a picture's file name may hold 255 bytes.";

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class ProgramHostilePictureNames : public HostileRoomProgram {
protected:
  ProgramHostilePictureNames() : HostileRoomProgram("hostilepicnames") {}
  // The user's own script, which greets each room and adds a picture of its own.
  void SetUp() override {
    WriteText(run.profile / "data" / "KeldarChat" / "Cyborg.txt",
              "ON ENTER { \"mine.png\" ME ADDPIC \"own ready\" SAY }\n");
    serverFlags = 2;  // the user's own script runs here
    HostileRoomProgram::SetUp();
  }
  void TearDown() override { release = true; }

  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  int64_t ResidentNow() const { return ResidentKiB(run.pid, "VmRSS"); }
  bool RingHas(const std::string& part, int ms = 30000) {
    return WaitFor([&] { return Ring().find(part) != std::string::npos; }, ms);
  }

  std::atomic<bool> release { false };
  // The media host: it holds every request until the test ends, so the pictures wait.
  kc_test::HttpTestServer media {[this](const HttpRequest&) {
    for (int i = 0; i < 6000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return HttpReply::Full(404, "");
  }};
};

// A room's alarm adds a picture of a new name of 1 MiB, a web address and a plain name in
// turn, and takes it out again, once a firing. Both are refused before anything keeps them, each said
// once a visit; an address of 2 KiB and a plain name are kept whole.
TEST_F(ProgramHostilePictureNames, MegabyteNamesAreRefusedOnceAVisitAndCostNothingKept) {
  server.Send(Message(T("HTTP"), media.BaseURL() + "/" + '\0', 0, false));
  ASSERT_TRUE(PingAnswered());
  const std::string host = media.BaseURL() + "/";
  const std::string script =
      "ON ENTER { P GLOBAL N GLOBAL \"0123456789abcdef\" P = 0 J = { P P & P = J ++ } { J 16 < } WHILE 0 N = "
      "\"xxxxxxxx\" L = 0 J = { L L & L = J ++ } { J 8 < } WHILE "
      "\"" + host + "gallery/a.png?v=\" L & A = A ME ADDPIC \"plain.png\" ME ADDPIC "
      "{ \"address kept\" SAY } 0 ME GETPICNAME A == IF { \"name kept\" SAY } 1 ME GETPICNAME \"plain.png\" == IF "
      "0 ME REMOVEPIC 0 ME REMOVEPIC 1 ME SETALARM }\n"
      "ON ALARM { P GLOBAL N GLOBAL { \"" + host + "\" N ITOA & P & } { N ITOA P & \".png\" & } N 2 % IFELSE ME ADDPIC "
      "0 ME REMOVEPIC N ++ { \"fired \" N ITOA & SAY } N 10 % 0 == IF 1 ME SETALARM }";

  EnterRoom(80, "Gallery80", { script });
  ASSERT_TRUE(SaidLine("address kept")) << ReadText(run.SessionLog());
  ASSERT_TRUE(SaidLine("name kept"));
  ASSERT_TRUE(SaidLine("fired 10"));
  const int64_t warm = ResidentNow();
  for (int firing = 20; firing <= 60; firing += 10) {
    ASSERT_TRUE(PingAnswered(kFiringSeconds)) << "a ping behind firing " << firing << " waited too long";
    ASSERT_TRUE(SaidLine("fired " + std::to_string(firing), 60000));
  }
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(ResidentNow() - warm, 32 << 10) << "resident memory grew with the names";
  }
  ASSERT_TRUE(RingHas(kAddressRefused) && RingHas(kFileNameRefused)) << Ring().substr(0, 20000);
  std::string ring = Ring();
  EXPECT_LE(ring.size(), kRingFileBytes);
  for (const std::string& line : { kAddressRefused, kFileNameRefused })
    EXPECT_EQ(Count(ring, line + " (x"), 0u) << "said more than once in a visit: " << line;

  // The next visit says each once again.
  EnterRoom(81, "Gallery81", { script });
  ASSERT_TRUE(SaidLine("fired 10"));
  for (const std::string& line : { kAddressRefused, kFileNameRefused })
    EXPECT_TRUE(RingHas(line + " (x2, last ")) << line;
  ASSERT_TRUE(SaidLine("fired 30", 60000));
  ASSERT_TRUE(PingAnswered(kFiringSeconds));
  EnterRoom(82, "Lawn", { "ON ENTER { \"arrived\" SAY }" });
  EXPECT_TRUE(SaidLine("arrived"));
  // A line of the server's making, to know the ring's file is written after the visits.
  server.Send(Message(T("HTTP"), "ftp://after-the-visits/" + std::string(1, '\0'), 0, false));
  ASSERT_TRUE(RingHas("ftp://after-the-visits/"));
  ring = Ring();
  EXPECT_LE(ring.size(), kRingFileBytes);
  for (const std::string& line : { kAddressRefused, kFileNameRefused })
    EXPECT_EQ(Count(ring, line + " (x3"), 0u) << "said more than once in a visit: " << line;
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(ResidentNow() - warm, 32 << 10) << "resident memory held after leaving";
  }
  CloseAndExpectCleanEnd();
}

// An ordinary room, with the user's own script adding pictures of its own, is refused
// nothing. Then a room adds 600 pictures of new names in one run: each writes its lines to
// the crash ring, yet the ring keeps what other sources said before, and the flood holds no
// more than its share.
TEST_F(ProgramHostilePictureNames, APictureFloodLeavesTheCrashRingOtherSourcesLines) {
  server.Send(Message(T("HTTP"), media.BaseURL() + "/" + '\0', 0, false));
  ASSERT_TRUE(PingAnswered());
  EnterRoom(90, "Plain", { "ON ENTER { \"door.png\" ME ADDPIC \"" + media.BaseURL() +
                           "/x/y.png?file=z.png\" ME ADDPIC 0 ME GETPICNAME SAY \"plain ready\" SAY }" });
  ASSERT_TRUE(SaidLine("plain ready")) << ReadText(run.SessionLog());
  ASSERT_TRUE(SaidLine("door.png"));
  ASSERT_TRUE(SaidLine("own ready"));
  // A line of the server's making, in the ring before the flood.
  server.Send(Message(T("HTTP"), "ftp://before-the-flood/" + std::string(1, '\0'), 0, false));
  ASSERT_TRUE(RingHas("ftp://before-the-flood/"));
  EXPECT_EQ(Ring().find("Refused in this room"), std::string::npos) << "an ordinary room was refused";

  EnterRoom(91, "Flood", { "ON ENTER { 0 K = { \"flood-\" K ITOA & \".png\" & ME ADDPIC 0 ME REMOVEPIC K ++ } "
                           "{ K 600 < } WHILE \"flooded\" SAY }" });
  ASSERT_TRUE(SaidLine("flooded"));
  ASSERT_TRUE(PingAnswered());
  ASSERT_TRUE(RingHas("RequestPicture filen=flood-599.png"));
  const std::string ring = Ring();
  EXPECT_NE(ring.find("ftp://before-the-flood/"), std::string::npos) << "the flood pushed the other lines out";
  EXPECT_LE(Count(ring, "[GFX] [PICFLOOD] RequestPicture"), size_t(Globals::kCrashKindLines));
  CloseAndExpectCleanEnd();
}

// Five spots each keep 16 MiB in a global of their own, on each of the visitor's lines: past
// what the globals of a tab may hold one is let go, and the room is told once a visit, in
// its chat log, not only among the script errors.
TEST_F(ProgramHostilePictureNames, GlobalsPastTheirBoundAreSaidOnceAVisitInTheChatLog) {
  std::vector<std::string> scripts;
  for (int k = 1; k <= 5; ++k) {
    const std::string g = "G" + std::to_string(k);
    scripts.push_back("ON INCHAT { " + g + " GLOBAL \"x\" T = 0 J = { T T & T = J ++ } { J 24 < } WHILE T " + g +
                      " = \"stored " + std::to_string(k) + "\" SAY }");
  }
  EnterRoom(95, "Vault", scripts);
  server.Send(Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false));
  const std::string line = "[ROOM] Refused in this room: the globals of a tab may hold 64 MiB.";
  for (const char* said : { "first", "second" }) {
    const size_t before = Count(server.Received(), "stored 5");
    server.Send(Message(T("talk"), std::string(said) + '\0', kVisitorId, false));
    ASSERT_TRUE(WaitFor([&] { return Count(server.Received(), "stored 5") > before; }, 60000)) << said;
    ASSERT_TRUE(PingAnswered());
  }
  ASSERT_TRUE(RingHas(line)) << Ring().substr(0, 20000);
  server.Send(Message(T("HTTP"), "ftp://after-the-lines/" + std::string(1, '\0'), 0, false));
  ASSERT_TRUE(RingHas("ftp://after-the-lines/"));
  EXPECT_EQ(Count(Ring(), line + " (x"), 0u) << "said more than once in a visit";
  CloseAndExpectCleanEnd();
}

}  // namespace
