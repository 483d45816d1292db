#include "platform/gui/EditGlue.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

#include "platform/gui/MenuGlue.h"
#include "platform/gui/Window.h"

namespace fw::edit_glue {

namespace {
enum class Cmd { None, Undo, Cut, Copy, Paste, Clear, SelectAll };

Cmd command(const std::string& name) {
  static const std::pair<const char*, Cmd> table[] = {{"EditUndo", Cmd::Undo},   {"EditCut", Cmd::Cut},
                                                      {"EditCopy", Cmd::Copy},   {"EditPaste", Cmd::Paste},
                                                      {"EditClear", Cmd::Clear}, {"EditSelectAll", Cmd::SelectAll}};
  for (auto& [n, c] : table)
    if (g_ascii_strcasecmp(n, name.c_str()) == 0) return c;
  return Cmd::None;
}

GtkWidget* focused() {
  Window* w = menu_glue::FrontWindow();
  if (!w) return nullptr;
  return gtk_window_get_focus(GTK_WINDOW(w->Handle()));
}
}  // namespace

bool IsEditItem(const std::string& name) { return command(name) != Cmd::None; }

bool Perform(const std::string& name, bool dryRun) {
  const Cmd c = command(name);
  GtkWidget* f = focused();
  if (c == Cmd::None || !f) return false;
  if (GTK_IS_EDITABLE(f)) {
    auto* e = GTK_EDITABLE(f);
    const bool editable = gtk_editable_get_editable(e);
    const bool sel = gtk_editable_get_selection_bounds(e, nullptr, nullptr);
    switch (c) {
      case Cmd::Undo: return false;  // a one-line field keeps no undo history
      case Cmd::Cut: if (dryRun) return sel && editable; gtk_editable_cut_clipboard(e); return true;
      case Cmd::Copy: if (dryRun) return sel; gtk_editable_copy_clipboard(e); return true;
      case Cmd::Paste: if (dryRun) return editable; gtk_editable_paste_clipboard(e); return true;
      case Cmd::Clear: if (dryRun) return sel && editable; gtk_editable_delete_selection(e); return true;
      case Cmd::SelectAll: if (!dryRun) gtk_editable_select_region(e, 0, -1); return true;
      case Cmd::None: return false;
    }
  }
  if (GTK_IS_TEXT_VIEW(f)) {
    auto* v = GTK_TEXT_VIEW(f);
    GtkTextBuffer* b = gtk_text_view_get_buffer(v);
    const bool editable = gtk_text_view_get_editable(v);
    const bool sel = gtk_text_buffer_get_has_selection(b);
    switch (c) {
      case Cmd::Undo: return false;
      case Cmd::Cut: if (dryRun) return sel && editable; g_signal_emit_by_name(v, "cut-clipboard"); return true;
      case Cmd::Copy: if (dryRun) return sel; g_signal_emit_by_name(v, "copy-clipboard"); return true;
      case Cmd::Paste: if (dryRun) return editable; g_signal_emit_by_name(v, "paste-clipboard"); return true;
      case Cmd::Clear: if (dryRun) return sel && editable; gtk_text_buffer_delete_selection(b, TRUE, editable); return true;
      case Cmd::SelectAll: if (!dryRun) g_signal_emit_by_name(v, "select-all", TRUE); return true;
      case Cmd::None: return false;
    }
  }
  if (WEBKIT_IS_WEB_VIEW(f)) {
    const char* cmd = nullptr;
    switch (c) {
      case Cmd::Undo: cmd = WEBKIT_EDITING_COMMAND_UNDO; break;
      case Cmd::Cut: cmd = WEBKIT_EDITING_COMMAND_CUT; break;
      case Cmd::Copy: cmd = WEBKIT_EDITING_COMMAND_COPY; break;
      case Cmd::Paste: cmd = WEBKIT_EDITING_COMMAND_PASTE; break;
      case Cmd::Clear: cmd = "Delete"; break;
      case Cmd::SelectAll: cmd = WEBKIT_EDITING_COMMAND_SELECT_ALL; break;
      case Cmd::None: return false;
    }
    if (!dryRun) webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(f), cmd);
    return true;
  }
  return false;
}

}  // namespace fw::edit_glue
