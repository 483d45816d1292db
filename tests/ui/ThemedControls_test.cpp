// What every canvas-drawn themed control shares: a click counts on a release inside with
// both far edges included, a disabled control takes no press, and a handler may close the
// control's window in the middle of a click.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"

namespace {

// One kind of control, made with a counter of the clicks it reports.
struct Kind {
  const char* name;
  std::function<std::shared_ptr<ThemedCanvas>(int& clicks)> make;
};

std::vector<Kind> Kinds() {
  return {
      {"check box",
       [](int& n) {
         auto c = std::make_shared<ThemedCheckBox>();
         c->OnAction = [&n](ThemedCheckBox&) { ++n; };
         return c;
       }},
      {"radio button",
       [](int& n) {
         auto c = std::make_shared<ThemedRadioButton>();
         c->OnAction = [&n](ThemedRadioButton& r) {
           ++n;
           r.SetValue(false);  // so that the next click selects again
         };
         return c;
       }},
      {"push button",
       [](int& n) {
         auto c = std::make_shared<ThemedButton>();
         c->OnAction = [&n](ThemedButton&) { ++n; };
         return c;
       }},
      {"bevel button",
       [](int& n) {
         auto c = std::make_shared<ThemedBevelButton>();
         c->OnAction = [&n](ThemedBevelButton&) { ++n; };
         return c;
       }},
      {"toggle bevel button",
       [](int& n) {
         auto c = std::make_shared<ThemedBevelButton>();
         c->SetButtonType(1);
         c->OnAction = [&n](ThemedBevelButton&) { ++n; };
         return c;
       }},
      {"popup menu",
       [](int& n) {
         auto c = std::make_shared<ThemedPopupMenu>();
         c->AddRow("one");
         Dropdown::Present = [&n](const std::shared_ptr<fw::Control>&, int64_t, int64_t, int64_t) { ++n; };
         return c;
       }},
  };
}

struct ThemedControlsTest : kc_test::ThemeGuiTest {};

TEST_F(ThemedControlsTest, AReleaseOnTheFarEdgeCountsAndOnePixelBeyondDoesNot) {
  const struct {
    int64_t x, y;
    bool counts;
  } releases[] = {{0, 0, true}, {80, 24, true}, {80, 0, true}, {0, 24, true}, {81, 10, false},
                  {10, 25, false}, {-1, 10, false}, {10, -1, false}};
  for (const Kind& kind : Kinds()) {
    int clicks = 0;
    auto c = kind.make(clicks);
    c->SetBounds(0, 0, 80, 24);
    for (const auto& r : releases) {
      const int before = clicks;
      EXPECT_TRUE(c->Event_MouseDown(5, 5)) << kind.name;
      c->Event_MouseUp(r.x, r.y);
      EXPECT_EQ(clicks - before, r.counts ? 1 : 0) << kind.name << " at " << r.x << "," << r.y;
    }
    // A press taken while enabled and released after the control was disabled counts for nothing.
    const int before = clicks;
    c->Event_MouseDown(5, 5);
    c->SetEnabled(false);
    c->Event_MouseUp(5, 5);
    EXPECT_FALSE(c->Event_MouseDown(5, 5)) << kind.name << ": a disabled control takes no press";
    c->Event_MouseUp(5, 5);
    EXPECT_EQ(clicks, before) << kind.name;
    EXPECT_TRUE(c->fw::Control::Enabled()) << "the base control stays enabled";
  }
}

TEST_F(ThemedControlsTest, AHandlerMayCloseTheWindowInTheMiddleOfAClick) {
  // The window is the only owner of its controls; the handlers close it and drop it.
  auto check = [](auto makeControl, auto hook, const char* name) {
    auto w = std::make_shared<fw::Window>();
    std::weak_ptr<fw::Window> weakWindow = w;
    auto control = makeControl();
    std::weak_ptr<ThemedCanvas> weakControl = control;
    control->SetBounds(0, 0, 80, 24);
    w->AddControl(control, "control");
    w->Show();
    int events = 0;
    hook(*control, [&] {
      ++events;
      if (auto win = weakWindow.lock()) win->Close();
      w.reset();
    });
    ThemedCanvas* raw = control.get();
    control.reset();
    raw->Event_MouseDown(5, 5);
    raw->Event_MouseUp(5, 5);
    EXPECT_GE(events, 1) << name;
    fw::DoEvents(20);
    EXPECT_TRUE(weakControl.expired()) << name << ": gone once the click is over";
  };
  check([] { return std::make_shared<ThemedCheckBox>(); },
        [](ThemedCheckBox& c, std::function<void()> close) {
          c.OnValueChanged = [close](ThemedCheckBox&, bool) { close(); };
          c.OnAction = [](ThemedCheckBox&) {};
        },
        "check box");
  check([] { return std::make_shared<ThemedRadioButton>(); },
        [](ThemedRadioButton& c, std::function<void()> close) {
          c.OnValueChanged = [close](ThemedRadioButton&, bool) { close(); };
        },
        "radio button");
  check([] { return std::make_shared<ThemedButton>(); },
        [](ThemedButton& c, std::function<void()> close) { c.OnAction = [close](ThemedButton&) { close(); }; },
        "push button");
  check([] {
          auto b = std::make_shared<ThemedBevelButton>();
          b->SetButtonType(1);
          return b;
        },
        [](ThemedBevelButton& c, std::function<void()> close) {
          c.OnValueChanged = [close](ThemedBevelButton&, bool) { close(); };
        },
        "toggle bevel button");
}

}  // namespace
