#include "platform/gui/Window.h"
#include "platform/gui/LabelFit.h"
// Before the X headers, whose ScreenCount macro would take its name.
#include "platform/gui/Screen.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "platform/draw/PictureGlue.h"
#include "platform/gui/Application.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Control.h"
#include "platform/gui/ControlHost.h"
#include "platform/gui/DialogGlue.h"
#include "platform/gui/FixedLayout.h"
#include "platform/gui/FullScreenKeys.h"
#include "platform/gui/GuiGlue.h"
#include "platform/loop/Loop.h"
#include "platform/gui/MenuGlue.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/WindowList.h"
#include "platform/gui/XErrorGlue.h"

namespace fw {

namespace {
std::string fold(const std::string& s) { return glue::Fold(s); }
std::string arrayKey(const std::string& name, int64_t index) { return fold(name) + "#" + std::to_string(index); }

constexpr std::pair<Window::TypeHint, GdkWindowTypeHint> kHints[] = {
    {Window::TypeHint::Normal, GDK_WINDOW_TYPE_HINT_NORMAL},
    {Window::TypeHint::Dialog, GDK_WINDOW_TYPE_HINT_DIALOG},
    {Window::TypeHint::Utility, GDK_WINDOW_TYPE_HINT_UTILITY},
    {Window::TypeHint::Tooltip, GDK_WINDOW_TYPE_HINT_TOOLTIP},
};

constexpr const char* kPlaced = "kc-placed";  // moved by the program, or placed on its first show
void markPlaced(GtkWidget* window) { g_object_set_data(G_OBJECT(window), kPlaced, GINT_TO_POINTER(1)); }
bool isPlaced(GtkWidget* window) { return g_object_get_data(G_OBJECT(window), kPlaced) != nullptr; }
void unmarkPlaced(GtkWidget* window) { g_object_set_data(G_OBJECT(window), kPlaced, nullptr); }
constexpr const char* kMoved = "kc-moved";  // moved by the program since the mark was cleared
void markMoved(GtkWidget* window, bool moved) { g_object_set_data(G_OBJECT(window), kMoved, GINT_TO_POINTER(moved)); }
bool movedSince(GtkWidget* window) { return g_object_get_data(G_OBJECT(window), kMoved) != nullptr; }

// The windows the window belongs to, each transient for the next; a chain that comes round
// to itself is followed no further than any real one goes.
constexpr int kOwnerChain = 64;
bool belongsTo(GtkWindow* window, GtkWindow* maybe) {
  int n = 0;
  for (GtkWindow* p = gtk_window_get_transient_for(window); p && n < kOwnerChain; p = gtk_window_get_transient_for(p), ++n)
    if (p == maybe) return true;
  return false;
}
int ownerDepth(GtkWindow* window) {
  int n = 0;
  for (GtkWindow* p = gtk_window_get_transient_for(window); p && n < kOwnerChain; p = gtk_window_get_transient_for(p)) ++n;
  return n;
}
bool shownModal(GtkWindow* window) {
  if (!gtk_window_get_modal(window) || !gtk_widget_get_mapped(GTK_WIDGET(window)) ||
      gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL)
    return false;
  for (auto& w : window_list::All())
    if (w->Handle() == window) return w->Visible();
  return gtk_widget_get_visible(GTK_WIDGET(window));
}
// Another window of ours has come to the front while modal dialogs are up, which take all
// the input: each stays in front of it. The outermost belongs to it from now on, so that the
// window manager keeps the dialog above it, and all are raised again, outer ones first. A
// modal dialog in front leaves the others as they are: a dialog over it is its own.
void keepModalsInFront(GtkWindow* front) {
  if (gtk_window_get_modal(front)) return;
  std::vector<GtkWindow*> modals;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    auto* w = GTK_WINDOW(l->data);
    if (w != front && shownModal(w) && !belongsTo(front, w)) modals.push_back(w);
  }
  g_list_free(all);
  std::stable_sort(modals.begin(), modals.end(), [](GtkWindow* a, GtkWindow* b) { return ownerDepth(a) < ownerDepth(b); });
  for (GtkWindow* m : modals) {
    GtkWindow* owner = gtk_window_get_transient_for(m);
    if (!owner || !gtk_window_get_modal(owner)) gtk_window_set_transient_for(m, front);
    // With the time of the user's last press or key, which brought the other window to the
    // front: a window manager gives the keyboard back to the dialog for a request as recent.
    guint32 when = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
    if (GdkDisplay* d = gtk_widget_get_display(GTK_WIDGET(m)); GDK_IS_X11_DISPLAY(d)) when = gdk_x11_display_get_user_time(d);
#endif
    gtk_window_present_with_time(m, when);
  }
}

constexpr const char* kFullScreenKeys = "kc-fullscreen-keys";
bool fullScreenKey(GtkWidget* window) {
  auto* toggle = static_cast<std::function<bool()>*>(g_object_get_data(G_OBJECT(window), kFullScreenKeys));
  return toggle && *toggle && (*toggle)();
}
// The toolkit's own function keys keep their work before the program takes them as key
// codes: the menu-bar key (F10) opens the window's menu bar, Shift+F10 the focused control's
// own menu. Where there is nothing of the kind to open, the key goes on to the program.
bool toolkitFunctionKey(GtkWidget* window, GdkEventKey* e) {
  if (e->keyval != GDK_KEY_F10) return false;
  if ((e->state & gtk_accelerator_get_default_mod_mask()) == GDK_SHIFT_MASK) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    gboolean shown = FALSE;
    if (focus) g_signal_emit_by_name(focus, "popup-menu", &shown);
    return shown;
  }
  return gtk_window_activate_key(GTK_WINDOW(window), e);
}
}  // namespace

