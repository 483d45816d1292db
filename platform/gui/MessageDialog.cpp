/*
 * Puts up GTK message dialogs and waits for the answer: a box with a single OK button, and a
 * configurable dialog that hands back the button pressed. Both build the widget, set its caption
 * and spacing, and pass it to dialog_glue::Run. ShowModal gives its buttons response numbers and
 * maps the number that comes back to one of its own members. A test hook, when set, goes along as
 * a function that can answer instead of a click.
 */
#include "platform/gui/MessageDialog.h"

#include <gtk/gtk.h>

#include "platform/gui/Application.h"
#include "platform/gui/DialogGlue.h"
#include "platform/gui/GuiGlue.h"
#include "platform/gui/Window.h"

namespace fw {

std::function<bool(const std::string&)> MessageBoxTestHook;
std::function<MessageDialogButton*(MessageDialog&)> MessageDialog::TestHook;


void MessageBox(const std::string& text) {
  glue::EnsureGui();  // a box may be the program's first window
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s", text.c_str());
  dialog_glue::SetCaption(d, "");
  dialog_glue::SpaceMessage(d);
  auto hook = MessageBoxTestHook;
  dialog_glue::Run(d, hook ? std::function<bool()>([&] { return hook(text); }) : std::function<bool()>());
}

MessageDialog::MessageDialog() {
  ActionButton.Caption = "OK";
  ActionButton.Visible = true;
  ActionButton.Default = true;
  AlternateActionButton.Caption = "Don't Save";
  CancelButton.Caption = "Cancel";
  CancelButton.Cancel = true;
}

MessageDialogButton* MessageDialog::ShowModal() {
  glue::EnsureGui();
  static const GtkMessageType kinds[] = {GTK_MESSAGE_INFO, GTK_MESSAGE_WARNING, GTK_MESSAGE_ERROR, GTK_MESSAGE_QUESTION};
  // IconKind indexes kinds, so the table must keep the order of the Icon enum; NoIcon (-1) is out
  // of range and becomes GTK_MESSAGE_OTHER.
  const GtkMessageType type = IconKind >= Note && IconKind <= Question ? kinds[IconKind] : GTK_MESSAGE_OTHER;
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", Message.c_str());
  if (!Explanation.empty()) gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(d), "%s", Explanation.c_str());
  dialog_glue::SetCaption(d, Title);
  dialog_glue::SpaceMessage(d);
  // Cancel first and the action last, as the desktop orders dialog buttons.
  struct {
    MessageDialogButton* button;
    // GTK's predefined responses are negative, so 0, 1 and 2 cannot collide with one such as
    // GTK_RESPONSE_DELETE_EVENT.
    int response;
  } buttons[] = {{&CancelButton, 0}, {&AlternateActionButton, 2}, {&ActionButton, 1}};
  for (auto& b : buttons) {
    if (!b.button->Visible) continue;
    gtk_dialog_add_button(GTK_DIALOG(d), b.button->Caption.c_str(), b.response);
    if (b.button->Default) gtk_dialog_set_default_response(GTK_DIALOG(d), b.response);
  }
  MessageDialogButton* chosen = nullptr;
  auto hook = TestHook;
  const int r = dialog_glue::Run(d, hook ? std::function<bool()>([&] { return (chosen = hook(*this)) != nullptr; })
                                         : std::function<bool()>(),
                                 Owner ? static_cast<GtkWidget*>(Owner->Handle()) : nullptr);
  if (r == dialog_glue::kAnsweredByTest) return chosen;
  if (r == 1) return &ActionButton;
  if (r == 2) return &AlternateActionButton;
  // Closing the window counts as Cancel only if that button is shown; otherwise the result is
  // nullptr.
  if (r == 0 || (r == GTK_RESPONSE_DELETE_EVENT && CancelButton.Visible)) return &CancelButton;
  return nullptr;
}

}  // namespace fw
