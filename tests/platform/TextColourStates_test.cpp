// Text controls with colours of their own, as the screen shows them: disabled they look
// disabled, and a text area set to hide its selection shows it only while it has the focus.
#include <unistd.h>

#include <algorithm>

#include "platform/gui/Controls.h"
#include "platform/gui/LayoutTable.h"
#include "platform/loop/Loop.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/XObserver.h"

namespace {
using kc_test::GuiTest;
using kc_test::XObserver;

// The darkest grey level (of red, green, blue) in a rectangle of the window's image.
int darkest(const XObserver::Image& img, const GtkAllocation& a) {
  int low = 255;
  for (int y = a.y; y < a.y + a.height && y < img.height; ++y)
    for (int x = a.x; x < a.x + a.width && x < img.width; ++x) {
      const uint32_t p = img.At(x, y);
      low = std::min({low, int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)});
    }
  return low;
}
// Pixels of a rectangle coloured as the desktop marks a selection: far more blue than red.
int selectionPixels(const XObserver::Image& img, const GtkAllocation& a) {
  int n = 0;
  for (int y = a.y; y < a.y + a.height && y < img.height; ++y)
    for (int x = a.x; x < a.x + a.width && x < img.width; ++x) {
      const uint32_t p = img.At(x, y);
      n += int(p & 255) > int(p >> 16 & 255) + 60;
    }
  return n;
}

std::optional<XObserver::WindowId> shownWindow(XObserver& x, fw::Window& w, const std::string& title) {
  w.SetTitle(title);
  kc_test::ShowAndSettle(w);
  std::optional<XObserver::WindowId> id;
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), title)).has_value(); }, 20000));
  return id;
}

// Black text of its own, on white where the kind has a background: disabled, the text is
// drawn at half strength, as the desktop's disabled look would show it.
TEST_F(GuiTest, ColouredTextLooksDisabledWhenItsControlIs) {
  XObserver x;
  ASSERT_TRUE(x.Ok());
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 320, 200);
  const std::vector<std::pair<std::string, std::string>> black = {{"TextColor", "#000000"}, {"Text", "MMMMMM"}};
  auto withBack = black;
  withBack.push_back({"BackColor", "#FFFFFF"});
  struct Case {
    const char* kind;
    std::vector<std::pair<std::string, std::string>> settings;
  } cases[] = {{"Label", black}, {"TextField", withBack}, {"TextArea", withBack}};
  std::vector<fw::ControlSpec> rows;
  int64_t top = 10;
  for (const Case& c : cases) {
    fw::ControlSpec row;
    row.name = c.kind, row.kind = c.kind, row.left = 10, row.top = top, row.width = 200, row.height = 40;
    row.settings = c.settings;
    rows.push_back(row);
    top += 60;
  }
  // The focus on a button, so that no field shows its text selected.
  fw::ControlSpec button;
  button.name = "button", button.kind = "PushButton", button.left = 220, button.top = 10;
  rows.insert(rows.begin(), button);
  fw::LayoutTable::Apply(*w, rows);
  auto id = shownWindow(x, *w, "coloured text states");
  ASSERT_TRUE(id);
  w->ControlByName("button")->SetFocus();
  auto darkestOf = [&](const char* name) {
    auto img = x.Grab(*id);
    return img ? darkest(*img, kc_test::PlacedAt(*w->ControlByName(name))) : -1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto control = w->ControlByName(c.kind);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return darkestOf(c.kind) == 0; }, 20000))
        << "enabled, the text is black: " << darkestOf(c.kind);
    control->SetEnabled(false);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return darkestOf(c.kind) > 90; }, 20000))
        << "disabled, the text is still drawn at " << darkestOf(c.kind);
    control->SetEnabled(true);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return darkestOf(c.kind) == 0; }, 20000));
  }
  w->Close();
}

// Text selected with the keyboard, then the focus clicked over to a field: the selection
// stays, and stays lit only where the area is not set to hide it.
TEST_F(GuiTest, ATextAreaHidesItsSelectionWithoutTheFocusWhenSetTo) {
  kc_test::DisplayPointerLock pointerLock;
  XObserver x;
  ASSERT_TRUE(x.Ok());
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hides its selection" : "shows its selection");
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 160);
    fw::ControlSpec area;
    area.name = "area", area.kind = "TextArea", area.left = 10, area.top = 10, area.width = 220, area.height = 60;
    area.settings = {{"Text", "selected text"}, {"HideSelection", hide ? "true" : "false"}};
    fw::ControlSpec field;
    field.name = "field", field.kind = "TextField", field.left = 10, field.top = 100, field.width = 220;
    fw::LayoutTable::Apply(*w, {area, field});
    auto id = shownWindow(x, *w, hide ? "hides selection" : "shows selection");
    ASSERT_TRUE(id);
    ASSERT_TRUE(x.FocusSteadily(*id));
    auto textArea = w->ControlAs<fw::TextArea>("area");
    const GtkAllocation at = kc_test::PlacedAt(*textArea);
    auto lit = [&] {
      auto img = x.Grab(*id);
      return img ? selectionPixels(*img, at) : -1;
    };
    ASSERT_TRUE(x.Click(*id, at.x + 150, at.y + 40));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return textArea->HasFocus(); }, 20000));
    ASSERT_TRUE(x.PressKey("a", true));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return textArea->SelectionLength() == 13 && lit() > 20; }, 20000))
        << "selected and lit while focused: " << lit();
    const GtkAllocation f = kc_test::PlacedAt(*w->ControlByName("field"));
    ASSERT_TRUE(x.Click(*id, f.x + 20, f.y + 10));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->ControlByName("field")->HasFocus(); }, 20000));
    if (hide) {
      EXPECT_TRUE(kc_test::RunLoopUntil([&] { return lit() == 0; }, 20000)) << lit();
    } else {
      EXPECT_GT(lit(), 20);
    }
    EXPECT_EQ(textArea->SelectionLength(), 13) << "the selection itself is kept";
    w->Close();
  }
}

}  // namespace