namespace detail {

struct WindowGlue {
  Window& win;
  GtkWidget* window;
  GtkWidget* box;
  GtkWidget* menuWidget { nullptr };
  int lastX { INT32_MIN }, lastY { INT32_MIN };
  int64_t askedWidth { 0 }, askedHeight { 0 };  // the last size the program asked for
  // A size asked of the shown window that its layout has not been given yet.
  bool sizeAskPending { false };
  // The menu bar's height that the last size asked counted on (none before the first ask).
  // A bar restyled after the window was sized (a style sheet added once the window is open)
  // would otherwise give its difference to the content, or take it.
  int askedBar { -1 };
  // The last place the program asked for: the left, the content's top, and the menu bar's
  // height it counted on (none before the first move). The frame went to askedTop less that.
  int64_t askedLeft { 0 }, askedTop { 0 };
  int movedBar { -1 };
  CallLaterHandle barLater;
  // Taken off the screen by the display (a window manager that withdrew it, or iconified
  // it) while the toolkit still counts it as mapped; cleared when it is mapped again.
  bool unmappedOutside { false };
  CallLaterHandle resizedLater;
  // resizedLater was set by an ask of the program's (Resize), not by a layout's report.
  bool eventsFromAsk { false };
  // Whether the resize events resizedLater raises report the program's own size.
  bool resizedFromProgram { false };
  // A size asked of the shown window whose answer has not been laid out: the next size
  // reported is that answer, whatever size the window system (a window manager keeping the
  // window within its rules) made of the ask.
  bool answerDue { false };
  // A maximise or restore the program asked for that the window's state has not taken yet,
  // and the window maximised at the program's ask: the sizes it is laid out at meanwhile
  // are the program's too.
  bool stateAsked { false };
  bool maximizedByProgram { false };
  bool laidOutUnderStateAsk { false };  // a size was laid out while stateAsked was set
  // A size laid out at w x h is the program's own: an answer to its ask, one it asked for,
  // one the window manager gave as it took the window in, or one of its own maximise.
  bool laidOutForProgram(int w, int h) {
    const bool answer = answerDue;
    answerDue = false;
    laidOutUnderStateAsk = laidOutUnderStateAsk || stateAsked;
    return answer || mapUnconfirmed || stateAsked || (w == askedWidth && h == askedHeight) ||
           (maximizedByProgram && gtk_window_is_maximized(GTK_WINDOW(window)));
  }
  // A maximise or restore asked of the window is answered: at once by the toolkit for a
  // window not on the screen yet, else by a window manager, when one runs that can.
  bool stateAnswerComes() const {
    GdkWindow* own = gtk_widget_get_window(window);
    if (!own || !gdk_window_is_visible(own)) return true;
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_WINDOW(own))
      return gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(own),
                                                 gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT"));
#endif
    return true;
  }
  // Centred as it first showed, and still in the loop turn of that show: a size its own
  // code gives it then (a window shown as soon as it is made, then set up) is centred too.
  bool firstTurnCentred { false };
  CallLaterHandle firstTurnOver;
  // Shown, and the display has not yet told that it mapped it: a window manager may still
  // be taking it in. A withdrawal sent then can reach the manager after it has mapped the
  // window, which it then takes off the screen for good, and a map sent after that
  // withdrawal finds the window already mapped and asks it nothing. A hide meanwhile only
  // marks the window hidden (hideWaiting); the withdrawal goes out once the map is told,
  // and a show before that keeps the window as it is.
  bool mapUnconfirmed { false };
  bool hideWaiting { false };
  // Minimised while its hide waits: iconified as it is withdrawn, since a window still
  // mapped without a window manager would ignore the request; a show before then drops it.
  bool iconifyWaiting { false };
  CallLaterHandle hideLater;
  // A raised minimum size set while a size asked of the shown window is still unanswered is
  // given to the window system only once the answer is laid out. Given earlier, a window
  // manager keeps the window to it at the size it stood at before the ask, and the toolkit
  // takes that for the answer and asks the same again after the asked size: the window
  // ends at its old width and the new minimum height, not at the size asked.
  bool minimumWaiting { false };
  int appliedMinWidth { 0 }, appliedMinHeight { 0 };
  int beforeAskWidth { -1 }, beforeAskHeight { -1 };  // laid out so when the unanswered ask was made
  // That ask was made before the display told that the window is mapped: a window manager
  // taking the window in then tells the size it found, the one from before the ask, and the
  // answer to the ask follows. That first word is passed over, or the window would be laid
  // out at its old size in between (a list fitted to the old height keeps the fit).
  bool askBeforeMap { false };
  // Not resizable and given another size from outside, with no window manager to hold it to
  // its own: that size, asked back from once (a manager that insists on it keeps it).
  std::pair<int, int> refusedSize { -1, -1 };
  CallLaterHandle refuseLater;
  bool oldSizeBeforeAnswer(int w, int h) {
    if (!askBeforeMap || !sizeAskPending || w != beforeAskWidth || h != beforeAskHeight) return false;
    askBeforeMap = false;
    return w != askedWidth || h != askedHeight;
  }
  void applyMinimum() {
    minimumWaiting = false;
    appliedMinWidth = int(win.minWidth_);
    appliedMinHeight = int(win.minHeight_);
    gtk_widget_set_size_request(win.host_->layout, appliedMinWidth, appliedMinHeight);
  }
  explicit WindowGlue(Window& w) : win(w) {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(window);
    box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show(box);
  }
  ~WindowGlue() {
    g_signal_handlers_disconnect_matched(window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
#ifdef GDK_WINDOWING_X11
    if (GdkWindow* own = gtk_widget_get_window(window)) gdk_window_remove_filter(own, onXEvent, this);
#endif
    resizedLater.Cancel();
    barLater.Cancel();
    firstTurnOver.Cancel();
    hideLater.Cancel();
    gtk_widget_destroy(window);
    g_object_unref(window);
  }
  // The menu bar's height above the content: as laid out once it is, since the bar can be
  // given more than it asks for, and the content (and the pointer over it) then starts
  // lower; before its first layout, the height it asks for.
  int menuHeight() const {
    if (!menuWidget || !gtk_widget_get_visible(menuWidget)) return 0;
    GtkAllocation laid {};
    gtk_widget_get_allocation(menuWidget, &laid);
    if (laid.y >= 0 && laid.height > 1) return laid.height;
    int h = 0;
    gtk_widget_get_preferred_height(menuWidget, nullptr, &h);
    return h;
  }

  // The window still stands at the place or the size last asked, counted with a bar of
  // another height than it now has: asked again, so that the content keeps its top and its
  // size, and what is read back of the window is what was put on it. A window the user or the
  // window manager has moved or sized since is left as it is.
  void keepAskedContent() {
    if (!menuWidget) return;
    const bool size = barChangedUnderAsk();
    const bool place = movedBar >= 0 && menuHeight() != movedBar && standsAtAskedPlace();
    if (!size && !place) return;
    barLater.Cancel();
    // Not from inside the layout that found it.
    barLater = CallLater(0, [this, size, place] {
      if (place) askPlace(menuHeight());
      if (!size) return;
      askSize(menuHeight());
      // The content size passed over while the bar settled was not reported: the next one
      // is, whatever it is.
      glue::FixedForgetSize(win.host_->layout);
    });
  }
  // The content was laid out under a bar of another height than the last ask counted on,
  // in a window standing at that ask: keepAskedContent asks again.
  bool barChangedUnderAsk() const {
    return menuWidget && askedBar >= 0 && menuHeight() != askedBar && standsAtAskedSize();
  }
  bool standsAtAskedSize() const {
    int w = 0, h = 0;
    gtk_window_get_size(GTK_WINDOW(window), &w, &h);
    return w == std::max<int64_t>(askedWidth, 1) && h == std::max<int64_t>(askedHeight, 1) + askedBar;
  }
  bool standsAtAskedPlace() const {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(window), &x, &y);
    return x == askedLeft && y == askedTop - movedBar;
  }
  // The toolkit lays a window that is not resizable out at its own size whatever size the
  // display gives it, leaves the rest bare, and asks nothing more of the display, which it
  // counts as holding the size it asked. So the display is told that size itself.
  void refuseOutsideSize(int w, int h) {
    const int ownW = int(std::max<int64_t>(askedWidth, 1)), ownH = int(std::max<int64_t>(askedHeight, 1)) + menuHeight();
    if ((w == ownW && h == ownH) || std::pair(w, h) == refusedSize) return;
    refusedSize = {w, h};
    refuseLater = CallLater(0, [this] {
      if (GdkWindow* own = gtk_widget_get_window(window); own && !sizeAskPending)
        gdk_window_resize(own, int(std::max<int64_t>(askedWidth, 1)), int(std::max<int64_t>(askedHeight, 1)) + menuHeight());
    });
  }
  // The window asked for the content size last asked, under a bar of the given height.
  void askSize(int bar) {
    askedBar = bar;
    gtk_window_resize(GTK_WINDOW(window), int(std::max<int64_t>(askedWidth, 1)),
                      int(std::max<int64_t>(askedHeight, 1)) + bar);
  }
  // The window asked for the place last asked, its content's top under a bar of that height.
  // A shown window is moved at once, outside the toolkit's count of the changes it awaits
  // an answer to: the display's answer is read in before a size is asked after it, or the
  // toolkit takes it for the size's answer and, without a window manager, asks that size
  // again, which the display then leaves unanswered and the window is never laid out anew.
  // A window already standing there is not asked at all.
  void askPlace(int bar) {
    movedBar = bar;
    const int x = int(askedLeft), y = int(askedTop - bar);
    if (!gtk_widget_get_mapped(window)) {
      gtk_window_move(GTK_WINDOW(window), x, y);
      return;
    }
    int nowX = 0, nowY = 0;
    gtk_window_get_position(GTK_WINDOW(window), &nowX, &nowY);
    if (nowX == x && nowY == y) return;
    gtk_window_move(GTK_WINDOW(window), x, y);
    gdk_display_sync(gtk_widget_get_display(window));
  }
  static void onBarAllocated(GtkWidget*, GdkRectangle*, gpointer p) { static_cast<WindowGlue*>(p)->keepAskedContent(); }

