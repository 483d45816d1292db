/*
 * Maps the names of the standard edit items to commands and carries them out on whatever has the
 * front window's focus: an editable field, a text view or a web view. Undo for entries and text
 * views comes from histories kept here, attached to the widget under a data key and filled by
 * signal handlers as the text changes. An entry's history holds whole earlier texts, a view's
 * holds single insertions and deletions with a group number. Both carry an applying flag, raised
 * while this code changes the text itself, so that such a change is not recorded as an edit.
 */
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

// The match ignores ASCII case, so "editcopy" gives Copy; a name not in the table gives None,
// which callers take as not an edit item.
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
  // The text after the last change seen: "changed" comes too late to read the old text, so it has
  // to be held here.
  std::string now;
  // Whether the last change was a typed character, so that the next one may join its step.
  bool typing = false;
  bool applying = false;
};
constexpr size_t kUndoSteps = 100;
const char* const kUndoKey = "kc-entry-undo";

EntryUndo* undoOf(GtkWidget* w) { return static_cast<EntryUndo*>(g_object_get_data(G_OBJECT(w), kUndoKey)); }

// Typing "ab c" into an empty entry pushes "" at the "a", nothing at the "b", "ab" at the space
// and "ab " at the "c". Undo then gives back "ab ", "ab" and "" in turn.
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
  // Typed means one byte longer, with the old text unchanged in front and no space at the end. A
  // paste, a deletion, an insertion in the middle or a character of several bytes is thus a step
  // of its own.
  const bool typed = text.size() == u->now.size() + 1 && text.compare(0, u->now.size(), u->now) == 0 && text.back() != ' ';
  if (!(typed && u->typing)) {
    u->past.push_back(std::move(u->now));
    if (u->past.size() > kUndoSteps) u->past.erase(u->past.begin());
  }
  u->typing = typed;
  u->now = std::move(text);
}

// Answers false when the entry has no history, nothing is left to take back or it is read-only. A
// dry run stops after these tests and changes nothing.
bool undo(GtkWidget* f, bool dryRun) {
  EntryUndo* u = undoOf(f);
  if (!u || u->past.empty() || !gtk_editable_get_editable(GTK_EDITABLE(f))) return false;
  if (dryRun) return true;
  u->now = std::move(u->past.back());
  u->past.pop_back();
  // The next typed character must open a new step, or the text just restored could not be reached
  // again.
  u->typing = false;
  // Setting the text emits "changed", which would otherwise push a new step.
  u->applying = true;
  gtk_entry_set_text(GTK_ENTRY(f), u->now.c_str());
  u->applying = false;
  gtk_editable_set_position(GTK_EDITABLE(f), -1);
  return true;
}

// A text view's edits, newest last, each kept as what to take back: the text put in or
// taken out at a place. The steps of one user action (typing over a selection) and a run
// of typed characters are taken back together. Edits the program makes on a read-only
// view (the logs) are not kept.
struct ViewStep {
  bool inserted;
  int offset;  // in characters
  std::string text;
  // Steps that share this number are undone together.
  uint64_t group;
};
struct ViewUndo {
  GtkTextView* view;
  std::vector<ViewStep> past;
  // The last group number given out, and the group of the user action now open.
  uint64_t groups = 0, action = 0;
  // User actions nest; only the outermost opens a group.
  int depth = 0;
  bool applying = false;
};
constexpr size_t kViewUndoSteps = 1000;
const char* const kViewUndoKey = "kc-view-undo";

ViewUndo* viewUndoOf(GtkWidget* w) { return static_cast<ViewUndo*>(g_object_get_data(G_OBJECT(w), kViewUndoKey)); }

// To be asked before a step is recorded: it turns away the changes undo makes and those made while
// the view is read-only.
bool keeps(const ViewUndo* u) { return !u->applying && gtk_text_view_get_editable(u->view); }

void keep(ViewUndo* u, ViewStep step) {
  u->past.push_back(std::move(step));
  if (u->past.size() > kViewUndoSteps) u->past.erase(u->past.begin());
}

// Inside a user action its group is shared; outside, each edit gets a fresh number.
uint64_t groupNow(ViewUndo* u) { return u->depth > 0 ? u->action : ++u->groups; }

void onBeginAction(GtkTextBuffer*, gpointer p) {
  auto* u = static_cast<ViewUndo*>(p);
  if (u->depth++ == 0) u->action = ++u->groups;
}

void onEndAction(GtkTextBuffer*, gpointer p) {
  auto* u = static_cast<ViewUndo*>(p);
  if (u->depth > 0) --u->depth;
}

// A typed character joins the step before it when it directly follows that inserted text. With "a"
// kept at offset 0, a "b" at offset 1 makes that step "ab". Spaces, line breaks and tabs are kept
// as steps of their own, and a text ending in a space or line break is not extended, so undo goes
// back about a word at a time.
void onViewInsert(GtkTextBuffer*, GtkTextIter* at, gchar* text, gint length, gpointer p) {
  auto* u = static_cast<ViewUndo*>(p);
  if (!keeps(u)) return;
  // The signal gives a length in bytes, and the text need not end in a zero there.
  const std::string t(text, size_t(length));
  const int offset = gtk_text_iter_get_offset(at);
  const uint64_t group = groupNow(u);
  const bool typedChar = g_utf8_strlen(t.c_str(), -1) == 1 && t != " " && t != "\n" && t != "\t";
  if (typedChar && !u->past.empty()) {
    ViewStep& last = u->past.back();
    // In typing over a selection, the deletion and the new character share a group, so the
    // character stays a separate step and both are undone together.
    const bool alone = last.group != group;  // nothing else in this action
    if (alone && last.inserted && !last.text.empty() && last.text.back() != ' ' && last.text.back() != '\n' &&
        last.offset + int(g_utf8_strlen(last.text.c_str(), -1)) == offset) {
      last.text += t;
      // The open action takes over the joined step's group, so that its later edits are taken back
      // with that step.
      if (u->depth > 0) u->action = last.group;
      return;
    }
  }
  keep(u, {true, offset, t, group});
}

