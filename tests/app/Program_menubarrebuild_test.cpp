// The main window's menu bar made anew while one of its menus is open, as operator rights
// granted mid-session put the Operator menu in: the open menu goes with the old bar, and
// the new bar's menus open and close as a person clicks them, File > Disconnect too.
#include <gtest/gtest.h>

#include <optional>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;

class ProgramMenuBarRebuild : public LoggedOnProgram {
protected:
  ProgramMenuBarRebuild() : LoggedOnProgram("menubarrebuild") { serverFlags = 64; }

  void GrantWhileFileIsOpenThenDisconnect() {
    WaitForStartUpToSettle();
    ASSERT_TRUE(x.FocusSteadily(*window));
    kc_test::XPointer pointer;
    ASSERT_TRUE(pointer.Ok());
    ASSERT_TRUE(ClickMenu(x, pointer, *window, 14, 8)) << "the click on \"File\" opened no menu";
    const auto bar = SteadyImage(x, *window, {0, 0, 400, 24});
    ASSERT_TRUE(bar);
    server.Send(Message(T("uSta"), Big16(0x2001), kOwnId, false));
    ASSERT_TRUE(WaitFor([&] {
      const auto now = x.Grab(*window);
      return now && now->Differences(*bar, 0, 0, 400, 24) > 0;
    }, 20000)) << "the bar did not change for the Operator menu";
    EXPECT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 20000))
        << "a File menu stands open over the new bar";

    // File > Disconnect with the pointer: the row the keys light, then a click on it.
    const auto menu = ClickMenu(x, pointer, *window, 14, 8);
    ASSERT_TRUE(menu) << "the new bar's File opened no menu";
    const auto plain = SteadyImage(x, *menu, {0, 0, 2000, 2000});
    ASSERT_TRUE(plain);
    // The rows lit, as drawn now; none while the menu is not drawn at its size.
    auto litRows = [&](int& first, int& last) {
      first = last = -1;
      const auto lit = x.Grab(*menu);
      if (!lit || lit->width != plain->width || lit->height != plain->height) return false;
      for (int y = 0; y < lit->height; ++y)
        if (lit->Differences(*plain, 0, y, lit->width, 1) > lit->width / 2) {
          if (first < 0) first = y;
          last = y;
        }
      return first >= 0;
    };
    // Each Down lights the next row below: waited for before the next key, so that the click
    // lands on the row of the fourth and not on one the program had not moved past yet.
    int top = -1, bottom = -1;
    for (int i = 0; i < 4; ++i) {
      const int above = top;
      ASSERT_TRUE(x.PressKey("Down"));
      ASSERT_TRUE(WaitFor([&] { return litRows(top, bottom) && top > above; }, 20000))
          << "Down " << (i + 1) << " lit no row below the last";
    }
    const size_t before = server.ReceivedSize();
    ASSERT_TRUE(pointer.Click(*menu, plain->width / 2, (top + bottom) / 2));
    ASSERT_TRUE(WaitFor([&] { return server.Received().find(kBye, before) != std::string::npos; }, 20000))
        << "Disconnect sent no goodbye";
    ASSERT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 20000)) << "the menu stayed open";
    // The disconnect's own work (the room's offline page, the chat log's lines) done, the
    // menu is still closed.
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(x.Grab(*window));
      ASSERT_TRUE(x.MappedMenus().empty()) << "a menu came back after Disconnect";
    }
  }
};

TEST_F(ProgramMenuBarRebuild, AMenuOpenAsOperatorRightsComeClosesWithTheOldBar) { GrantWhileFileIsOpenThenDisconnect(); }

// The same under a window manager (openbox, started for the test).
class ProgramMenuBarRebuildManaged : public ProgramMenuBarRebuild {
protected:
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    ProgramMenuBarRebuild::SetUp();
  }
  kc_test::WindowManagerRun wm;
};

TEST_F(ProgramMenuBarRebuildManaged, AMenuOpenAsOperatorRightsComeClosesWithTheOldBar) {
  GrantWhileFileIsOpenThenDisconnect();
}

}  // namespace
