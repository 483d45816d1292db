/*
 * Answers modal dialogs from a test hook in place of a user, and checks the button returned, the
 * loop's progress underneath and the dialog's place on screen. A hook is asked again and again
 * while its dialog is open: null or false leaves it open, a button or true ends it. The hooks are
 * shared by the whole process and capture a test's locals, so each test clears its hook once the
 * dialog returns.
 */
#include "platform/gui/MessageDialog.h"

#include "platform/loop/Loop.h"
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
    // Ticks can grow only if the loop runs inside ShowModal; a dialog that held up timers would
    // never get its answer.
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
    // False on the first two calls and true on the third, so the final count also shows that
    // asking stops once answered.
    return ++asked == 3;
  };
  fw::MessageBox("Done.");
  fw::MessageBoxTestHook = nullptr;
  EXPECT_EQ(asked, 3);
}

}  // namespace

namespace {

// The message dialog this process has on screen, once it is mapped.
GtkWindow* ShownMessageDialog() {
  GtkWindow* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l && !found; l = l->next)
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) found = GTK_WINDOW(l->data);
  // Frees the list alone; the windows in it still belong to the toolkit.
  g_list_free(all);
  return found;
}

TEST_F(GuiTest, ADialogSitsCentredAboveItsOwnerOrElseTheFrontWindow) {
  auto owner = std::make_shared<fw::Window>(fw::Window::Kind::Document, 420, 300);
  auto front = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 150);
  kc_test::ShowAndSettle(*owner);
  kc_test::ShowAndSettle(*front);  // the front window now, and what an unowned dialog takes
  struct Case {
    const char* what;
    fw::Window* owner;
    fw::Window* expectedParent;
  } cases[] = {{"owned", owner.get(), owner.get()}, {"unowned", nullptr, front.get()}};
  for (const Case& c : cases) {
    fw::MessageDialog d;
    d.Message = "Delete it?";
    d.Owner = c.owner;
    GtkWindow* parent = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    fw::MessageDialog::TestHook = [&](fw::MessageDialog& dlg) -> fw::MessageDialogButton* {
      GtkWindow* shown = ShownMessageDialog();
      // Not mapped yet: null keeps the dialog open, and the next call looks again.
      if (!shown) return nullptr;
      parent = gtk_window_get_transient_for(shown);
      gtk_window_get_position(shown, &x, &y);
      gtk_window_get_size(shown, &w, &h);
      return &dlg.ActionButton;
    };
    EXPECT_EQ(d.ShowModal(), &d.ActionButton) << c.what;
    fw::MessageDialog::TestHook = nullptr;
    // Fatal on a mismatch, since the calls below read the geometry of this parent.
    ASSERT_EQ(parent, GTK_WINDOW(c.expectedParent->Handle())) << c.what;
    // Centred on it either way: with no window manager, nothing else would move it from
    // the screen's corner.
    int ox = 0, oy = 0, ow = 0, oh = 0;
    gtk_window_get_position(parent, &ox, &oy);
    gtk_window_get_size(parent, &ow, &oh);
    // Compares centres: over an owner at x 0 and 420 wide, a dialog 200 wide belongs at x 110, as
    // both centres are then 210.
    EXPECT_NEAR(x + w / 2, ox + ow / 2, 4) << c.what;
    EXPECT_NEAR(y + h / 2, oy + oh / 2, 4) << c.what;
  }
  front->Close();
  owner->Close();
}

}  // namespace
