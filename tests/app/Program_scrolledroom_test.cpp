// A room much taller than the window, scrolled to its foot with the mouse wheel in the
// running program: the room stays inside its view, so the menu bar, the toolbar and the
// tab strip above it look as they did and take their own clicks, and a notch of the wheel
// moves the room by one line of the scroll bar. Under openbox and with no window manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/Pref.h"
#include "core/Strings.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomPlace.h"
#include "tests/app/TestFiles.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

constexpr int kRoomW = 2000, kRoomH = 2500;
constexpr int kLineStep = 10;             // the room scroll bars' line
constexpr int kToolbarAndStrip = 62;      // between the menu bar and the room view
constexpr uint32_t kRowBlue = 0x90;

// Each row of the room's picture names itself: red is the row's low byte, green its high
// byte in steps of 16 above 0x30, so a grabbed pixel tells which room row shows there.
uint32_t RowColour(int y) { return 0xFF000000u | uint32_t(y & 0xFF) << 16 | uint32_t(0x30 + 16 * (y >> 8)) << 8 | kRowBlue; }
std::optional<int> RowAt(const kc_test::XObserver::Image& image, int x, int y) {
  const uint32_t p = image.At(x, y);
  const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF);
  if ((p & 0xFF) != kRowBlue || g < 0x30 || (g - 0x30) % 16) return std::nullopt;
  return r + 256 * ((g - 0x30) / 16);
}

class ProgramScrolledRoom : public LoggedOnProgram, public ::testing::WithParamInterface<bool> {
protected:
  // At the room's own size: neither the window's size nor the screen's shrinks it.
  ProgramScrolledRoom() : LoggedOnProgram("scrolledroom") {
    WithProfilePrefs(run, [] {
      Pref::LoadSavePrefs(true);
      Pref::SetMenuChecked("ViewSnapWindowtoRoomSize", false);
      Pref::roomFitScreen = false;
      Pref::LoadSavePrefs(false);
    });
  }
  void SetUp() override {
    if (GetParam()) {
      wm.emplace();
      ASSERT_EQ(wm->Failure(), "");
    }
    // A toolbar of one button, Users & Rooms.
    std::filesystem::create_directories(run.ConfigFolder());
    std::ofstream(run.ConfigFolder() / "Tool Bar2", std::ios::binary) << char(8) << "userlist";
    LoggedOnProgram::SetUp();
  }
  void WritePictures() override {
    auto picture = fw::Picture::New(kRoomW, kRoomH, 32);
    uint32_t* px = picture->PixelsForOverwrite();
    for (int y = 0; y < kRoomH; ++y) std::fill_n(px + size_t(y) * kRoomW, kRoomW, RowColour(y));
    WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "lobby.png",
              picture->ToData(fw::Picture::FormatPNG).ToString());
  }

  // The column the rows are read in: right of the avatars and their names, left of the
  // vertical bar and of the chat log, which a window manager may put over the window's edge.
  static int Column(const kc_test::XObserver::Image&) { return 760; }
  // The window row where the room view begins: the first row that shows a room row, less
  // that row.
  static std::optional<int> ViewTop(const kc_test::XObserver::Image& image) {
    for (int y = 0; y < image.height; ++y)
      if (auto row = RowAt(image, Column(image), y)) return y - *row;
    return std::nullopt;
  }
  // The room row at the window row, once the picture holds still.
  std::optional<int> SteadyRowAt(int y) {
    const auto image = x.Grab(*window);
    if (!image) return std::nullopt;
    const auto steady = SteadyImage(x, *window, {0, 0, image->width, image->height});
    return steady ? RowAt(*steady, Column(*steady), y) : std::nullopt;
  }
  void Wheel(int notches) {
    for (int i = 0; i < notches; ++i) {
      pointer.Press(5);
      pointer.Release(5);
    }
  }

  kc_test::XPointer pointer;
  std::optional<kc_test::WindowManagerRun> wm;
};

TEST_P(ProgramScrolledRoom, TheRoomScrolledToItsFootLeavesTheBarsAboveItAlone) {
  ASSERT_TRUE(pointer.Ok());
  ASSERT_TRUE(FocusMainWindow());
  // Over the chat log, which a window manager may have put across it.
  ASSERT_TRUE(x.Raise(*window));
  ASSERT_TRUE(Settled(*window));
  const auto first = x.Grab(*window);
  ASSERT_TRUE(first);
  const auto before = SteadyImage(x, *window, {0, 0, first->width, first->height});
  ASSERT_TRUE(before);
  if (const char* dir = std::getenv("KC_SCREENSHOTS"))
    before->WritePPM(std::string(dir) + "/scrolledroom-before-" + (GetParam() ? "openbox" : "nowm") + ".ppm");
  const auto viewTop = ViewTop(*before);
  ASSERT_TRUE(viewTop) << "the room's rows show nowhere";
  ASSERT_EQ(RowAt(*before, Column(*before), *viewTop), 0) << "the room is not at its top to begin with";
  ASSERT_GT(*viewTop, kToolbarAndStrip) << "no menu bar above the toolbar";
  const int probe = *viewTop + 100;

  // One notch: one line.
  ASSERT_TRUE(pointer.MoveTo(*window, before->width / 2, *viewTop + 150));
  Wheel(1);
  ASSERT_TRUE(WaitFor([&] { return SteadyRowAt(probe).value_or(100) != 100; }, 20000)) << "the notch moved nothing";
  EXPECT_EQ(SteadyRowAt(probe).value_or(-1) - 100, kLineStep) << "the room rows one notch moved";

  // To the foot: the last row shows at the view's bottom.
  const size_t from = server.ReceivedSize();
  auto footShows = [&] {
    const auto image = x.Grab(*window);
    if (!image) return false;
    for (int y = image->height - 1; y >= 0; --y)
      if (RowAt(*image, Column(*image), y) == kRoomH - 1) return true;
    return false;
  };
  Wheel(kRoomH / kLineStep);
  ASSERT_TRUE(WaitFor(footShows, 20000)) << "the wheel did not bring the room's foot into view";
  const auto after = SteadyImage(x, *window, {0, 0, before->width, before->height});
  ASSERT_TRUE(after);
  if (const char* dir = std::getenv("KC_SCREENSHOTS"))
    after->WritePPM(std::string(dir) + "/scrolledroom-" + (GetParam() ? "openbox" : "nowm") + ".ppm");
  EXPECT_EQ(after->Differences(*before, 0, 0, before->width, *viewTop), 0)
      << "the menu bar, the toolbar or the tab strip changed as the room scrolled";
  EXPECT_NE(RowAt(*after, Column(*after), *viewTop), std::optional<int>(0)) << "the room did not scroll";

  // The File menu's title opens it.
  ASSERT_TRUE(pointer.Click(*window, 14, (*viewTop - kToolbarAndStrip) / 2));
  EXPECT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "a click on File opened no menu";
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 20000)) << "the menu stayed open";

  // The toolbar's one button opens its window.
  ASSERT_TRUE(pointer.Click(*window, 21, *viewTop - kToolbarAndStrip + 21));
  EXPECT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, Strings::usersrooms()).has_value(); }, 20000))
      << "the Users button opened no window";

  ASSERT_TRUE(Answered());
  EXPECT_TRUE(Locations(server.Received(), from).empty()) << "a click above the room walked the avatar";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramScrolledRoom, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });

}  // namespace
}  // namespace kc_app_test
