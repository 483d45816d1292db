/*
 * Drives the colour chooser through its test hook and checks that the caller's colour changes only
 * on a confirmed answer.
 */
#include "platform/gui/ColorChooser.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, TheColourChooserKeepsTheColourWhenNotConfirmed) {
  const struct {
    bool confirm;
    fw::Color expected;
  } cases[] = {{true, fw::Color::RGB(10, 20, 30)}, {false, fw::Color::RGB(200, 100, 50)}};
  for (auto& c : cases) {
    fw::Color color = fw::Color::RGB(200, 100, 50);
    fw::SelectColorTestHook = [&](const std::string& prompt, fw::Color start) -> std::optional<fw::ColorAnswer> {
      EXPECT_EQ(prompt, "Pick one");
      EXPECT_EQ(start, fw::Color::RGB(200, 100, 50));
      return fw::ColorAnswer {c.confirm, fw::Color::RGB(10, 20, 30)};
    };
    EXPECT_EQ(fw::SelectColor(color, "Pick one"), c.confirm);
    EXPECT_EQ(color, c.expected);
  }
  // The hook is global and its lambda refers to locals of the loop above, so it must not outlive
  // this test.
  fw::SelectColorTestHook = nullptr;
}

}  // namespace