  // Controls go before the window's widget: theirs live inside it.
  static void dropControls(Window& win) {
    while (!win.controls_.empty()) win.RemoveControl(*win.controls_.back());
  }
#ifdef GDK_WINDOWING_X11
  static void onRealize(GtkWidget* w, gpointer p) {
    if (GdkWindow* own = gtk_widget_get_window(w); own && GDK_IS_X11_WINDOW(own)) gdk_window_add_filter(own, onXEvent, p);
  }
  // The window destroyed by someone else (a window manager's forced close): closed as if
  // it had agreed, and its widget destroyed at once. The toolkit, left to find out by
  // itself, warns, and the window would stay open as an empty shell that shows again; the
  // requests that go to the gone window meanwhile fail, and those failures are ignored.
  // Its maps and unmaps are noted too: one taken off the screen by the display is not on it.
  static GdkFilterReturn onXEvent(GdkXEvent* native, GdkEvent*, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    const auto* xe = static_cast<const XEvent*>(native);
    GdkWindow* own = gtk_widget_get_window(g->window);
    if (own && (xe->type == MapNotify || xe->type == UnmapNotify) && xe->xany.window == GDK_WINDOW_XID(own)) {
      g->unmappedOutside = xe->type == UnmapNotify && gtk_widget_get_mapped(g->window);
      if (xe->type == MapNotify) {
        g->mapUnconfirmed = false;
        // Out of the toolkit's reading of the event, which the withdrawal would change.
        if (g->hideWaiting) g->hideLater = CallLater(0, [g] { g->withdraw(); });
      }
    }
    if (xe->type != DestroyNotify || !own || xe->xdestroywindow.window != GDK_WINDOW_XID(own) ||
        gtk_widget_in_destruction(g->window))
      return GDK_FILTER_CONTINUE;
    GdkDisplay* display = gdk_window_get_display(own);
    gdk_window_remove_filter(own, onXEvent, p);
    gdk_x11_display_error_trap_push(display);
    auto keep = g->win.shared_from_this();
    g->win.finishClose();
    dropControls(g->win);
    gtk_widget_destroy(g->window);
    gdk_x11_display_error_trap_pop_ignored(display);
    xerror_glue::DestroyedWindowForgotten();
    return GDK_FILTER_REMOVE;
  }
#endif
  void withdraw() {
    hideWaiting = false;
    hideLater.Cancel();
    gtk_widget_hide(window);
    iconifyNowIfWaiting();
  }
  void iconifyNowIfWaiting() {
    if (!iconifyWaiting) return;
    iconifyWaiting = false;
    gtk_window_iconify(GTK_WINDOW(window));
  }
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    Guarded([&] { g->win.Close(); });
    return TRUE;  // we destroy the window ourselves, once Close agreed
  }
  static gboolean onFocusIn(GtkWidget* w, GdkEvent*, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    Guarded([&] {
      App().NoteFocus(true);
      // The focus a window was given as it showed may arrive after it was hidden again: a
      // hidden window is not brought forward, and does not show itself on it.
      if (!gtk_widget_get_visible(w) || g->hideWaiting) return;
      window_list::BringToFront(g->win);
      keepModalsInFront(GTK_WINDOW(w));
      g->win.Event_Activate();
    });
    return FALSE;
  }
  static gboolean onFocusOut(GtkWidget*, GdkEvent*, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    Guarded([&] {
      App().NoteFocus(false);
      g->win.Event_Deactivate();
    });
    return FALSE;
  }
  static gboolean onConfigure(GtkWidget* w, GdkEventConfigure* e, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    if (!gtk_window_get_resizable(GTK_WINDOW(w)) && !g->sizeAskPending) g->refuseOutsideSize(e->width, e->height);
    if (e->x != g->lastX || e->y != g->lastY) {
      bool first = g->lastX == INT32_MIN;
      g->lastX = e->x;
      g->lastY = e->y;
      if (!first) Guarded([&] { g->win.Event_Moved(); });
    }
    return FALSE;
  }
  static gboolean onState(GtkWidget*, GdkEventWindowState* e, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    Guarded([&] {
      const auto changed = e->changed_mask, now = e->new_window_state;
      if (changed & GDK_WINDOW_STATE_FULLSCREEN) g->win.fullScreen_ = (now & GDK_WINDOW_STATE_FULLSCREEN) != 0;
      const bool fromProgram = g->stateAsked;
      if (changed & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED)) {
        g->stateAsked = false;
        g->maximizedByProgram = fromProgram && now & GDK_WINDOW_STATE_MAXIMIZED;
        // The size the window manager gives with the state, when it comes after it.
        if (fromProgram && !g->laidOutUnderStateAsk) g->answerDue = true;
        g->laidOutUnderStateAsk = false;
      }
      if (changed & GDK_WINDOW_STATE_MAXIMIZED && now & GDK_WINDOW_STATE_MAXIMIZED)
        g->win.raiseChange(fromProgram, [&] { g->win.Event_Maximize(); });
      else if (changed & GDK_WINDOW_STATE_ICONIFIED && now & GDK_WINDOW_STATE_ICONIFIED) {
        // Minimised, by the window manager as by the program, it leaves the screen as a
        // hidden window does.
        if (Window::OnAnyHidden) Window::OnAnyHidden(g->win);
        g->win.Event_Minimize();
      } else if (changed & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED))
        g->win.raiseChange(fromProgram, [&] { g->win.Event_Restore(); });
    });
    return FALSE;
  }
  static gboolean onKey(GtkWidget* w, GdkEventKey* e, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    bool handled = false;
    Guarded([&] {
      glue::WindowKeyEndsComposing(GTK_WINDOW(w), e);
      // Keys the focused control handles itself reach it before the menus' shortcuts; a page
      // that leaves one hands it back, and it then goes on to them.
      if (menu_glue::TakesKeyFirst(gtk_window_get_focus(GTK_WINDOW(w)), e)) {
        // The program's Meta is the Super key, which a page would not hear as its meta key
        // where the keymap ties Meta to another modifier: the page gets it as both.
        GdkEvent* key = gdk_event_copy(reinterpret_cast<GdkEvent*>(e));
        if (key->key.state & GDK_SUPER_MASK) key->key.state = GdkModifierType(key->key.state | GDK_META_MASK);
        const bool taken = gtk_window_propagate_key_event(GTK_WINDOW(w), &key->key);
        gdk_event_free(key);
        if (taken) {
          handled = true;
          return;
        }
      }
      if (menu_glue::TryShortcut(&g->win, e)) { handled = true; return; }
      // F11 with Shift, Ctrl or Alt goes on to the window, as the other function keys do.
      if (e->keyval == GDK_KEY_F11 && !(e->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK)) &&
          fullScreenKey(g->window)) {
        handled = true;
        return;
      }
      if (toolkitFunctionKey(w, e)) { handled = true; return; }
      if (gtk_window_propagate_key_event(GTK_WINDOW(w), e)) { handled = true; return; }
      if (e->keyval == GDK_KEY_Escape && g->win.FullScreen() && fullScreenKey(g->window)) {
        handled = true;
        return;
      }
      // A key no control took composes here as on the room, so that what the window hands
      // on (to the chat line) keeps its accent.
      const auto late = [g](const std::string& text) { g->win.Event_KeyDown(text); };
      if (glue::ComposeKey(w, e, late) == glue::Compose::Pending) {
        handled = true;
        return;
      }
      std::string key = glue::KeyText(e);
      if (!key.empty() && g->win.Event_KeyDown(key)) { handled = true; return; }
      if (key == "\r" || key == std::string(1, char(3)) || key == std::string(1, char(27))) {
        // Return presses the default button, Esc the cancel button.
        for (auto& c : g->win.Controls())
          if (auto* b = dynamic_cast<PushButton*>(c.get()); b && b->Visible() && b->Enabled() &&
                                                            (key == std::string(1, char(27)) ? b->IsCancel() : b->IsDefault())) {
            b->Push();
            handled = true;
            return;
          }
      }
      // What the focused control left: mnemonics, and Tab moving the focus.
      handled = gtk_window_activate_key(GTK_WINDOW(w), e) || gtk_bindings_activate_event(G_OBJECT(w), e);
    });
    (void)handled;
    return TRUE;  // everything the default handler would do was done above
  }
  static gboolean onPress(GtkWidget* w, GdkEventButton* e, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    // Only presses on the window's own surface: a control's unhandled press stays its own.
    if (e->type != GDK_BUTTON_PRESS || e->window != gtk_widget_get_window(w)) return FALSE;
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(w, g->win.host_->layout, int(e->x), int(e->y), &x, &y);
    bool taken = false;
    Guarded([&] { taken = g->win.Event_MouseDown(x, y); });
    return taken ? TRUE : FALSE;
  }
  static gboolean onScroll(GtkWidget*, GdkEventScroll* e, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    bool handled = false;
    Guarded([&] {
      int64_t dx, dy;
      glue::WheelDeltas(e, dx, dy);
      handled = g->win.Event_MouseWheel(int64_t(e->x), int64_t(e->y) - g->menuHeight(), dx, dy);
    });
    return handled;
  }
  static gboolean onDrawBack(GtkWidget* w, cairo_t* cr, gpointer p) {
    auto* g = static_cast<WindowGlue*>(p);
    if (g->win.backColor_) {
      const Color c = *g->win.backColor_;
      cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1.0 - c.alpha / 255.0);
      cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w));
      cairo_fill(cr);
    }
    Guarded([&] {
      picture_glue::WithGraphics(cr, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w),
                                 [&](Graphics& gr) { g->win.Event_Paint(gr); });
    });
    return FALSE;
  }
};

}  // namespace detail

