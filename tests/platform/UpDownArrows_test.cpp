/*
 * Simulates mouse presses on a pair of arrows in a shown window and records which handler runs.
 * The vertical position picks the handler, and the pressed state lasts until release.
 */
#include "platform/gui/UpDownArrows.h"

#include "platform/gui/Window.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, ArrowPressesRaiseUpOrDownByTheHalfPressed) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 100, 100);
  auto arrows = std::make_shared<fw::UpDownArrows>();
  arrows->SetBounds(10, 10, 13, 23);
  w->AddControl(arrows, "arrows");
  kc_test::ShowAndSettle(*w);
  std::vector<std::string> seen;
  arrows->OnUp = [&](fw::UpDownArrows&) { seen.push_back("up"); };
  arrows->OnDown = [&](fw::UpDownArrows&) { seen.push_back("down"); };
  EXPECT_EQ(kc_test::PlacedAt(*arrows).width, 13) << "drawn to fit the narrow place it is given";
  // The control is 23 high, so its halves meet near 11.5: y 4 falls in the upper half and y 19 in
  // the lower.
  kc_test::SendMouse(*arrows, GDK_BUTTON_PRESS, 6, 4);
  EXPECT_EQ(arrows->Pressed(), -1);
  kc_test::SendMouse(*arrows, GDK_BUTTON_RELEASE, 6, 4);
  EXPECT_EQ(arrows->Pressed(), 0);
  kc_test::SendMouse(*arrows, GDK_BUTTON_PRESS, 6, 19);
  kc_test::SendMouse(*arrows, GDK_BUTTON_RELEASE, 6, 19);
  kc_test::SendMouse(*arrows, GDK_BUTTON_PRESS, 6, 19, 3);  // only the first button counts
  EXPECT_EQ(seen, (std::vector<std::string> {"up", "down"}));
  w->Close();
}

}  // namespace
