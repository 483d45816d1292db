// The real program's drawing of a room, pixel for pixel: the lobby with its two occupants,
// grabbed once the start-up has settled, equals the picture kept beside this test. A change
// under the picture model (its drawing surface, its colour values) that moves one pixel of
// the room shows here. KC_WRITE_FIXTURES=1 writes the picture anew from this run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/draw/Picture.h"
#include "tests/app/ProgramLogon.h"

namespace {

namespace fs = std::filesystem;

// The window's own background, which the room's picture never shows at its left edge.
constexpr uint32_t kChatBarBackground = 0xF6F5F4;

fs::path Fixture() { return fs::path(KC_APP_FIXTURES) / "room-drawn.png"; }

class ProgramRoomPicture : public kc_app_test::LoggedOnProgram {
protected:
  ProgramRoomPicture() : LoggedOnProgram("roompicture") {}
};

TEST_F(ProgramRoomPicture, TheDrawnRoomEqualsItsFixture) {
  WaitForStartUpToSettle();
  const auto grabbed = x.Grab(*window);
  ASSERT_TRUE(grabbed.has_value());
  const auto box = RoomBox(*grabbed);
  // The room's own picture (the lobby is 640 × 400) from the room view's top left: the
  // window's height settles a few rows differently from run to run below it.
  const int w = std::min(640, box.right - box.left), h = std::min(400, box.bottom - box.top);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  if (std::getenv("KC_WRITE_FIXTURES")) {
    const auto steady = kc_app_test::SteadyImage(x, *window, box);
    ASSERT_TRUE(steady.has_value()) << "the room kept changing";
    auto picture = fw::Picture::New(w, h, 32);
    uint32_t* px = picture->PixelsForOverwrite();
    for (int y = 0; y < h; ++y)
      for (int x0 = 0; x0 < w; ++x0) px[y * w + x0] = 0xFF000000u | steady->At(box.left + x0, box.top + y);
    kc_app_test::WriteText(Fixture(), picture->ToData(fw::Picture::FormatPNG).ToString());
  }
  auto expected = fw::Picture::Open(Fixture().string());
  ASSERT_TRUE(expected) << "no fixture at " << Fixture();
  ASSERT_GE(expected->Width(), w);
  ASSERT_GE(expected->Height(), h);
  const uint32_t* want = expected->Pixels();
  const int64_t stride = expected->Width();
  // A slow program settles with the room not yet drawn: the pixels are looked at until they
  // are the fixture's, and the last count of those that differ is reported.
  // Only the rows the room view shows are compared: below it the chat bar's place moves
  // by a row or two with the window's settled height, and its focus ring comes and goes.
  const auto roomRows = [&](auto pixelAt) {
    int rows = 0;
    while (rows < h && (pixelAt(rows) & 0xFFFFFF) != kChatBarBackground) ++rows;
    return rows;
  };
  const int fixtureRows = roomRows([&](int y) { return want[y * stride]; });
  ASSERT_GT(fixtureRows, h / 2) << "the fixture shows no room";
  int64_t differ = -1;
  kc_app_test::WaitFor([&] {
    const auto shot = x.Grab(*window);
    if (!shot || shot->width < box.left + w || shot->height < box.top + h) return false;
    const int rows = std::min(fixtureRows, roomRows([&](int y) { return shot->At(box.left, box.top + y); }));
    if (rows < fixtureRows - 4) return false;  // the room view not yet at its size
    differ = 0;
    for (int y = 0; y < rows; ++y)
      for (int x0 = 0; x0 < w; ++x0)
        differ += (want[y * stride + x0] & 0xFFFFFF) != shot->At(box.left + x0, box.top + y);
    return differ == 0;
  }, 60000);
  const std::string log = differ ? kc_app_test::ReadText(run.SessionLog()) : "";
  CloseAndExpectCleanEnd();
  EXPECT_EQ(differ, 0) << "pixels of the drawn room differ from the fixture\n" << log;
}

}  // namespace