std::function<void(Window&)> Window::OnAnyHidden;

Window::Window(Kind kind, Placement placement, int64_t width, int64_t height)
    : kind_(kind), placement_(placement), width_(width), height_(height), host_(std::make_unique<detail::Host>()) {
  glue::EnsureGui();
  xerror_glue::TolerateDestroyedWindows();
  glue_ = std::make_unique<detail::WindowGlue>(*this);
  auto* g = glue_.get();
  host_->SetDesignSize(int(width), int(height));
  gtk_box_pack_end(GTK_BOX(g->box), host_->layout, TRUE, TRUE, 0);
  gtk_widget_show(host_->layout);
  glue::FixedOnResize(host_->layout, [this](int w, int h) {
    if (closed_) return;
    // A content size that only a menu bar settling to another height gave is passed over:
    // the window is asked again for the size it reads, and the answer to that is reported.
    if (glue_->barChangedUnderAsk()) {
      glue_->keepAskedContent();
      return;
    }
    if (glue_->oldSizeBeforeAnswer(w, h)) return;
    // The answer to a size the window already took (Resize) confirms it: nothing moves, and
    // the resize events run again for what the toolkit has laid out at that size. A size
    // below the minimum the window system was given (one set from outside with no window
    // manager to hold it, until the toolkit asks for the minimum again) lays the controls out
    // at that minimum: none is given less room than the window allows.
    const int laidW = std::max(w, glue_->appliedMinWidth), laidH = std::max(h, glue_->appliedMinHeight);
    host_->Resized(laidW, laidH);
    width_ = laidW;
    height_ = laidH;
    if (w == glue_->askedWidth && h == glue_->askedHeight) glue_->sizeAskPending = false;
    // Laid out at another size than the one it stood at when asked: the ask was answered.
    if (glue_->minimumWaiting && (w != glue_->beforeAskWidth || h != glue_->beforeAskHeight)) glue_->applyMinimum();
    glue_->keepAskedContent();
    const bool fromProgram = glue_->laidOutForProgram(w, h);
    raiseChange(fromProgram, [this] { Event_Resizing(); });
    // One end of the resize for the reports of a turn: the user's, when one of them was.
    const bool userPending = glue_->resizedLater.Pending() && !glue_->resizedFromProgram;
    glue_->resizedLater.Cancel();
    glue_->eventsFromAsk = false;
    glue_->resizedFromProgram = fromProgram && !userPending;
    glue_->resizedLater = CallLater(0, [this] { raiseChange(glue_->resizedFromProgram, [this] { Event_Resized(); }); });
  });
  gtk_widget_add_events(g->window, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_STRUCTURE_MASK | GDK_BUTTON_PRESS_MASK);
  g_signal_connect(g->window, "button-press-event", G_CALLBACK(detail::WindowGlue::onPress), g);
  g_signal_connect(g->window, "delete-event", G_CALLBACK(detail::WindowGlue::onDelete), g);
#ifdef GDK_WINDOWING_X11
  g_signal_connect_after(g->window, "realize", G_CALLBACK(detail::WindowGlue::onRealize), g);
#endif
  g_signal_connect(g->window, "focus-in-event", G_CALLBACK(detail::WindowGlue::onFocusIn), g);
  g_signal_connect(g->window, "focus-out-event", G_CALLBACK(detail::WindowGlue::onFocusOut), g);
  g_signal_connect(g->window, "configure-event", G_CALLBACK(detail::WindowGlue::onConfigure), g);
  g_signal_connect(g->window, "window-state-event", G_CALLBACK(detail::WindowGlue::onState), g);
  g_signal_connect(g->window, "key-press-event", G_CALLBACK(detail::WindowGlue::onKey), g);
  g_signal_connect(g->window, "scroll-event", G_CALLBACK(detail::WindowGlue::onScroll), g);
  g_signal_connect(host_->layout, "draw", G_CALLBACK(detail::WindowGlue::onDrawBack), g);
  auto* w = GTK_WINDOW(g->window);
  switch (kind) {
    case Kind::Document: break;
    case Kind::Floating:
      SetTypeHint(TypeHint::Utility);
      if (auto* main = window_list::MainWindow()) gtk_window_set_transient_for(w, GTK_WINDOW(main->Handle()));
      break;
    case Kind::Modal:
    case Kind::MovableModal:
    case Kind::Sheet:
      SetTypeHint(TypeHint::Dialog);
      gtk_window_set_modal(w, TRUE);
      if (kind == Kind::Modal) gtk_window_set_decorated(w, FALSE);
      if (auto* front = menu_glue::FrontWindow()) gtk_window_set_transient_for(w, GTK_WINDOW(front->Handle()));
      if (kind == Kind::Sheet) gtk_window_set_position(w, GTK_WIN_POS_CENTER_ON_PARENT);
      break;
  }
  const bool modeless = kind == Kind::Document || kind == Kind::Floating;
  dialog_glue::SetFrameBoxes(g->window, modeless, modeless);
}

