// A room background cut short on disk (a download or a copy that stopped half way) shows in
// the running program as no background, never as its upper rows over garbage.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramCutPicture : public LoggedOnProgram {
protected:
  ProgramCutPicture() : LoggedOnProgram("cutpicture") {}
};

TEST_F(ProgramCutPicture, ABackgroundCutShortIsNoPicture) {
  WaitForStartUpToSettle();
  // A red picture of another room, of which the file holds only the first half.
  auto picture = fw::Picture::New(640, 400, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x)
      px[y * 640 + x] = 0xFF000000u | uint32_t(200 + (x * 7 + y * 13) % 40) << 16 | uint32_t((x * y) % 20) << 8 |
                        uint32_t((x + y) % 20);
  const std::string png = picture->ToData(fw::Picture::FormatPNG).ToString();
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "cut.png", png.substr(0, png.size() / 2));
  RoomDescription cut;
  cut.id = 2;
  cut.name = "Cellar";
  cut.background = "cut.png";
  fw::MemoryBlock m = fw::MemoryBlock::FromString(cut.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  server.Send(m.ToString() + Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) +
              Message(T("endr"), "", 0, false));
  std::optional<kc_test::XObserver::WindowId> cellar;
  ASSERT_TRUE(WaitFor([&] { return (cellar = x.MappedWindowTitleStarting(run.pid, "Testbed - Cellar")).has_value(); },
                      20000));
  // The room as it stands once the picture was read: none of the red of its upper rows.
  run.WaitForStartUpEnd(20000);
  // The room's box is read off a grab of the size its pixels are counted in: the window may
  // still be taking its size as the room comes.
  Box room;
  std::optional<kc_test::XObserver::Image> image;
  ASSERT_TRUE(WaitFor([&] {
    const auto first = x.Grab(*cellar);
    if (!first) return false;
    room = RoomBox(*first);
    image = SteadyImage(x, *cellar, room);
    return image && image->width == first->width && image->height == first->height;
  }, 40000)) << "the window did not hold one size";
  int red = 0;
  for (int y = room.top; y < room.bottom; ++y)
    for (int x0 = room.left; x0 < room.right; ++x0) {
      const uint32_t p = image->At(x0, y);
      if ((p >> 16 & 255) > 150 && (p >> 8 & 255) < 60 && (p & 255) < 60) ++red;
    }
  if (red) image->WritePPM("/tmp/cutpicture.ppm");
  EXPECT_EQ(red, 0) << "the rows the file holds were shown, over whatever lay below them";
}

}  // namespace
