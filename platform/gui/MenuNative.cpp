// The native side of menus: GTK menus built from the MenuItem model, shortcuts and
// pop-up menus.
#include <gtk/gtk.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/GuiGlue.h"
#include "platform/loop/Loop.h"
#include "platform/gui/MenuGlue.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Window.h"
#include "platform/gui/Application.h"
#include "platform/draw/Picture.h"

namespace fw {

namespace {
bool gSyncing = false;
constexpr const char* kKeysFirst = "kc-keys-first";

using WeakItem = std::weak_ptr<MenuItem>;
void freeWeak(gpointer p, GClosure*) { delete static_cast<WeakItem*>(p); }
std::shared_ptr<MenuItem> lock(gpointer p) { return static_cast<WeakItem*>(p)->lock(); }

// "&File" -> "_File", "&&" -> "&", "_" -> "__". An "&" before a blank or at the end marks
// no letter, so it is the word's own ampersand ("Users & Rooms").
std::string mnemonic(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    char ch = caption[i];
    if (ch == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') { out += '&'; ++i; }
      else if (i + 1 == caption.size() || caption[i + 1] == ' ') out += '&';
      else out += '_';
    } else if (ch == '_') out += "__";
    else out += ch;
  }
  return out;
}

bool parseShortcut(const std::string& text, guint* key, GdkModifierType* mods) {
  *key = 0;
  *mods = GdkModifierType(0);
  if (text.empty()) return false;
  gchar** parts = g_strsplit(text.c_str(), "+", -1);
  guint n = g_strv_length(parts);
  bool ok = n > 0;
  for (guint i = 0; ok && i < n; ++i) {
    const char* p = parts[i];
    if (i + 1 < n) {
      if (!g_ascii_strcasecmp(p, "Ctrl") || !g_ascii_strcasecmp(p, "Control") || !g_ascii_strcasecmp(p, "Cmd"))
        *mods = GdkModifierType(*mods | GDK_CONTROL_MASK);
      else if (!g_ascii_strcasecmp(p, "Shift")) *mods = GdkModifierType(*mods | GDK_SHIFT_MASK);
      else if (!g_ascii_strcasecmp(p, "Alt") || !g_ascii_strcasecmp(p, "Option")) *mods = GdkModifierType(*mods | GDK_MOD1_MASK);
      else if (!g_ascii_strcasecmp(p, "Meta") || !g_ascii_strcasecmp(p, "Super")) *mods = GdkModifierType(*mods | GDK_SUPER_MASK);
      else ok = false;
      continue;
    }
    static const std::pair<const char*, guint> names[] = {
        {"Del", GDK_KEY_Delete}, {"Delete", GDK_KEY_Delete}, {"Esc", GDK_KEY_Escape}, {"Enter", GDK_KEY_Return},
        {"Return", GDK_KEY_Return}, {"Space", GDK_KEY_space}, {"Tab", GDK_KEY_Tab}, {"Backspace", GDK_KEY_BackSpace},
        {"PgUp", GDK_KEY_Page_Up}, {"PgDn", GDK_KEY_Page_Down}, {"Ins", GDK_KEY_Insert}};
    for (auto& [name, val] : names)
      if (!g_ascii_strcasecmp(p, name)) *key = val;
    if (!*key && std::strlen(p) == 1) *key = gdk_keyval_to_lower(gdk_unicode_to_keyval(guchar(p[0])));
    if (!*key) *key = gdk_keyval_from_name(p);
    ok = *key != 0 && *key != GDK_KEY_VoidSymbol;
  }
  g_strfreev(parts);
  return ok;
}

MenuItem* rootOf(MenuItem* m) {
  while (m->Parent()) m = m->Parent();
  return m;
}

void fill(GtkMenuShell* shell, const std::shared_ptr<MenuItem>& menu, bool isBar);

void onActivate(GtkMenuItem*, gpointer p) {
  if (gSyncing) return;
  auto item = lock(p);
  if (!item) return;
  Guarded([&] {
    if (item->PopUpChoice) *item->PopUpChoice = item;
    else item->Choose();
  });
}

// A menu of the bar is filled when the loop is next idle, or when it first opens if that
// comes sooner: a window's bar of some hundred items does not hold back its first showing.
const char* const kUnfilled = "kc-menu-unfilled";

void fillIfUnfilled(GtkWidget* sub, const std::shared_ptr<MenuItem>& menu) {
  if (!g_object_get_data(G_OBJECT(sub), kUnfilled)) return;
  if (!gtk_menu_get_attach_widget(GTK_MENU(sub))) return;  // its bar is gone
  g_object_set_data(G_OBJECT(sub), kUnfilled, nullptr);
  fill(GTK_MENU_SHELL(sub), menu, false);
}

struct LaterFill {
  GtkWidget* sub;
  WeakItem menu;
};

void queueFill(GtkWidget* sub, const std::shared_ptr<MenuItem>& menu) {
  g_object_set_data(G_OBJECT(sub), kUnfilled, GINT_TO_POINTER(1));
  // Until then the model's changes have no native menu to reach: the fill reads the model.
  menu->ChildrenChanged = nullptr;
  menu->ChildRemoved = nullptr;
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      +[](gpointer p) -> gboolean {
        auto* later = static_cast<LaterFill*>(p);
        if (auto menu = later->menu.lock()) Guarded([&] { fillIfUnfilled(later->sub, menu); });
        return G_SOURCE_REMOVE;
      },
      new LaterFill {GTK_WIDGET(g_object_ref(sub)), menu},
      +[](gpointer p) {
        auto* later = static_cast<LaterFill*>(p);
        g_object_unref(later->sub);
        delete later;
      });
}

