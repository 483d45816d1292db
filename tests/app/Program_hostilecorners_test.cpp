// The real program taken by the scripted server into a room whose 240 spots all name one
// list of 32,767 corners, and whose entry script counts every spot's corners and then gives
// all 240 a fill and a frame: the room holds no more corners than a room may (262,144), the
// pings behind its frames are answered in time (the sanitizer build's within 20 s), and the
// program goes on to the next room.
#include <gtest/gtest.h>

#include "room/model/DoorInfo.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/room/SharedCornersRoom.h"

namespace {

using namespace kc_app_test;

class ProgramHostileCorners : public HostileRoomProgram {
protected:
  ProgramHostileCorners() : HostileRoomProgram("hostilecorners") {}
};

TEST_F(ProgramHostileCorners, SpotsSharingOneHugeListHoldTheRoomsCornersAtMost) {
  const std::string entry =
      "ON ENTER { 0 N = 1 K = { N K GETSPOTPOINTS LENGTH + N = K ++ } { K 240 <= } WHILE N 2 / ITOA SAY "
      "1 K = { " + std::to_string(0xFF2060C0u) + " 0 2 K SETSPOTSTYLE K ++ } { K 240 <= } WHILE \"styled\" SAY }";
  server.Send(kc_test::SharedCornersRoom("room", 4, 240, 32767, {entry}) +
              Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(SaidLine("styled")) << ReadText(run.SessionLog());
  const auto said = Said(server.Received());
  const auto counted = std::find_if(said.begin(), said.end(), [](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  });
  ASSERT_NE(counted, said.end());
  EXPECT_EQ(std::stoll(*counted), 8 * 32767) << "the corners the room holds";
  EXPECT_LE(std::stoll(*counted), DoorInfo::kMaxRoomCorners);
  ASSERT_TRUE(PingAnswered());
  for (int i = 0; i < 4; ++i) {
    // The occupant walking has the styled room drawn again.
    server.Send(Message(T("uLoc"), Big16(uint16_t(220 + 10 * i)) + Big16(uint16_t(300)), kOwnId, false));
    ASSERT_TRUE(PingAnswered()) << "a ping behind the styled room's frames waited too long (ping " << i << ")";
  }
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(PeakResidentKiB(run.pid), int64_t(1) << 20) << "peak resident memory passed 1 GiB";
  }

  EnterRoom(5, "Lawn", {"ON ENTER { \"arrived\" SAY }"});
  EXPECT_TRUE(SaidLine("arrived"));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

}  // namespace
