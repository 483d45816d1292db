// The real program in a room whose script adds 63 passages of 4,096 corners strewn over the
// room, every edge hundreds of pixels long (the room's outlines hold no more corners), with
// View > Show Doors chosen at the keyboard: the frames that outline the room's passages
// answer every ping behind them in time (the sanitizer build's within 20 s), and the room's
// own small passage shows its outline.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramPixels.h"

namespace {

using namespace kc_app_test;

class ProgramHostileOutlines : public HostileRoomProgram {
protected:
  ProgramHostileOutlines() : HostileRoomProgram("hostileoutlines") {}
};

TEST_F(ProgramHostileOutlines, ShowDoorsOverPassagesOfThousandsOfCornersHoldsNoFrame) {
  constexpr uint32_t kFill = 0x2060C0, kOutline = 0xFFFFFF;  // the outline colour at first run
  const std::string passage = "[ 0 0 40 0 40 40 0 40 ] 300 200 2 SETSPOTPOINTS 0 0 1 2 SETSPOTOPTIONS " +
                              std::to_string(0xFF000000u | kFill) + " 0 0 2 SETSPOTSTYLE ";
  const std::string strewn =
      "8192 ARRAY A = 0 P = { P 337 * 640 % A P 2 * PUT P 211 * 400 % A P 2 * 1 + PUT P ++ } { P 4096 < } WHILE "
      "0 K = { A 0 0 ADDSPOT D = 0 0 1 D SETSPOTOPTIONS K ++ } { K 63 < } WHILE ";
  EnterRoom(4, "Maze", { "ON ENTER { " + passage + strewn + "\"strewn\" SAY }" });
  ASSERT_TRUE(SaidLine("strewn")) << ReadText(run.SessionLog());
  std::optional<kc_test::XObserver::Image> image;
  std::optional<Box> fill;
  ASSERT_TRUE(WaitFor([&] { return (image = x.Grab(*window)) && (fill = FindColour(*image, kFill)); }, 20000))
      << "the passage's fill does not show";
  // The outline colour around the fill: on each of its four sides.
  auto outlined = [&](const kc_test::XObserver::Image& i) {
    auto any = [&](int left, int top, int right, int bottom) {
      for (int y = std::max(top, 0); y <= std::min(bottom, i.height - 1); ++y)
        for (int x0 = std::max(left, 0); x0 <= std::min(right, i.width - 1); ++x0)
          if (i.At(x0, y) == kOutline) return true;
      return false;
    };
    const Box& f = *fill;
    return any(f.left - 2, f.top - 2, f.right + 2, f.top + 1) && any(f.left - 2, f.bottom - 2, f.right + 2, f.bottom + 1) &&
           any(f.left - 2, f.top - 2, f.left + 1, f.bottom + 1) && any(f.right - 2, f.top - 2, f.right + 1, f.bottom + 1);
  };
  EXPECT_FALSE(outlined(*image)) << "an outline before Show Doors";
  ASSERT_TRUE(PingAnswered());

  ASSERT_TRUE(ChooseFromMenuBar(x, *window, 2, 10));  // View > Show Doors
  for (int i = 0; i < 4; ++i) {
    // The occupant walking has the room drawn again, outlines and all.
    server.Send(Message(T("uLoc"), Big16(uint16_t(220 + 10 * i)) + Big16(uint16_t(300)), kOwnId, false));
    ASSERT_TRUE(PingAnswered()) << "a ping behind the outlined frames waited too long (ping " << i << ")";
  }
  EXPECT_TRUE(WaitFor([&] { return (image = x.Grab(*window)) && outlined(*image); }, 20000))
      << "the small passage shows no outline";
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

}  // namespace