bool Window::HasTitleBar() const { return gtk_window_get_decorated(GTK_WINDOW(glue_->window)); }
void Window::SetHasTitleBar(bool v) { gtk_window_set_decorated(GTK_WINDOW(glue_->window), v); }
bool Window::HasCloseBox() const { return gtk_window_get_deletable(GTK_WINDOW(glue_->window)); }
void Window::SetCloseBox(bool v) { gtk_window_set_deletable(GTK_WINDOW(glue_->window), v); }
bool Window::HasMinimiseBox() const { return dialog_glue::HasMinimiseBox(glue_->window); }
void Window::SetMinimiseBox(bool v) { dialog_glue::SetFrameBoxes(glue_->window, v, HasMaximiseBox()); }
bool Window::HasMaximiseBox() const { return dialog_glue::HasMaximiseBox(glue_->window); }
void Window::SetMaximiseBox(bool v) { dialog_glue::SetFrameBoxes(glue_->window, HasMinimiseBox(), v); }
void Window::SetTitleBarBoxes(bool close, bool minimise, bool maximise) {
  SetCloseBox(close);
  dialog_glue::SetFrameBoxes(glue_->window, minimise, maximise);
}

Window::~Window() {
  // Controls go first: their widgets live inside our GtkWindow.
  for (auto& c : controls_) {
    if (c->host_) c->host_->Remove(*c);
    c->window_ = nullptr;
  }
  controls_.clear();
  byName_.clear();
  if (glue_) glue::EndComposing(glue_->window);
  glue_.reset();
  host_.reset();
}

void* Window::Handle() const { return glue_ ? glue_->window : nullptr; }

std::string Window::Title() const {
  const char* t = gtk_window_get_title(GTK_WINDOW(glue_->window));
  return t ? t : "";
}
void Window::SetTitle(const std::string& title) { gtk_window_set_title(GTK_WINDOW(glue_->window), title.c_str()); }

int64_t Window::Left() const {
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(glue_->window), &x, &y);
  return x;
}
int64_t Window::Top() const {
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(glue_->window), &x, &y);
  return y + glue_->menuHeight();
}
namespace {
// The pointer over the window's own X window; false while it has none.
bool pointerOver(GtkWidget* window, int& x, int& y) {
  GdkWindow* own = window ? gtk_widget_get_window(window) : nullptr;
  GdkDisplay* display = gdk_display_get_default();
  if (!own || !display) return false;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  if (!pointer) return false;
  gdk_window_get_device_position(own, pointer, &x, &y, nullptr);
  return true;
}
}  // namespace

int64_t Window::MouseX() const {
  int x = 0, y = 0;
  if (!pointerOver(glue_->window, x, y)) return Mouse::X() - Left();
  return x;
}
int64_t Window::MouseY() const {
  int x = 0, y = 0;
  if (!pointerOver(glue_->window, x, y)) return Mouse::Y() - Top();
  return y - glue_->menuHeight();
}
void Window::Move(int64_t left, int64_t top) {
  markPlaced(glue_->window);
  markMoved(glue_->window, true);
  glue_->askedLeft = left;
  glue_->askedTop = top;
  glue_->askPlace(glue_->menuHeight());
}