void onSubmenuShow(GtkWidget* sub, gpointer p) {
  auto item = lock(p);
  if (!item) return;
  Guarded([&] {
    fillIfUnfilled(sub, item);
    rootOf(item.get())->RunEnabling(!item->PopUpChoice);  // a pop-up's submenu is no bar's
    item->RunOpening();
  });
}

void onNativeDestroy(GtkWidget* w, gpointer p) {
  if (auto item = lock(p); item && item->NativeItem() == w) item->SetNativeItem(nullptr);
}

GtkWidget* makeItem(const std::shared_ptr<MenuItem>& c, bool topLevel) {
  GtkWidget* w;
  if (c->IsSeparator()) w = gtk_separator_menu_item_new();
  else if (c->Checked()) {
    w = gtk_check_menu_item_new_with_mnemonic(mnemonic(c->Caption()).c_str());
    gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(w), c->Radio());
    gSyncing = true;
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), TRUE);
    gSyncing = false;
  } else w = gtk_menu_item_new_with_mnemonic(mnemonic(c->Caption()).c_str());
  c->SetNativeItem(w);
  g_signal_connect_data(w, "destroy", G_CALLBACK(onNativeDestroy), new WeakItem(c), freeWeak, GConnectFlags(0));
  // A bar's entry without items is a command of its own: chosen like any item.
  if (c->Count()) {
    GtkWidget* sub = gtk_menu_new();
    if (topLevel) queueFill(sub, c);
    else fill(GTK_MENU_SHELL(sub), c, false);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), sub);
    g_signal_connect_data(sub, "show", G_CALLBACK(onSubmenuShow), new WeakItem(c), freeWeak, GConnectFlags(0));
  } else if (!c->IsSeparator()) {
    g_signal_connect_data(w, "activate", G_CALLBACK(onActivate), new WeakItem(c), freeWeak, GConnectFlags(0));
  }
  c->SyncNative();
  return w;
}

void fill(GtkMenuShell* shell, const std::shared_ptr<MenuItem>& menu, bool isBar) {
  // A menu open from this shell closes before its items go: rebuilt under it, the shell
  // would stay active without the item it opened, and put up the new item's menu under the
  // pointer with nothing to take it down again.
  if (gtk_menu_shell_get_selected_item(shell)) {
    if (isBar) gtk_menu_shell_deactivate(shell);
    else gtk_menu_shell_deselect(shell);
  }
  GList* old = gtk_container_get_children(GTK_CONTAINER(shell));
  for (GList* l = old; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
  g_list_free(old);
  WeakItem weak = menu;
  GtkWidget* shellWidget = GTK_WIDGET(shell);
  using Alive = std::shared_ptr<GtkWidget*>;
  Alive alive;
  for (int64_t i = 0; i < menu->Count(); ++i) {
    auto c = menu->ItemAt(i);
    GtkWidget* w = makeItem(c, isBar);
    gtk_menu_shell_append(shell, w);
    // An entry of the bar that gains its first items becomes a menu: the bar is made anew,
    // while it is still on its window (one bar model may serve windows closed since).
    if (isBar && !c->Count()) {
      if (!alive) {
        alive = std::make_shared<GtkWidget*>(shellWidget);
        g_signal_connect_data(
            shellWidget, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) { **static_cast<Alive*>(p) = nullptr; }),
            new Alive(alive), +[](gpointer p, GClosure*) { delete static_cast<Alive*>(p); }, GConnectFlags(0));
      }
      c->ChildrenChanged = [weak, alive] {
        if (auto m = weak.lock(); m && *alive) fill(GTK_MENU_SHELL(*alive), m, true);
      };
    }
  }
  menu->ChildrenChanged = [weak, shellWidget, isBar] {
    if (auto m = weak.lock()) fill(GTK_MENU_SHELL(shellWidget), m, isBar);
  };
  menu->ChildRemoved = [weak, shellWidget, isBar](MenuItem& removed) {
    auto m = weak.lock();
    if (!m) return;
    auto* native = static_cast<GtkWidget*>(removed.NativeItem());
    if (native && gtk_widget_get_parent(native) == shellWidget) gtk_widget_destroy(native);
    else fill(GTK_MENU_SHELL(shellWidget), m, isBar);
  };
}