// Runs while the text is still in the buffer, the last moment at which it can be copied for undo.
void onViewDelete(GtkTextBuffer* b, GtkTextIter* from, GtkTextIter* to, gpointer p) {
  auto* u = static_cast<ViewUndo*>(p);
  if (!keeps(u)) return;
  gchar* t = gtk_text_buffer_get_text(b, from, to, TRUE);
  std::string text(t);
  g_free(t);
  if (text.empty()) return;
  keep(u, {false, std::min(gtk_text_iter_get_offset(from), gtk_text_iter_get_offset(to)), std::move(text), groupNow(u)});
}

// Takes back the newest group, last step first, since each offset fits the text only as it was
// right after that step. If "x" was typed over "abc" at offset 4, the range 4 to 5 is deleted,
// then "abc" is inserted at 4.
bool undoView(GtkTextView* v, bool dryRun) {
  ViewUndo* u = viewUndoOf(GTK_WIDGET(v));
  if (!u || u->past.empty() || !gtk_text_view_get_editable(v)) return false;
  if (dryRun) return true;
  GtkTextBuffer* b = gtk_text_view_get_buffer(v);
  const uint64_t group = u->past.back().group;
  u->applying = true;
  GtkTextIter caret;
  while (!u->past.empty() && u->past.back().group == group) {
    const ViewStep step = std::move(u->past.back());
    u->past.pop_back();
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_offset(b, &at, step.offset);
    if (step.inserted) {
      GtkTextIter end;
      // Offsets count characters while the string's size counts bytes, so the length is measured
      // as UTF-8.
      gtk_text_buffer_get_iter_at_offset(b, &end, step.offset + int(g_utf8_strlen(step.text.c_str(), -1)));
      gtk_text_buffer_delete(b, &at, &end);
    } else {
      gtk_text_buffer_insert(b, &at, step.text.c_str(), int(step.text.size()));
    }
    // Fetched anew after each change, because changing the buffer makes older iterators invalid;
    // the caret ends at the step undone last.
    gtk_text_buffer_get_iter_at_offset(b, &caret, step.offset);
  }
  u->applying = false;
  gtk_text_buffer_place_cursor(b, &caret);
  gtk_text_view_scroll_mark_onscreen(v, gtk_text_buffer_get_insert(b));
  return true;
}

GtkWidget* focused() {
  Window* w = menu_glue::FrontWindow();
  if (!w) return nullptr;
  return gtk_window_get_focus(GTK_WINDOW(w->Handle()));
}
}  // namespace

bool IsEditItem(const std::string& name) { return command(name) != Cmd::None; }

// A focused web view answers false here, though Perform does act on it.
bool TextFocused() {
  GtkWidget* f = focused();
  return f && (GTK_IS_EDITABLE(f) || GTK_IS_TEXT_VIEW(f));
}

// A dry run of Cut, Copy, Paste or Clear answers from the selection and from whether the text can
// be edited. A real run answers true once the request is passed on, even if nothing was selected.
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
      case Cmd::Undo: return undoView(v, dryRun);
      // The view's own signals are used, so that its default handlers deal with the clipboard and
      // the selection.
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
    // A web view's selection and history are not looked at here, so a dry run answers true for
    // each command.
    if (!dryRun) webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(f), cmd);
    return true;
  }
  return false;
}

// The entry owns the history, which is freed along with it. Call this once per entry: a second
// history under the same key frees the first, which the earlier handler still uses.
void TrackUndo(void* entry) {
  auto* w = static_cast<GtkWidget*>(entry);
  auto* u = new EntryUndo;
  // The text already there is the starting point, so that the first change can be taken back to
  // it.
  u->now = gtk_entry_get_text(GTK_ENTRY(w));
  g_object_set_data_full(G_OBJECT(w), kUndoKey, u, +[](gpointer p) { delete static_cast<EntryUndo*>(p); });
  g_signal_connect(w, "changed", G_CALLBACK(onEntryChanged), u);
}

void TrackViewUndo(void* view) {
  auto* v = GTK_TEXT_VIEW(view);
  // The handlers sit on the buffer the view has now; one set on the view later would not be
  // followed.
  GtkTextBuffer* b = gtk_text_view_get_buffer(v);
  auto* u = new ViewUndo;
  u->view = v;
  g_object_set_data_full(G_OBJECT(v), kViewUndoKey, u, +[](gpointer p) { delete static_cast<ViewUndo*>(p); });
  // Before the buffer's own handlers, while the places still hold the text in question.
  g_signal_connect(b, "insert-text", G_CALLBACK(onViewInsert), u);
  g_signal_connect(b, "delete-range", G_CALLBACK(onViewDelete), u);
  g_signal_connect(b, "begin-user-action", G_CALLBACK(onBeginAction), u);
  g_signal_connect(b, "end-user-action", G_CALLBACK(onEndAction), u);
}

// Also works on a view without a history.
void ReplaceViewText(void* view, const std::string& text) {
  auto* v = GTK_TEXT_VIEW(view);
  ViewUndo* u = viewUndoOf(GTK_WIDGET(v));
  if (u) u->applying = true;
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(v), text.c_str(), int(text.size()));
  if (u) {
    u->applying = false;
    // The kept offsets belong to the old text and would point at the wrong places in the new one.
    u->past.clear();
  }
}

}  // namespace fw::edit_glue