namespace {
// The window a new one belongs to: its owner, else the main window (the one that carries
// the application's own menu bar), else the frontmost other document window. The new
// window is already first in the list when it is placed. To open over it, it must be on
// the screen; the screen that holds it is known also while it is hidden or minimised.
GtkWidget* parentOf(Window& win, GtkWindow* self, bool onScreen = true) {
  GtkWidget* parent = GTK_WIDGET(gtk_window_get_transient_for(self));
  const auto* app = Application::Current();
  const auto& appBar = app ? app->MenuBar() : nullptr;
  Window* front = nullptr;
  for (auto& other : window_list::All()) {
    if (parent) break;
    if (other.get() == &win || other->WindowKind() != Window::Kind::Document || other->IsClosed() ||
        (onScreen && !other->OnScreen()))
      continue;
    if (appBar && other->MenuBar() == appBar) parent = GTK_WIDGET(other->Handle());
    else if (!front) front = other.get();
  }
  if (!parent && front) parent = GTK_WIDGET(front->Handle());
  return parent && (!onScreen || gtk_widget_get_mapped(parent)) ? parent : nullptr;
}

// The window it is opened from: its owner, else the front window of ours on screen.
GtkWidget* openerOf(Window& win, GtkWindow* self) {
  if (GtkWidget* owner = GTK_WIDGET(gtk_window_get_transient_for(self))) return gtk_widget_get_mapped(owner) ? owner : nullptr;
  for (auto& other : window_list::All())
    if (other.get() != &win && other->OnScreen() && other->WindowTypeHint() != Window::TypeHint::Tooltip)
      return GTK_WIDGET(other->Handle());
  return nullptr;
}

struct Frame {
  int x { 0 }, y { 0 }, w { 0 }, h { 0 };
  int64_t cx() const { return x + w / 2; }
  int64_t cy() const { return y + h / 2; }
};
Frame frameOf(GtkWidget* window) {
  Frame f;
  gtk_window_get_position(GTK_WINDOW(window), &f.x, &f.y);
  gtk_window_get_size(GTK_WINDOW(window), &f.w, &f.h);
  return f;
}

// The screen that holds the window's middle; with no window at all, the first.
Screen screenShowing(GtkWidget* window) {
  return window ? ScreenHolding(frameOf(window).cx(), frameOf(window).cy()) : ScreenAt(0);
}

// Where the window first opens, as its placement says, whole on the work area of the
// screen that placement names; a window its own code placed stays whole on the screen that
// holds its middle. Left to a window manager, a window lands wherever that one's rule puts
// it (a screen edge), and with none in the screen's corner. True when it was centred, so
// that a size its opening changes can be centred again.

bool placeOnScreen(Window& win, GtkWidget* window, int64_t width, int64_t height) {
  GtkWindow* self = GTK_WINDOW(window);
  const int w = int(width), h = int(height);
  int x = 0, y = 0;
  gtk_window_get_position(self, &x, &y);
  const bool centre = !isPlaced(window);
  Screen screen;
  auto middleOf = [&](const Screen& s) {
    screen = s;
    x = int(s.AvailableLeft + (s.AvailableWidth - w) / 2);
    y = int(s.AvailableTop + (s.AvailableHeight - h) / 2);
  };
  if (!centre) {
    screen = ScreenHolding(x + w / 2, y + h / 2);
  } else {
    switch (win.FirstPlacement()) {
      case Window::Placement::OverParent: {
        GtkWidget* parent = parentOf(win, self);
        if (!parent) return false;  // no parent to open over: the window manager's to place
        const Frame p = frameOf(parent);
        x = p.x + (p.w - w) / 2;
        y = p.y + (p.h - h) / 3;
        screen = ScreenHolding(p.cx(), p.cy());
        break;
      }
      case Window::Placement::ParentScreen: middleOf(screenShowing(parentOf(win, self, false))); break;
      case Window::Placement::MainScreen: middleOf(ScreenAt(0)); break;
      case Window::Placement::WindowSystem: return false;
      case Window::Placement::OpenerScreen: {
        // With no window it is opened from, the screen that shows its parent.
        GtkWidget* opener = openerOf(win, self);
        middleOf(screenShowing(opener ? opener : parentOf(win, self, false)));
        break;
      }
      case Window::Placement::OverOpener: {
        GtkWidget* opener = openerOf(win, self);
        if (!opener) {
          middleOf(ScreenAt(0));
          break;
        }
        const Frame o = frameOf(opener);
        x = o.x + (o.w - w) / 2;
        y = o.y + (o.h - h) / 2;
        screen = ScreenHolding(o.cx(), o.cy());
        break;
      }
    }
  }
  if (screen.AvailableWidth < 1 || screen.AvailableHeight < 1) return false;
  const int left = int(screen.AvailableLeft), top = int(screen.AvailableTop);
  const int nx = std::max(left, std::min(x, left + int(screen.AvailableWidth) - w));
  const int ny = std::max(top, std::min(y, top + int(screen.AvailableHeight) - h));
  if (nx != x || ny != y || centre) gtk_window_move(self, nx, ny);
  markPlaced(window);
  return centre;
}

}  // namespace

void SetFullScreenKeys(Window& window, std::function<bool()> toggle) {
  g_object_set_data_full(G_OBJECT(window.Handle()), kFullScreenKeys, new std::function<bool()>(std::move(toggle)),
                         [](gpointer p) { delete static_cast<std::function<bool()>*>(p); });
}
void Window::Resize(int64_t width, int64_t height) {
  glue_->askedWidth = width;
  glue_->askedHeight = height;
  const bool shown = gtk_widget_get_realized(glue_->window);
  if (shown && !glue_->sizeAskPending) {
    glue_->beforeAskWidth = gtk_widget_get_allocated_width(host_->layout);
    glue_->beforeAskHeight = gtk_widget_get_allocated_height(host_->layout);
    glue_->askBeforeMap = glue_->mapUnconfirmed;
  }
  glue_->sizeAskPending = shown;
  if (!shown) {
    // Before it is shown, the window takes the size at once, and its controls follow their
    // anchors now, as they do when a shown window is resized: the bounds its code gives
    // them next are then not moved again when the window is first laid out.
    width_ = width;
    height_ = height;
    host_->Resized(int(width), int(height));
    host_->SetDesignSize(int(width), int(height));
    gtk_widget_queue_resize(host_->layout);
  } else if (GdkWindow* own = gtk_widget_get_window(glue_->window);
             !(own && gdk_window_get_state(own) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN))) {
    // A shown window takes the size too, within its limits, so that code reading its size or
    // its controls' right after computes from the size asked. The window system's answer
    // confirms it; another size, or none given for the ask, is taken through the resize
    // that every next layout reports, since the layout then no longer counts on a size.
    // A maximised or full-screen window keeps its size: its ask waits for the restore.
    const auto [w, h] = withinLimits(width, height);
    const bool backToLaidOut = glue_->eventsFromAsk && w == gtk_widget_get_allocated_width(host_->layout) &&
                               h == gtk_widget_get_allocated_height(host_->layout);
    if (w != width_ || h != height_) {
      width_ = w;
      height_ = h;
      host_->Resized(int(w), int(h));
      glue_->resizedLater.Cancel();
      glue_->eventsFromAsk = !backToLaidOut;
      glue_->answerDue = !backToLaidOut;
      if (!backToLaidOut) {
        glue_->resizedFromProgram = true;
        glue_->resizedLater = CallLater(0, [this] {
          glue_->eventsFromAsk = false;
          raiseChange(true, [this] {
            Event_Resizing();
            Event_Resized();
          });
        });
      }
    }
    // Asked back to the size it is laid out at before an earlier ask was answered, the two
    // asks come to nothing: no events, and a layout at that size reports nothing either.
    if (backToLaidOut) glue::FixedSetNaturalSize(host_->layout, int(w), int(h), true);
    else glue::FixedForgetSize(host_->layout);
    // No answer comes for a size it is laid out at.
    if (backToLaidOut && glue_->minimumWaiting) glue_->applyMinimum();
    gtk_widget_queue_resize(host_->layout);
  }
  glue::FixedSetNaturalSize(host_->layout, int(width), int(height), false);
  glue_->askSize(glue_->menuHeight());
  if (glue_->firstTurnCentred && !movedSince(glue_->window)) {
    unmarkPlaced(glue_->window);
    placeOnScreen(*this, glue_->window, width, height + glue_->menuHeight());
  }
}
int64_t Window::MenuBarHeight() const { return glue_ ? glue_->menuHeight() : 0; }
bool Window::SizeAskUnanswered() const { return glue_ && glue_->sizeAskPending; }
void Window::SetMinimumSize(int64_t w, int64_t h) {
  minWidth_ = w;
  minHeight_ = h;
  keepWithinLimits();
  const bool raised = w > glue_->appliedMinWidth || h > glue_->appliedMinHeight;
  const auto asked = withinLimits(glue_->askedWidth, glue_->askedHeight);
  const bool answerDue = gtk_widget_get_realized(glue_->window) && glue_->sizeAskPending &&
                         asked != std::pair<int64_t, int64_t>(glue_->beforeAskWidth, glue_->beforeAskHeight);
  if (raised && answerDue) glue_->minimumWaiting = true;
  else glue_->applyMinimum();
}
void Window::SetMaximumSize(int64_t w, int64_t h) {
  maxWidth_ = std::max<int64_t>(w, 0);
  maxHeight_ = std::max<int64_t>(h, 0);
  applyMaximumHint();
  keepWithinLimits();
}
// A window that is not resizable is given no maximum: the toolkit then holds the window
// system to the size its code gives it. A maximum would still let it be enlarged from
// outside, and the toolkit keeps a window that is not resizable at least at the size it is
// given, so an enlarged size would become its size and its floor for good.
void Window::applyMaximumHint() {
  GdkGeometry geo {};
  const bool fixed = !gtk_window_get_resizable(GTK_WINDOW(glue_->window));
  geo.max_width = maxWidth_ > 0 ? int(maxWidth_) : G_MAXSHORT;
  geo.max_height = maxHeight_ > 0 ? int(maxHeight_) + glue_->menuHeight() : G_MAXSHORT;
  gtk_window_set_geometry_hints(GTK_WINDOW(glue_->window), nullptr, &geo, fixed ? GdkWindowHints(0) : GDK_HINT_MAX_SIZE);
}
// A shown window whose new limits leave out its size takes the nearest size within them
// now, as the window system will: what its code reads next is that size. That size is the
// one asked of the window system too: asked for the old one, which the new limits leave out,
// the toolkit's answer would bring the window back to it (a box widened for its text as it
// opens stood at its design width).
void Window::keepWithinLimits() {
  if (!gtk_widget_get_realized(glue_->window)) return;
  if (const auto [w, h] = withinLimits(width_, height_); w != width_ || h != height_) Resize(w, h);
}
std::pair<int64_t, int64_t> Window::withinLimits(int64_t width, int64_t height) const {
  int64_t w = std::max<int64_t>(std::max<int64_t>(width, 1), minWidth_);
  int64_t h = std::max<int64_t>(std::max<int64_t>(height, 1), minHeight_);
  if (maxWidth_ > 0) w = std::min(w, maxWidth_);
  if (maxHeight_ > 0) h = std::min(h, maxHeight_);
  return {w, h};
}
void Window::SetResizeable(bool v) {
  gtk_window_set_resizable(GTK_WINDOW(glue_->window), v);
  applyMaximumHint();
}
bool Window::Resizeable() const { return gtk_window_get_resizable(GTK_WINDOW(glue_->window)); }
void Window::SetOwner(Window* owner) {
  gtk_window_set_transient_for(GTK_WINDOW(glue_->window), owner ? GTK_WINDOW(owner->Handle()) : nullptr);
}
Window* Window::Owner() const {
  GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(glue_->window));
  auto* app = Application::Current();
  if (!parent || !app) return nullptr;
  for (int64_t i = 0, n = app->WindowCount(); i < n; ++i)
    if (auto w = app->WindowAt(i); w && w->Handle() == parent) return w.get();
  return nullptr;
}
void Window::SetTypeHint(TypeHint hint) {
  for (auto [ours, gdk] : kHints)
    if (ours == hint) gtk_window_set_type_hint(GTK_WINDOW(glue_->window), gdk);
}
Window::TypeHint Window::WindowTypeHint() const {
  const GdkWindowTypeHint now = gtk_window_get_type_hint(GTK_WINDOW(glue_->window));
  for (auto [ours, gdk] : kHints)
    if (gdk == now) return ours;
  return TypeHint::Normal;  // no other hint is ever set
}

