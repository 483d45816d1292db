/*
 * Builds a GTK file chooser from the dialog's fields, runs it through dialog_glue and returns the
 * chosen path. A response handler copies the path out while the dialog runs, and the run's result
 * then decides whether it is used. With a test hook set, the hook's answer can end the run
 * instead.
 */
#include "platform/gui/FileDialogs.h"

#include <gtk/gtk.h>

#include "platform/gui/DialogGlue.h"
#include "platform/gui/Window.h"

namespace fw {

std::function<std::optional<std::string>(FileDialog&)> FileDialog::TestHook;

std::string FileDialog::ShowModal() {
  const GtkFileChooserAction action = kind_ == Kind::Open   ? GTK_FILE_CHOOSER_ACTION_OPEN
                                      : kind_ == Kind::Save ? GTK_FILE_CHOOSER_ACTION_SAVE
                                                            : GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
  const char* accept = kind_ == Kind::Open ? "_Open" : kind_ == Kind::Save ? "_Save" : "_Select";
  GtkWidget* d = gtk_file_chooser_dialog_new(nullptr, nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL, accept,
                                             GTK_RESPONSE_ACCEPT, nullptr);
  dialog_glue::SetCaption(d, Title);
  auto* chooser = GTK_FILE_CHOOSER(d);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (!Prompt.empty()) gtk_file_chooser_set_extra_widget(chooser, gtk_label_new(Prompt.c_str()));
  if (!InitialFolder.empty()) gtk_file_chooser_set_current_folder(chooser, InitialFolder.c_str());
  if (kind_ == Kind::Save && !SuggestedFileName.empty()) gtk_file_chooser_set_current_name(chooser, SuggestedFileName.c_str());
  for (auto& t : Filter) {
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, t.Name.c_str());
    // A kind that names no extensions lets every file through ("All Files").
    if (t.Extensions.empty()) gtk_file_filter_add_pattern(f, "*");
    for (auto ext : t.Extensions) {
      // One leading dot is dropped, so "png" and ".png" both give "*.png" and "*.PNG". A mixed
      // "Png" is matched only if the extension is written that way.
      if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
      // Patterns are matched by case here, so both cases are offered.
      gtk_file_filter_add_pattern(f, ("*." + ext).c_str());
      gchar* up = g_ascii_strup(ext.c_str(), -1);
      gtk_file_filter_add_pattern(f, (std::string("*.") + up).c_str());
      g_free(up);
    }
    gtk_file_chooser_add_filter(chooser, f);
  }
  std::string path;
  g_signal_connect(d, "response", G_CALLBACK(+[](GtkDialog* dlg, int r, gpointer p) {
    if (r != GTK_RESPONSE_ACCEPT) return;
    // Null when the choice has no local file name; the path then stays empty and reads like a
    // cancel.
    if (gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dlg))) {
      *static_cast<std::string*>(p) = f;
      g_free(f);
    }
  }), &path);
  std::optional<std::string> answer;
  // A copy, so that the hook can be replaced while the dialog runs.
  auto hook = TestHook;
  // An owner that is not on screen is passed as none.
  GtkWidget* owner = Owner && Owner->OnScreen() ? static_cast<GtkWidget*>(Owner->Handle()) : nullptr;
  const int r = dialog_glue::Run(d, hook ? std::function<bool()>([&] { return (answer = hook(*this)).has_value(); })
                                         : std::function<bool()>(), owner);
  // The chooser lives on, hidden, a little after it answered: nothing may then write the
  // path that this call's end takes away.
  g_signal_handlers_disconnect_by_data(d, &path);
  // This result comes only after the hook gave a value, so the answer is set.
  if (r == dialog_glue::kAnsweredByTest) return *answer;
  return r == GTK_RESPONSE_ACCEPT ? path : std::string();
}

}  // namespace fw
