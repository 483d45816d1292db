// Composing on controls that take no text of their own: each such control gets an input
// method of the kind a text field uses, fed only the keys a sequence needs.
#include "platform/gui/GuiGlue.h"

#include "platform/loop/Loop.h"

namespace fw::glue {

namespace {
// A control's input method and where its sequence stands.
struct Composer {
  GtkIMContext* im { gtk_im_multicontext_new() };
  GtkWidget* control { nullptr };
  bool pending { false }, focused { false }, filtering { false };
  std::string committed;
  std::function<void(const std::string&)> late;

  ~Composer() {
    g_signal_handlers_disconnect_matched(control, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    gtk_im_context_set_client_window(im, nullptr);
    g_object_unref(im);
  }
  void end() {
    // What an input method gives up at its reset belongs to no key of this control.
    filtering = true;
    if (focused) gtk_im_context_focus_out(im);
    gtk_im_context_reset(im);
    filtering = focused = pending = false;
    committed.clear();
  }
  static void onCommit(GtkIMContext*, const gchar* text, gpointer p) {
    auto* c = static_cast<Composer*>(p);
    c->pending = false;
    if (c->filtering) {
      c->committed += text;
      return;
    }
    const std::string given(text);
    if (c->late && !given.empty()) Guarded([&] { c->late(given); });
  }
  static gboolean onFocusOut(GtkWidget*, GdkEvent*, gpointer p) {
    // A sequence begun here does not go on in the control the keyboard moved to.
    static_cast<Composer*>(p)->end();
    return FALSE;
  }
  static void onFocusMoved(GtkWindow*, GtkWidget*, gpointer p) {
    // A window's sequence is of keys no control took: one moved to takes its keys anew.
    static_cast<Composer*>(p)->end();
  }
  static void onUnrealize(GtkWidget*, gpointer p) {
    auto* c = static_cast<Composer*>(p);
    c->end();
    gtk_im_context_set_client_window(c->im, nullptr);
  }
};

constexpr const char* kComposerKey = "kc-composer";

Composer* existingComposer(GtkWidget* control) {
  return control ? static_cast<Composer*>(g_object_get_data(G_OBJECT(control), kComposerKey)) : nullptr;
}

bool isShortcut(const GdkEventKey* e) {
  return e->type == GDK_KEY_PRESS && !e->is_modifier &&
         (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK));
}

// A key with a job of its own (a control code: Escape, Return, Tab, BackSpace, Delete, the
// arrows, Home, End, the page keys; or a function key) is no part of any character: the input
// method would answer it with the dead key's accent and lose the job.
bool hasOwnJob(const GdkEventKey* e) {
  if (e->keyval >= GDK_KEY_F1 && e->keyval <= GDK_KEY_F12) return true;
  const std::string k = KeyText(e);
  return k.size() == 1 && (static_cast<unsigned char>(k[0]) < 32 || k[0] == 127);
}

Composer& composerOf(GtkWidget* control) {
  if (auto* c = static_cast<Composer*>(g_object_get_data(G_OBJECT(control), kComposerKey))) return *c;
  auto* c = new Composer();
  c->control = control;
  g_signal_connect(c->im, "commit", G_CALLBACK(Composer::onCommit), c);
  g_signal_connect(control, "focus-out-event", G_CALLBACK(Composer::onFocusOut), c);
  g_signal_connect(control, "unrealize", G_CALLBACK(Composer::onUnrealize), c);
  if (GTK_IS_WINDOW(control)) g_signal_connect(control, "set-focus", G_CALLBACK(Composer::onFocusMoved), c);
  g_object_set_data_full(G_OBJECT(control), kComposerKey, c, [](gpointer p) { delete static_cast<Composer*>(p); });
  return *c;
}
}  // namespace

Compose ComposeKey(GtkWidget* control, const GdkEventKey* e, std::function<void(const std::string&)> late) {
  const bool press = e->type == GDK_KEY_PRESS;
  auto* existing = existingComposer(control);
  const bool pending = existing && existing->pending;
  if (!pending) {
    // Only a key that is no character of its own may begin a sequence: every other key
    // keeps its way.
    if (!press || e->is_modifier || !KeyText(e).empty()) return Compose::Plain;
  } else if (isShortcut(e) || (press && hasOwnJob(e))) {
    // The sequence ends with nothing composed, and the key does its own work, as it would
    // with no sequence begun.
    existing->end();
    return Compose::Plain;
  }
  Composer& c = composerOf(control);
  c.late = std::move(late);
  gtk_im_context_set_client_window(c.im, gtk_widget_get_window(control));
  if (!c.focused) {
    gtk_im_context_focus_in(c.im);
    c.focused = true;
  }
  c.committed.clear();
  c.filtering = true;
  const bool taken = gtk_im_context_filter_keypress(c.im, const_cast<GdkEventKey*>(e));
  c.filtering = false;
  if (!press || !taken) return Compose::Plain;
  if (c.committed.empty()) {
    c.pending = true;
    return Compose::Pending;
  }
  SetComposedText(e->hardware_keycode, c.committed);
  return Compose::Composed;
}

void WindowKeyEndsComposing(GtkWindow* window, const GdkEventKey* e) {
  const bool shortcut = isShortcut(e);
  if (!shortcut && !(e->type == GDK_KEY_PRESS && hasOwnJob(e))) return;
  GtkWidget* focus = gtk_window_get_focus(window);
  for (GtkWidget* control : {focus, GTK_WIDGET(window)})
    if (Composer* c = existingComposer(control); c && c->pending) c->end();
  // A text field's input method answers a key with a job of its own as a text field does; a
  // shortcut it would never see.
  if (shortcut) EndFieldComposing(focus);
}

void EndFieldComposing(GtkWidget* field) {
  if (GTK_IS_ENTRY(field)) gtk_entry_reset_im_context(GTK_ENTRY(field));
  else if (GTK_IS_TEXT_VIEW(field)) gtk_text_view_reset_im_context(GTK_TEXT_VIEW(field));
}

void EndComposing(GtkWidget* control) { g_object_set_data(G_OBJECT(control), kComposerKey, nullptr); }

}  // namespace fw::glue