bool Window::Visible() const { return glue_ && gtk_widget_get_visible(glue_->window) && !glue_->hideWaiting; }

bool Window::OnScreen() const {
  return glue_ && gtk_widget_get_mapped(glue_->window) && !glue_->unmappedOutside && !glue_->hideWaiting;
}

void Window::Show() { show(true); }
void Window::ShowWithoutActivating() { show(false); }

void Window::show(bool activate) {
  if (closed_) throw UnsupportedOperationException("the window is closed");
  window_list::Add(shared_from_this());
  // A modal dialog belongs to a window on the screen, which the window manager keeps it
  // above: the one in front now when the one it was made for has gone.
  if (GtkWindow* self = GTK_WINDOW(glue_->window); !opened_ && gtk_window_get_modal(self)) {
    GtkWindow* owner = gtk_window_get_transient_for(self);
    if (!owner || !gtk_widget_get_mapped(GTK_WIDGET(owner)))
      for (auto& other : window_list::All())
        if (other.get() != this && other->OnScreen() && other->WindowTypeHint() != TypeHint::Tooltip) {
          gtk_window_set_transient_for(self, GTK_WINDOW(other->Handle()));
          break;
        }
  }
  bool centred = false;
  const int64_t shownWidth = width_, shownHeight = height_;
  if (!opened_ && kind_ != Kind::Sheet)
    centred = placeOnScreen(*this, glue_->window, width_, height_ + glue_->menuHeight());
  // Shown again before the display answered a size asked of it, the window keeps that
  // ask: its menu bar's later change of height is then still made up for.
  if (!glue_->sizeAskPending) {
    glue_->askedWidth = width_;
    glue_->askedHeight = height_;
  }
  markMoved(glue_->window, false);
  glue_->hideWaiting = false;
  glue_->hideLater.Cancel();
  const bool wasMapped = gtk_widget_get_mapped(glue_->window);
  gtk_widget_show(glue_->window);
  glue_->iconifyWaiting = false;  // shown, as asked last
#ifdef GDK_WINDOWING_X11
  if (!wasMapped && gtk_widget_get_mapped(glue_->window))
    if (GdkWindow* own = gtk_widget_get_window(glue_->window); own && GDK_IS_X11_WINDOW(own)) glue_->mapUnconfirmed = true;
#endif
  if (activate) {
    gtk_window_present(GTK_WINDOW(glue_->window));
    // With no window manager, a window brought to the front would cover a bag or a log
    // shown before it, which then seems closed.
    window_list::RaiseOwned(glue_->window);
  }
  if (!opened_) {
    opened_ = true;
    for (auto& c : std::vector<std::shared_ptr<Control>>(controls_))
      if (!c->opened_) { c->opened_ = true; c->Event_Open(); }
    Event_Open();
    // The texts are all in place once the window has opened.
    if (!closed_) FitLabelsToText(*this, shownHeight);
    // A menu bar set before or as it opened comes on top of the content it was laid out
    // with, not out of it.
    const bool barCame = !closed_ && glue_->menuWidget && glue_->askedBar != glue_->menuHeight();
    if (barCame) glue_->askSize(glue_->menuHeight());
    // Opening may have resized it (texts fitted, panes widened, a bar come): centred again
    // at its new size, unless its own code moved it meanwhile.
    if (!closed_ && centred && !movedSince(glue_->window) &&
        (glue_->askedWidth != shownWidth || glue_->askedHeight != shownHeight || barCame)) {
      unmarkPlaced(glue_->window);
      placeOnScreen(*this, glue_->window, glue_->askedWidth, glue_->askedHeight + glue_->menuHeight());
    }
    if (!closed_ && centred) {
      glue_->firstTurnCentred = true;
      glue_->firstTurnOver = CallLater(0, [g = glue_.get()] { g->firstTurnCentred = false; });
    }
  }
}

