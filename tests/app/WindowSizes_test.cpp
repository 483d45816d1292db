// Windows opened from their menu items in the main window take the content size and the
// control places they are laid out with, also where the window gets its menu bar as it
// opens: the bar comes on top of the content rather than out of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Window.h"
#include "tests/app/MenuOpenedWindows.h"
#include "tests/support/XObserver.h"
#include "windows/cyborg/CyborgEditor.h"

namespace kc_app_test {
namespace {

class WindowSizes : public MenuOpenedWindows {};

struct Place {
  const char* name;
  int64_t left, top, width, height;
};

struct Sized {
  const char* what;
  const char* menuItem;
  std::function<std::shared_ptr<fw::Window>()> window;
  int64_t width, height;  // of the content, under the menu bar
  std::vector<Place> controls;
};

TEST_F(WindowSizes, AWindowOpensAtItsContentSizeUnderTheMenuBarItGetsAsItOpens) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  const Sized windows[] = {
      {"the script editor", "FileEditCyborg", [] { return std::shared_ptr<fw::Window>(CyborgEditor::IfOpen()); }, 650, 456,
       {{"CustomEditField1", 46, 0, 604, 415},
        {"gutterArea", 0, 0, 46, 415},
        {"TexAreaSearch1", 11, 427, 200, 22},
        {"btnHighlight", 222, 427, 80, 22},
        {"btnCancel", 441, 427, 80, 22},
        {"btnOK", 533, 427, 80, 22}}},
  };
  for (const Sized& s : windows) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(choose(s.menuItem));
    std::shared_ptr<fw::Window> w;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (w = s.window()) && w->OnScreen() && w->MenuBar(); }, 20000));
    // The content the window was laid out with, and the bar above it on the screen.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == s.width && w->Height() == s.height; }, 20000))
        << w->Width() << " x " << w->Height();
    std::optional<kc_test::XObserver::WindowId> id;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 10000));
    std::optional<kc_test::XObserver::Image> shot;
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return (shot = x.Grab(*id)) && shot->height > s.height; }, 20000))
        << "the window on the screen is " << (shot ? shot->height : 0) << " high, its bar out of the content";
    for (const Place& p : s.controls) {
      auto c = w->ControlByName(p.name);
      ASSERT_TRUE(c) << p.name;
      EXPECT_EQ(c->Left(), p.left) << p.name;
      EXPECT_EQ(c->Top(), p.top) << p.name;
      EXPECT_EQ(c->Width(), p.width) << p.name;
      EXPECT_EQ(c->Height(), p.height) << p.name;
    }
    w->Close();
  }
}

}  // namespace
}  // namespace kc_app_test
