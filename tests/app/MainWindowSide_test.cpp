// The start-up's and a theme switch's view of the real main window, with the hooks the
// program installs: the fit hold, the authoring button and the shown room's connection mark
// reach the window; a switch recolours its chat field, user count and status line.
#include "tests/mainwindow/MainWindowFixture.h"

#include "app/MainWindowSide.h"
#include "core/Strings.h"
#include "platform/gui/Label.h"
#include "ui/Theme.h"

namespace kc_test {
namespace {

class MainWindowSideTest : public MainWindowTest {
protected:
  void TearDown() override {
    Theme::SetTheme("classic");
    MainWindowTest::TearDown();
  }
  MainWindowSide side;
};

TEST_F(MainWindowSideTest, TheStartUpStepsReachTheWindow) {
  for (bool hold : {true, false}) {
    side.SetFitHold(hold);
    EXPECT_EQ(w->fuckerSnatch, hold);
  }
  auto bar = w->MainToolbar1();
  bar->AppendItem(Strings::authoringmode(), "author");
  for (bool enabled : {false, true}) {
    side.SetAuthoringButtonEnabled(enabled);
    EXPECT_EQ(bar->buttons.back()->enabled, enabled);
  }
  w->currentroom->error = false;
  side.MarkShownRoomUnconnected();
  EXPECT_TRUE(w->currentroom->error);
}

TEST_F(MainWindowSideTest, AThemeSwitchRecoloursTheChatFieldAndTheLabels) {
  Theme::SetTheme("dark");
  EXPECT_EQ(w->TextField2()->BackColor(), Theme::GetColor("bg_panel"));
  EXPECT_EQ(w->TextField2()->TextColor(), Theme::GetColor("text_primary"));
  EXPECT_EQ(w->population()->TextColor(), Theme::GetColor("text_primary"));
  // Not connected, the status line takes the theme's text colour itself.
  EXPECT_EQ(w->StaticText2()->TextColor(), Theme::GetColor("text_primary"));
  Theme::SetTheme("light");
  EXPECT_EQ(w->TextField2()->BackColor(), Theme::GetColor("bg_panel"));
  EXPECT_EQ(w->population()->TextColor(), Theme::GetColor("text_primary"));
}

}  // namespace
}  // namespace kc_test
