/*
 * Paints a black window, a red band from the window's own handler and a blue control, then reads
 * screen pixels to prove the stacking order.
 */
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, AWindowsOwnPaintLiesOverItsBackgroundAndUnderItsControls) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  w->SetBackColor(fw::Color::RGB(0, 0, 0));
  auto cover = std::make_shared<fw::Canvas>();
  cover->SetBounds(100, 0, 100, 120);
  cover->OnPaint = [](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    g.SetForeColor(fw::Color::RGB(0, 0, 255));
    g.FillRect(0, 0, 100, 120);
  };
  w->AddControl(cover, "cover");
  int paints = 0;
  w->OnPaint = [&](fw::Window&, fw::Graphics& g) {
    ++paints;
    g.SetForeColor(fw::Color::RGB(255, 0, 0));
    // The band spans x 10 to 190 and y 10 to 30, running under the control that starts at x 100.
    // So (50, 20) shows red, (150, 20) blue, and (50, 60) the background.
    g.FillRect(10, 10, 180, 20);
  };
  kc_test::ShowAndSettle(*w);
  EXPECT_GT(paints, 0);
  // Test programs share the display: wait for the drawing to show.
  auto shows = [&](int x, int y, kc_test::Rgb c) {
    return kc_test::RunLoopUntil([&] { return kc_test::ScreenPixel(*w, x, y) == c; }, 20000);
  };
  EXPECT_TRUE(shows(50, 20, {255, 0, 0}));
  EXPECT_TRUE(shows(150, 20, {0, 0, 255}));  // the control on top
  EXPECT_TRUE(shows(50, 60, {0, 0, 0}));
  w->Close();
}

}  // namespace