bool visibleChain(const MenuItem* m) {
  for (; m; m = m->Parent())
    if (!m->Visible()) return false;
  return true;
}

// Whether the key press is the shortcut written as text; Shift+Tab comes as its own key.
bool shortcutIs(const std::string& text, const GdkEventKey* e) {
  const GdkModifierType relevant = GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK);
  const guint key = e->keyval == GDK_KEY_ISO_Left_Tab ? GDK_KEY_Tab : gdk_keyval_to_lower(e->keyval);
  guint k;
  GdkModifierType mods;
  return parseShortcut(text, &k, &mods) && k == key && (e->state & relevant) == mods;
}

bool matchShortcut(const std::shared_ptr<MenuItem>& bar, const GdkEventKey* e) {
  if (!bar) return false;
  std::shared_ptr<MenuItem> hit;
  std::function<void(const std::shared_ptr<MenuItem>&)> walk = [&](const std::shared_ptr<MenuItem>& m) {
    for (int64_t i = 0; !hit && i < m->Count(); ++i) {
      auto c = m->ItemAt(i);
      if (shortcutIs(c->Shortcut(), e)) hit = c;
      else walk(c);
    }
  };
  walk(bar);
  if (!hit) return false;
  bar->RunEnabling();
  if (!hit->Enabled() || !visibleChain(hit.get())) return true;  // the key is spent either way
  hit->Choose();
  return true;
}
}  // namespace

void MenuItem::SyncNative() {
  auto* w = static_cast<GtkWidget*>(native_);
  if (!w || !GTK_IS_MENU_ITEM(w)) return;
  if (!IsSeparator() && GTK_IS_CHECK_MENU_ITEM(w) != checked_) {
    // Plain and check items are different widgets; the menu is built again.
    if (parent_ && parent_->ChildrenChanged) parent_->ChildrenChanged();
    return;
  }
  gtk_widget_set_visible(w, visible_);
  // A submenu opens whatever its flag says, unless the program enables it by hand.
  gtk_widget_set_sensitive(w, enabled_ || (Count() > 0 && autoEnable_));
  if (IsSeparator()) return;
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(w));
  if (icon_ && label && GTK_IS_LABEL(label)) {
    // An item with a picture holds a box of the picture and the label.
    g_object_ref(label);
    gtk_container_remove(GTK_CONTAINER(w), label);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_box_pack_start(GTK_BOX(box), gtk_image_new(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    g_object_unref(label);
    gtk_container_add(GTK_CONTAINER(w), box);
    gtk_widget_show_all(box);
  }
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(w));
  if (child && GTK_IS_BOX(child)) {
    GList* parts = gtk_container_get_children(GTK_CONTAINER(child));
    GtkWidget* image = parts ? GTK_WIDGET(parts->data) : nullptr;
    label = parts && parts->next ? GTK_WIDGET(parts->next->data) : nullptr;
    g_list_free(parts);
    if (image && GTK_IS_IMAGE(image)) {
      GdkPixbuf* pb = icon_ ? static_cast<GdkPixbuf*>(icon_->NewNativePixbuf()) : nullptr;
      if (pb) {
        gtk_image_set_from_pixbuf(GTK_IMAGE(image), pb);
        g_object_unref(pb);
      } else {
        gtk_image_clear(GTK_IMAGE(image));
      }
    }
    if (label && GTK_IS_LABEL(label)) gtk_label_set_text_with_mnemonic(GTK_LABEL(label), mnemonic(caption_).c_str());
  } else {
    gtk_menu_item_set_label(GTK_MENU_ITEM(w), mnemonic(caption_).c_str());
    gtk_menu_item_set_use_underline(GTK_MENU_ITEM(w), TRUE);
    label = gtk_bin_get_child(GTK_BIN(w));
  }
  guint key;
  GdkModifierType mods;
  if (label && GTK_IS_ACCEL_LABEL(label)) {
    if (parseShortcut(shortcut_, &key, &mods)) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
    else gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), 0, GdkModifierType(0));
  }
}