void Window::ShowModal() {
  auto keep = shared_from_this();
  gtk_window_set_modal(GTK_WINDOW(glue_->window), TRUE);
  Show();
  glue::RunModalLoop([this] { return closed_ || !Visible(); });
}

void Window::Hide() {
  if (OnAnyHidden) Guarded([&] { OnAnyHidden(*this); });
  if (glue_->mapUnconfirmed && gtk_widget_get_mapped(glue_->window)) glue_->hideWaiting = true;
  else glue_->withdraw();
}

bool Window::Close() {
  if (closed_ || inClose_) return closed_;
  auto keep = shared_from_this();
  inClose_ = true;
  bool cancel = false;
  Guarded([&] { cancel = Event_CancelClose(false); });
  inClose_ = false;
  if (cancel) return false;
  finishClose();
  return true;
}

void Window::finishClose() {
  if (closed_) return;
  closed_ = true;
  auto keep = shared_from_this();
  // A closed window hears no more of its sizes: a resize event still due would reach code
  // that its close has taken down.
  glue_->resizedLater.Cancel();
  glue_->barLater.Cancel();
  glue_->refuseLater.Cancel();
  Guarded([&] { Event_Close(); });
  for (auto& c : std::vector<std::shared_ptr<Control>>(controls_)) Guarded([&] { c->Event_Close(); });
  if (OnAnyHidden) Guarded([&] { OnAnyHidden(*this); });
  glue_->withdraw();
  window_list::Remove(*this);
}

void Window::ClearFocus() { gtk_window_set_focus(GTK_WINDOW(glue_->window), nullptr); }

Control* Window::Focus() const {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(glue_->window));
  if (!focus) return nullptr;
  for (const auto& c : controls_) {
    GtkWidget* own = static_cast<GtkWidget*>(c->Handle());
    if (focus == own || gtk_widget_is_ancestor(focus, own)) return c.get();
  }
  return nullptr;
}

bool Window::FocusIsIn(const Control& c) const {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(glue_->window));
  GtkWidget* own = static_cast<GtkWidget*>(c.Handle());
  return focus && own && (focus == own || gtk_widget_is_ancestor(focus, own));
}

void Window::Maximize() {
  glue_->stateAsked = !IsMaximized() && glue_->stateAnswerComes();
  glue_->laidOutUnderStateAsk = false;
  gtk_window_maximize(GTK_WINDOW(glue_->window));
}
void Window::Minimize() {
  if (OnAnyHidden) Guarded([&] { OnAnyHidden(*this); });
  if (glue_->hideWaiting) glue_->iconifyWaiting = true;
  else gtk_window_iconify(GTK_WINDOW(glue_->window));
}
void Window::Restore() {
  glue_->stateAsked = (IsMaximized() || IsMinimized()) && glue_->stateAnswerComes();
  glue_->laidOutUnderStateAsk = false;
  gtk_window_unmaximize(GTK_WINDOW(glue_->window));
  gtk_window_deiconify(GTK_WINDOW(glue_->window));
}
void Window::SetFullScreen(bool on) {
  fullScreen_ = on;
  if (on) gtk_window_fullscreen(GTK_WINDOW(glue_->window));
  else gtk_window_unfullscreen(GTK_WINDOW(glue_->window));
}
bool Window::IsMaximized() const { return gtk_window_is_maximized(GTK_WINDOW(glue_->window)); }
bool Window::IsMinimized() const {
  if (glue_->iconifyWaiting) return true;
  GdkWindow* w = gtk_widget_get_window(glue_->window);
  return w && gdk_window_get_state(w) & GDK_WINDOW_STATE_ICONIFIED;
}
void Window::Refresh() { gtk_widget_queue_draw(glue_->window); }

void Window::RefreshRect(int64_t left, int64_t top, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return;
  gtk_widget_queue_draw_area(host_->layout, int(left), int(top), int(width), int(height));
}

void Window::SetBackColor(std::optional<Color> c) {
  backColor_ = c;
  gtk_widget_queue_draw(host_->layout);
}

void Window::SetMenuBar(std::shared_ptr<MenuItem> bar) {
  if (glue_->menuWidget) {
    gtk_widget_destroy(glue_->menuWidget);
    glue_->menuWidget = nullptr;
  }
  menuBar_ = std::move(bar);
  if (menuBar_) {
    glue_->menuWidget = menu_glue::BuildBar(menuBar_);
    gtk_box_pack_start(GTK_BOX(glue_->box), glue_->menuWidget, FALSE, FALSE, 0);
    gtk_widget_show_all(glue_->menuWidget);
    g_signal_connect(glue_->menuWidget, "size-allocate", G_CALLBACK(detail::WindowGlue::onBarAllocated), glue_.get());
  }
  // The window manager's limit includes the menu bar, which has just come or gone.
  if (maxWidth_ || maxHeight_) SetMaximumSize(maxWidth_, maxHeight_);
}

// ---- controls ----

void Window::AddControl(const std::shared_ptr<Control>& c, const std::string& name, int64_t index, Control* parent,
                        int64_t page) {
  if (!c) throw NilObjectException("no control to add");
  detail::Host* host = host_.get();
  if (parent) {
    host = parent->ChildHost(page);
    if (!host) throw InvalidArgumentException(std::string(parent->KindName()) + " holds no controls");
  }
  c->name_ = name;
  c->index_ = index;
  c->window_ = this;
  c->parent_ = parent;
  c->panelIndex_ = parent ? page : 0;
  controls_.push_back(c);
  byName_[index < 0 ? fold(name) : arrayKey(name, index)] = c;
  if (index >= 0 && !byName_.count(fold(name))) byName_[fold(name)] = c;
  host->Add(*c);
  c->Attached();
  if (opened_ && !c->opened_) {
    c->opened_ = true;
    c->Event_Open();
  }
}

void Window::RemoveControl(Control& c) {
  for (auto it = byName_.begin(); it != byName_.end();)
    it = it->second.get() == &c ? byName_.erase(it) : std::next(it);
  if (c.host_) c.host_->Remove(c);
  c.window_ = nullptr;
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](auto& p) { return p.get() == &c; });
  if (it != controls_.end()) controls_.erase(it);
}

std::shared_ptr<Control> Window::ControlByName(const std::string& name) const {
  auto it = byName_.find(fold(name));
  return it == byName_.end() ? nullptr : it->second;
}

std::shared_ptr<Control> Window::ControlByName(const std::string& name, int64_t index) const {
  auto it = byName_.find(arrayKey(name, index));
  return it == byName_.end() ? nullptr : it->second;
}

// ---- menus ----

void Window::AddMenuHandler(const std::string& itemName, MenuHandler handler) {
  if (handler) menuHandlers_[fold(itemName)] = std::move(handler);
  else menuHandlers_.erase(fold(itemName));
}

bool Window::HasMenuHandler(const std::string& itemName) const { return menuHandlers_.count(fold(itemName)) > 0; }

bool Window::HandleMenu(MenuItem& item) {
  auto it = menuHandlers_.find(fold(item.Name()));
  if (it == menuHandlers_.end()) return false;
  auto handler = it->second;  // the handler may replace itself
  return handler(item);
}

}  // namespace fw
