// The real program in a room whose script makes a spot millions of rows tall, filled and
// framed: the room view shows the fill between the spot's two sides and the sides, and no
// line of the frame across it.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramPixels.h"

namespace {

using namespace kc_app_test;

class ProgramFarSpots : public HostileRoomProgram {
protected:
  ProgramFarSpots() : HostileRoomProgram("farspots") {}
};

TEST_F(ProgramFarSpots, ASpotMillionsOfRowsTallShowsItsFillAndItsSides) {
  constexpr uint32_t kFill = 0x2060C0, kFrame = 0xE0A010;
  const std::string style = std::to_string(0xFF000000u | kFill) + " " + std::to_string(0xFF000000u | kFrame) + " 2 2 SETSPOTSTYLE ";
  int16_t id = 4;
  for (const char* rows : { "8388608", "16777216" }) {  // 2^23, and the most a corner may lie out
    SCOPED_TRACE(rows);
    const std::string label = std::string("tall ") + rows;
    const std::string r = rows;
    EnterRoom(id, "Tower" + std::to_string(id),
              { "ON ENTER { [ -150 -" + r + " 150 -" + r + " 150 " + r + " -150 " + r + " ] 320 200 2 SETSPOTPOINTS " +
                style + "\"" + label + "\" SAY }" });
    ++id;
    ASSERT_TRUE(SaidLine(label)) << ReadText(run.SessionLog());
    std::optional<kc_test::XObserver::Image> image;
    std::optional<Box> fill;
    ASSERT_TRUE(WaitFor([&] {
      image = x.Grab(*window);
      return image && (fill = FindColour(*image, kFill)) && fill->bottom - fill->top > 100;
    }, 20000)) << "the fill does not show over the room's rows";
    const Box room = RoomBox(*image);
    EXPECT_LE(fill->top, room.top + 1) << "the fill reaches the top of the room view";
    EXPECT_NEAR(fill->right - fill->left, 300, 4);
    for (int y = fill->top; y < fill->bottom; ++y) {
      // Each row: a side in the frame's colour at each edge of the fill, none of the frame
      // between them.
      auto frameNear = [&](int from, int to) {
        for (int x0 = from; x0 <= to; ++x0)
          if (x0 >= 0 && x0 < image->width && image->At(x0, y) == kFrame) return true;
        return false;
      };
      ASSERT_TRUE(frameNear(fill->left - 3, fill->left + 2)) << "left side, row " << y;
      ASSERT_TRUE(frameNear(fill->right - 3, fill->right + 2)) << "right side, row " << y;
      ASSERT_FALSE(frameNear(fill->left + 4, fill->right - 5)) << "a line of the frame across, row " << y;
    }
    ASSERT_TRUE(PingAnswered());
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
