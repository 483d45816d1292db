#include "platform/MessageDialog.h"

#include "platform/Loop.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, AModalDialogIsAnsweredByTheHookWhileATimerKeepsFiring) {
  int ticks = 0;
  fw::Timer t;
  t.SetPeriod(5);
  t.Action = [&](fw::Timer&) { ++ticks; };
  t.SetRunMode(fw::Timer::Mode::Multiple);
  fw::MessageDialog d;
  d.Message = "Save changes?";
  d.Explanation = "They are lost otherwise.";
  d.ActionButton.Caption = "Save";
  d.AlternateActionButton.Visible = true;
  d.CancelButton.Visible = true;
  std::string seen;
  // The hook holds off until the timer has fired a few times under the open dialog.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& dlg) -> fw::MessageDialogButton* {
    seen = dlg.Message;
    return ticks >= 5 ? &dlg.AlternateActionButton : nullptr;
  };
  fw::MessageDialogButton* pressed = d.ShowModal();
  fw::MessageDialog::TestHook = nullptr;
  EXPECT_EQ(pressed, &d.AlternateActionButton);
  EXPECT_GE(ticks, 5);
  EXPECT_EQ(seen, "Save changes?");
}

TEST_F(GuiTest, MessageBoxWaitsForItsAnswer) {
  int asked = 0;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    EXPECT_EQ(text, "Done.");
    return ++asked == 3;
  };
  fw::MessageBox("Done.");
  fw::MessageBoxTestHook = nullptr;
  EXPECT_EQ(asked, 3);
}

}  // namespace
