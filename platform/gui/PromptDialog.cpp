/*
 * Builds a dialog with a label and an entry, runs it through dialog_glue::Run and turns the
 * response into an optional text. A response handler copies the entry's text into a local on the
 * way, and a test hook can supply the answer instead.
 */
#include "platform/gui/PromptDialog.h"

#include <gtk/gtk.h>

#include "platform/gui/DialogGlue.h"

namespace fw {

std::function<std::optional<std::optional<std::string>>(const PromptRequest&)> PromptTestHook;

std::optional<std::string> PromptText(const PromptRequest& request) {
  GtkWidget* d = gtk_dialog_new();
  if (!request.Title.empty()) gtk_window_set_title(GTK_WINDOW(d), request.Title.c_str());
  gtk_window_set_resizable(GTK_WINDOW(d), FALSE);
  gtk_dialog_add_button(GTK_DIALOG(d), "Cancel", GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(d), "OK", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_OK);

  GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(d));
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  gtk_box_set_spacing(GTK_BOX(box), 8);
  GtkWidget* label = gtk_label_new(request.Message.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), request.DefaultText.c_str());
  gtk_entry_set_visibility(GTK_ENTRY(entry), request.Masked ? FALSE : TRUE);
  // Return in the field activates the default response set above, so it counts as OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_box_pack_start(GTK_BOX(box), entry, FALSE, FALSE, 0);
  gtk_widget_grab_focus(entry);

  std::optional<std::optional<std::string>> answer;
  // The hook is copied, so replacing the global one while the prompt is up does not affect this
  // prompt.
  auto hook = PromptTestHook;
  // The entry's text has to be read before Run destroys the dialog.
  struct Reading {
    GtkWidget* entry;
    std::string typed;
  } reading { entry, {} };
  g_signal_connect(d, "response", G_CALLBACK(+[](GtkDialog*, int, gpointer p) {
    auto* r = static_cast<Reading*>(p);
    r->typed = gtk_entry_get_text(GTK_ENTRY(r->entry));
  }), &reading);
  // An empty outer value from the hook means no answer yet; the lambda then returns false.
  const int r = dialog_glue::Run(d, hook ? std::function<bool()>([&] { return (answer = hook(request)).has_value(); })
                                         : std::function<bool()>());
  // The inner value may itself be empty, which the caller sees as Cancel.
  if (r == dialog_glue::kAnsweredByTest) return *answer;
  if (r == GTK_RESPONSE_OK) return reading.typed;
  return std::nullopt;
}

}  // namespace fw
