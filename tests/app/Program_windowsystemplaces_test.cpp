// Windows of the running program that leave their first place to the window manager
// (openbox, started for the test): each asks for no position of its own and does not open
// over the window it belongs to, where the program places the windows it places itself.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/app/ProgramAnimEditKit.h"
#include "tests/app/ProgramDecorationKit.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XFrameHints.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

class ProgramWindowSystemPlaces : public ProgramAnimPaneOpening {
protected:
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    ProgramAnimPaneOpening::SetUp();
  }

  // Where the window stands once the window manager has framed it and it holds still.
  std::optional<ScreenPlace> Settled(WindowId w) {
    if (!WaitFor([&] { return x.AllowedActions(w).has_value(); }, 20000)) return std::nullopt;
    return StillPlace(x, w);
  }

  kc_test::WindowManagerRun wm;
};

// The decoration editor from the picker's Create, the animated editor's paint tools from
// its Draw button and its 2x edit panel from the preview's menu.
TEST_F(ProgramWindowSystemPlaces, EachWindowOpensWhereTheWindowManagerPutsIt) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  std::optional<WindowId> editor;
  const struct {
    const char* how;
    std::function<std::optional<WindowId>()> open;
    bool closed;  // by its close box once looked at (the panel goes with its editor)
  } cases[] = {
      {"Tools > Decoration Bag, Create",
       [&]() -> std::optional<WindowId> {
         const auto picker = OpenDecorationBag(x, run, *window);
         if (!picker) return std::nullopt;
         std::optional<WindowId> shown;
         WaitFor([&] {
           x.Click(*picker, 288 + 40, 457 + 12);
           return WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, "Decoration Editor")).has_value(); },
                          3000);
         }, 30000);
         return shown;
       },
       true},
      {"the animated editor's Draw",
       [&]() -> std::optional<WindowId> {
         const auto bag = OpenBagFromMenu();
         if (!bag || !(editor = EditFirstProp(*bag, "Animated Prop Editor"))) return std::nullopt;
         return ClickUntil(*editor, 502 + 30, 32 + 11, "Paint Tools");
       },
       true},
      {"the animated editor's Open 2x edit panel...",
       [&] { return editor ? ChooseFromPreviewMenu(*editor, 16, "Edit (2x)") : std::nullopt; },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const auto shown = c.open();
    ASSERT_TRUE(shown) << "no window opened";
    const auto place = Settled(*shown);
    ASSERT_TRUE(place) << "it is not framed, or does not hold still";
    EXPECT_EQ(kc_test::AsksForPosition(*shown), std::optional<bool>(false)) << "it tells the window manager where";
    // Not where the program would put it over the window it belongs to.
    const auto owner = x.TransientFor(*shown);
    const auto over = PlaceOf(x, owner ? *owner : *window);
    ASSERT_TRUE(over);
    EXPECT_FALSE(place->x == over->x + (over->w - place->w) / 2 && place->y == over->y + (over->h - place->h) / 3)
        << "at " << place->x << "," << place->y << ", over its owner at " << over->x << "," << over->y << " "
        << over->w << "x" << over->h;
    if (c.closed) {
      x.SendDelete(*shown);
      ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*shown); }, 20000)) << "it did not close";
    }
  }
  run.Kill();
}

}  // namespace
}  // namespace kc_app_test