std::shared_ptr<MenuItem> MenuItem::PopUp() {
  popUpPoint_.reset();
  return popUp();
}

std::shared_ptr<MenuItem> MenuItem::PopUp(int64_t screenX, int64_t screenY) {
  popUpPoint_ = std::make_pair(screenX, screenY);
  auto chosen = popUp();
  popUpPoint_.reset();
  return chosen;
}

std::shared_ptr<MenuItem> MenuItem::popUp() {
  auto keep = shared_from_this();
  // The event that raised the menu: the grab and the owner both come from it.
  std::unique_ptr<GdkEvent, void (*)(GdkEvent*)> trigger(menu_glue::HeldTrigger::Take(), gdk_event_free);
  const auto owner = menu_glue::PopUpOwner(trigger.get());
  if (PopUpTestHook) {
    RunEnabling(false);
    RunOpening();
    auto chosen = PopUpTestHook(*this);
    if (chosen) menu_glue::ChooseFor(*chosen, owner.get());
    return chosen;
  }
  glue::EnsureGui();
  auto chosen = std::make_shared<std::shared_ptr<MenuItem>>();
  std::function<void(const std::shared_ptr<MenuItem>&)> mark = [&](const std::shared_ptr<MenuItem>& m) {
    m->PopUpChoice = chosen;
    for (int64_t i = 0; i < m->Count(); ++i) mark(m->ItemAt(i));
  };
  mark(keep);
  GtkWidget* menu = gtk_menu_new();
  g_object_ref_sink(menu);
  fill(GTK_MENU_SHELL(menu), keep, false);
  RunEnabling(false);
  RunOpening();
  bool done = false;
  g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer d) {
    // The chosen item's activate comes right after; look once the loop is free.
    g_idle_add([](gpointer p) -> gboolean { *static_cast<bool*>(p) = true; return G_SOURCE_REMOVE; }, d);
  }), &done);
  gtk_widget_show_all(menu);
  GdkWindow* root = gdk_screen_get_root_window(gdk_screen_get_default());
  if (popUpPoint_ && root) {
    const GdkRectangle at{int(popUpPoint_->first), int(popUpPoint_->second), 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(menu), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger.get());
  } else {
    gtk_menu_popup_at_pointer(GTK_MENU(menu), trigger.get());
  }
  if (!gtk_widget_get_visible(menu)) done = true;  // nowhere to show it
  glue::RunModalLoop([&] { return done; });
  g_signal_handlers_disconnect_matched(menu, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &done);
  gtk_widget_destroy(menu);
  g_object_unref(menu);
  ChildrenChanged = nullptr;
  ChildRemoved = nullptr;
  std::function<void(const std::shared_ptr<MenuItem>&)> unmark = [&](const std::shared_ptr<MenuItem>& m) {
    m->PopUpChoice = nullptr;
    for (int64_t i = 0; i < m->Count(); ++i) unmark(m->ItemAt(i));
  };
  unmark(keep);
  auto result = *chosen;
  if (result) menu_glue::ChooseFor(*result, owner.get());
  return result;
}

namespace menu_glue {

GtkWidget* BuildBar(const std::shared_ptr<MenuItem>& bar) {
  GtkWidget* w = gtk_menu_bar_new();
  fill(GTK_MENU_SHELL(w), bar, true);
  return w;
}

bool TryShortcut(Window* window, const GdkEventKey* e) {
  if (window && matchShortcut(window->MenuBar(), e)) return true;
  return matchShortcut(App().MenuBar(), e);
}

void SetKeysFirst(GtkWidget* widget, std::vector<std::string> shortcuts) {
  g_object_set_data_full(G_OBJECT(widget), kKeysFirst, new std::vector<std::string>(std::move(shortcuts)),
                         [](gpointer p) { delete static_cast<std::vector<std::string>*>(p); });
}

bool TakesKeyFirst(GtkWidget* focus, const GdkEventKey* e) {
  for (GtkWidget* w = focus; w && !gtk_widget_is_toplevel(w); w = gtk_widget_get_parent(w))
    if (auto* keys = static_cast<const std::vector<std::string>*>(g_object_get_data(G_OBJECT(w), kKeysFirst)))
      for (const auto& k : *keys)
        if (shortcutIs(k, e)) return true;
  return false;
}

}  // namespace menu_glue
}  // namespace fw
