// With "Snap to Room Size" off, the main window keeps the size it has when the user
// disconnects or opens a tab from the real File menu: the splash picture those show is
// laid out within the window, never past it. (With the snap on, the window takes the
// splash picture's size, as it takes any room's.)
#include <gtest/gtest.h>

#include <string>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"

namespace kc_app_test {
namespace {

class ProgramMainWindowSize : public LoggedOnProgram {
protected:
  ProgramMainWindowSize() : LoggedOnProgram("mainwindowsize") {
    WithProfilePrefs(run, [] {
      Pref::SetMenuChecked("ViewSnapWindowtoRoomSize", false);
      Pref::LoadSavePrefs(false);
    });
  }

  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
  };
  Rect Geometry() {
    Rect r;
    x.ScreenRect(*window, r.x, r.y, r.w, r.h);
    return r;
  }
  static std::string Describe(const Rect& r) { return std::to_string(r.w) + "x" + std::to_string(r.h); }

  // The File menu's item that many selectable rows down, chosen with the keyboard.
  void ChooseFromFile(int down) {
    ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
    x.PressKey("F10");
    ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
    for (int i = 0; i < down; ++i) x.PressKey("Down");
    x.PressKey("Return");
  }

  // The lobby's striped picture still shows in the room view.
  bool LobbyShows() {
    const auto image = x.Grab(*window);
    if (!image) return true;
    const Box room = RoomBox(*image);
    for (int y = room.top; y < room.bottom; y += 7)
      for (int px = 0; px < image->width; px += 5)
        if (image->At(px, y) == 0xD8C8A0) return true;
    return false;
  }
};

TEST_F(ProgramMainWindowSize, DisconnectAndNewTabKeepTheWindowsSize) {
  ASSERT_TRUE(FocusMainWindow());
  const Rect before = Geometry();
  ASSERT_TRUE(LobbyShows());

  ChooseFromFile(4);  // Disconnect
  ASSERT_TRUE(WaitFor([&] { return server.Received().find(kBye, 140) != std::string::npos; }, 20000))
      << "Disconnect sent no goodbye";
  // The relayout comes before the splash picture is painted.
  ASSERT_TRUE(WaitFor([&] { return !LobbyShows(); }, 20000)) << "the tab does not show the splash picture";
  EXPECT_EQ(Geometry(), before) << "after Disconnect the window is " << Describe(Geometry()) << ", it was "
                                << Describe(before);

  ChooseFromFile(2);  // New Tab
  // The splash picture may be zoomed to the window, which the title then tells.
  ASSERT_TRUE(WaitFor([&] { return x.Title(*window).rfind("KeldarChat v5", 0) == 0; }, 20000))
      << "no new tab is shown; the title is \"" << x.Title(*window) << "\"";
  if (const auto image = x.Grab(*window)) SteadyImage(x, *window, {0, 0, image->width, image->height});
  EXPECT_EQ(Geometry(), before) << "after New Tab the window is " << Describe(Geometry()) << ", it was "
                                << Describe(before);
  CloseAndExpectCleanEnd();
}

// A size stored for the main window comes back as it was when the window closes again: the
// menu bar takes its own look only after the stored size is put on the window, and the room
// view below it keeps the size, instead of growing by what the bar gave up each session.
class ProgramMainWindowStoredSize : public ProgramMainWindowSize {
protected:
  ProgramMainWindowStoredSize() {
    WithProfilePrefs(run, [] {
      Pref::LoadSavePrefs(true);
      Pref::KelwinXY = {90, 120, 560, 820};  // top, left, height, width
      Pref::LoadSavePrefs(false);
    });
  }
};

TEST_F(ProgramMainWindowStoredSize, TheSizeStoredComesBackAsItWas) {
  ASSERT_TRUE(FocusMainWindow());
  CloseAndExpectCleanEnd();
  WithProfilePrefs(run, [] {
    Pref::LoadSavePrefs(true);
    ASSERT_GE(Pref::KelwinXY.size(), 4u);
    EXPECT_EQ(Pref::KelwinXY[2], 560) << "the height stored at the close";
    EXPECT_EQ(Pref::KelwinXY[3], 820) << "the width stored at the close";
  });
}

}  // namespace
}  // namespace kc_app_test
