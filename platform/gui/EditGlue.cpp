#include "platform/gui/EditGlue.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>
#include <vector>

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

// An entry's earlier texts, newest last. A run of typed characters is one step, as a
// word is; hidden (password) text is never kept.
struct EntryUndo {
  std::vector<std::string> past;
  std::string now;
  bool typing = false;
  bool applying = false;
};
constexpr size_t kUndoSteps = 100;
const char* const kUndoKey = "kc-entry-undo";

EntryUndo* undoOf(GtkWidget* w) { return static_cast<EntryUndo*>(g_object_get_data(G_OBJECT(w), kUndoKey)); }

void onEntryChanged(GtkEditable* e, gpointer p) {
  auto* u = static_cast<EntryUndo*>(p);
  if (u->applying) return;
  if (!gtk_entry_get_visibility(GTK_ENTRY(e))) {
    u->past.clear();
    u->now.clear();
    return;
  }
  std::string text = gtk_entry_get_text(GTK_ENTRY(e));
  if (text == u->now) return;
  const bool typed = text.size() == u->now.size() + 1 && text.compare(0, u->now.size(), u->now) == 0 && text.back() != ' ';
  if (!(typed && u->typing)) {
    u->past.push_back(std::move(u->now));
    if (u->past.size() > kUndoSteps) u->past.erase(u->past.begin());
  }
  u->typing = typed;
  u->now = std::move(text);
}

bool undo(GtkWidget* f, bool dryRun) {
  EntryUndo* u = undoOf(f);
  if (!u || u->past.empty() || !gtk_editable_get_editable(GTK_EDITABLE(f))) return false;
  if (dryRun) return true;
  u->now = std::move(u->past.back());
  u->past.pop_back();
  u->typing = false;
  u->applying = true;
  gtk_entry_set_text(GTK_ENTRY(f), u->now.c_str());
  u->applying = false;
  gtk_editable_set_position(GTK_EDITABLE(f), -1);
  return true;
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
      case Cmd::Undo: return GTK_IS_ENTRY(f) && undo(f, dryRun);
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

void TrackUndo(void* entry) {
  auto* w = static_cast<GtkWidget*>(entry);
  auto* u = new EntryUndo;
  u->now = gtk_entry_get_text(GTK_ENTRY(w));
  g_object_set_data_full(G_OBJECT(w), kUndoKey, u, +[](gpointer p) { delete static_cast<EntryUndo*>(p); });
  g_signal_connect(w, "changed", G_CALLBACK(onEntryChanged), u);
}

}  // namespace fw::edit_glue
