// The compact chat bar's status band in the real main window, with the emoticon pictures
// the program installs beside it: an emoticon in the band is a little taller than the
// band's text at every zoom, so it looks the same on screen when the room is zoomed.
#include "tests/mainwindow/MainWindowFixture.h"

#include "app/EmoticonsInstall.h"
#include "app/StartupServices.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/RGBSurface.h"
#include "platform/files/SpecialFolder.h"
#include "room/EmoticonTextHooks.h"
#include "ui/emoticons/Emoticons.h"

namespace kc_test {
namespace {

class StatusBandSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
    InstallEmoticons();
    StartupServices::Get<StartupServices::Emoticons>().InitEmoticons();
  }
  void TearDown() override {
    StartupServices::Install(std::shared_ptr<StartupServices::Emoticons>());
    EmoticonTextHooks::Current() = EmoticonTextHooks();
    Emoticons::Reset();
    Globals::App.ResourceFiles = savedResources;
    MainWindowTest::TearDown();
  }
  // Rows of the room frame that show the emoticon's yellow (the room itself is white).
  static int64_t yellowRows(fw::Picture& frame) {
    int64_t first = -1, last = -1;
    for (int64_t y = 0; y < frame.Height(); ++y)
      for (int64_t x = 0; x < frame.Width(); ++x) {
        const fw::Color p = frame.RGBSurface()->Pixel(x, y);
        // Yellow, or yellow blended into the white room at the picture's soft edges.
        if (p.red > 180 && p.green > 120 && int(p.green) - int(p.blue) > 50) {
          if (first < 0) first = y;
          last = y;
          break;
        }
      }
    return first < 0 ? 0 : last - first + 1;
  }
  fw::FolderItem savedResources;
};

TEST_F(StatusBandSideTest, AnEmoticonInTheBandIsTheFontSizePlusFourScreenPixelsAtEveryZoom) {
  ASSERT_TRUE(Emoticons::emoticonReady) << "the emoticon pictures beside the program";
  Pref::chatBarCompact = true;
  auto room = w->currentroom;
  ASSERT_TRUE(room);
  auto white = fw::Picture::New(900, 600, 32);
  white->Graphics()->SetForeColor(fw::Color::RGB(255, 255, 255));
  white->Graphics()->FillRect(0, 0, 900, 600);
  room->SetBackground(white);
  w->StatusKind = 1;  // a hint: it stays until replaced
  w->SetStatusMsg("Welcome :smile:");
  ASSERT_EQ(w->StatusBandText(), "Welcome :smile:");
  // Font size 11: pictures of 15 screen pixels, so 15 room pixels at zoom 1 and 7.5 at
  // zoom 2, where the room is shown twice as large. The smile fills most of its square.
  int64_t rows[2] = {};
  for (int k = 0; k < 2; ++k) {
    room->zoom = float(k + 1);
    room->PAINTROOM();
    ASSERT_TRUE(room->bufferDbl);
    rows[k] = yellowRows(*room->bufferDbl);
  }
  EXPECT_GE(rows[0], 9);
  EXPECT_LE(rows[0], 15);
  EXPECT_NEAR(double(rows[1]) * 2, double(rows[0]), 2.0) << "at zoom 2 the picture is half as many room pixels";
  room->zoom = 1;
}

}  // namespace
}  // namespace kc_test
