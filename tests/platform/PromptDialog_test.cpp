/*
 * Runs the text prompt two ways. In the first test a timer callback finds the GTK dialog by its
 * title and answers it while PromptText is still waiting; in the second a hook supplies the answer
 * instead of a window.
 */
#include "platform/gui/PromptDialog.h"

#include <gtk/gtk.h>

#include "platform/loop/Loop.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

// The open prompt's window and its text field, found as a person would see them.
GtkWidget* findEntry(GtkWidget* w) {
  return kc_test::FindWidget(w, [](GtkWidget* x) { return GTK_IS_ENTRY(x) != FALSE; });
}
// Gives null until a visible dialog has this title, which lets the caller poll for it.
GtkWidget* openPrompt(const char* title) {
  GList* all = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* w = all; w && !found; w = w->next)
    if (GTK_IS_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)) &&
        g_strcmp0(gtk_window_get_title(GTK_WINDOW(w->data)), title) == 0)
      found = GTK_WIDGET(w->data);
  g_list_free(all);
  return found;
}

TEST_F(GuiTest, ThePromptGivesWhatWasTypedOnOKAndNothingOnCancel) {
  struct Case {
    bool masked;
    const char* typed;
    int response;
    std::optional<std::string> expected;
  } cases[] = {
      {true, "s3cret with blanks ", GTK_RESPONSE_OK, std::string("s3cret with blanks ")},
      {false, "ignored", GTK_RESPONSE_CANCEL, std::nullopt},
      {false, "", GTK_RESPONSE_DELETE_EVENT, std::nullopt},
  };
  for (const auto& c : cases) {
    bool sawMask = false;
    std::string sawDefault;
    std::function<void()> answer;
    answer = [&] {
      GtkWidget* dialog = openPrompt("Lock");
      GtkWidget* entry = dialog ? findEntry(dialog) : nullptr;
      // The timer is set before PromptText is called, so the dialog may not be up yet; try again
      // in 10 ms.
      if (!entry) {
        fw::CallLater(10, answer);
        return;
      }
      sawMask = !gtk_entry_get_visibility(GTK_ENTRY(entry));
      // Read before the next line overwrites the default text.
      sawDefault = gtk_entry_get_text(GTK_ENTRY(entry));
      gtk_entry_set_text(GTK_ENTRY(entry), c.typed);
      gtk_dialog_response(GTK_DIALOG(dialog), c.response);
    };
    fw::CallLater(10, answer);
    const auto got = fw::PromptText({"Lock", "Type the password:", "given", c.masked});
    EXPECT_EQ(got, c.expected) << c.typed;
    EXPECT_EQ(sawMask, c.masked);
    EXPECT_EQ(sawDefault, "given");
  }
}

TEST_F(GuiTest, ThePromptHookAnswersWithoutAWindow) {
  int asked = 0;
  fw::PromptTestHook = [&](const fw::PromptRequest& r) -> std::optional<std::optional<std::string>> {
    EXPECT_EQ(r.Message, "Name?");
    // An empty outer optional means no answer yet. The third call returns a filled one holding
    // "Ann", so asked ends at 3.
    if (++asked < 3) return std::nullopt;  // keep waiting
    return std::optional<std::string>("Ann");
  };
  EXPECT_EQ(fw::PromptText({"T", "Name?", "", false}), std::optional<std::string>("Ann"));
  // The hook outlives this test but its lambda refers to the local asked, so it must be cleared
  // here.
  fw::PromptTestHook = nullptr;
  EXPECT_EQ(asked, 3);
}

}  // namespace
