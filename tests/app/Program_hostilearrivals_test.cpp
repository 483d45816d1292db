// The real program sent 8,000 arrivals in one write by the scripted server, more than a room
// holds: the ping behind them is answered in time (the sanitizer build's within 20 s), the
// room holds as many occupants as a room may and no more, and it goes on working: the
// occupants leave, and the program walks into another room.
#include <gtest/gtest.h>

#include "room/model/TheRoomModel.h"
#include "tests/app/ProgramHostileRoom.h"

namespace {

using namespace kc_app_test;

class ProgramHostileArrivals : public HostileRoomProgram {
protected:
  ProgramHostileArrivals() : HostileRoomProgram("hostilearrivals") {}

  void Enter(int16_t id, const std::string& name) {
    server.Send(BareRoomMessage(id, name) + Message(T("nprs"), Occupant(kOwnId, 600, 380, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false));
  }
  // The room's window shows that many occupants in its title ("... 4096" or "... 4096/5").
  bool TitleCounts(const std::string& room, int64_t occupants) {
    const std::string count = "\xF0\x9F\x91\xA5 " + std::to_string(occupants);
    return WaitFor([&] {
      const auto w = x.MappedWindowTitleStarting(run.pid, "Testbed - " + room);
      const std::string title = w ? x.Title(*w) : std::string();
      const size_t at = title.find(count);
      return at != std::string::npos && (at + count.size() == title.size() || title[at + count.size()] == '/');
    }, 20000);
  }
};

TEST_F(ProgramHostileArrivals, EightThousandArrivalsInOneReadLeaveTheProgramAnsweringAndTheRoomWorking) {
  Enter(4, "Garden");
  ASSERT_TRUE(TitleCounts("Garden", 1));
  std::string arrivals, departures;
  for (int32_t id = 100; id < 8100; ++id) {
    arrivals += Message(T("nprs"), Occupant(id, 20 + id * 37 % 600, 20 + id * 53 % 360, "U" + std::to_string(id)), id, false);
    departures += Message(T("eprs"), "", id, false);
  }
  server.Send(arrivals);
  ASSERT_TRUE(PingAnswered()) << "a ping behind the arrivals waited too long";
  EXPECT_TRUE(TitleCounts("Garden", TheRoomModel::kMaxRoomUsers)) << "the room holds other than a room's occupants";
  server.Send(departures);
  ASSERT_TRUE(PingAnswered()) << "a ping behind the departures waited too long";
  EXPECT_TRUE(TitleCounts("Garden", 1)) << "the occupants did not leave";
  Enter(9, "Porch");
  EXPECT_TRUE(TitleCounts("Porch", 1));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

}  // namespace
