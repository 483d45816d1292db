#pragma once
// Shared by the window tests: the toolkit started once, windows shown and drawn, and
// pixels read back from the screen.
#include "platform/gui/Keyboard.h"
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"

#include "platform/gui/Application.h"
#include "platform/gui/Window.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/TestEnv.h"

namespace kc_test {

class GuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    fw::Keyboard::ForgetHeldKeys();  // a key pressed to close another test's dialog is no key held here
  }
};

// Collects the messages of framework exceptions that reach the application's handler, which
// answers that they were handled so the program goes on.
inline void CollectUnhandledMessages(std::vector<std::string>& caught) {
  fw::App().OnUnhandledException = [&caught](fw::Application&, std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const fw::RuntimeException& ex) {
      caught.push_back(ex.Message());
    }
    return true;
  };
}

// Shows the window and waits until it is on screen and laid out. Test programs running
// side by side share the display, so each puts its windows somewhere of its own.
inline void ShowAndSettle(fw::Window& w) {
  w.Move(40 + (getpid() % 12) * 70, 40 + (getpid() / 12 % 8) * 90);
  w.Show();
  auto* gw = static_cast<GtkWidget*>(w.Handle());
  ASSERT_TRUE(RunLoopUntil([&] { return gtk_widget_get_mapped(gw) && gtk_widget_get_window(gw); }, 10000));
  fw::DoEvents(50);
}

// Where a control's widget sits inside its toplevel.
inline GtkAllocation PlacedAt(const fw::Control& c) {
  auto* w = static_cast<GtkWidget*>(c.Handle());
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  int x = -1, y = -1;
  gtk_widget_translate_coordinates(w, gtk_widget_get_toplevel(w), 0, 0, &x, &y);
  a.x = x;
  a.y = y;
  return a;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// A pixel of the window as the screen shows it. The window is raised first: another
// test's window may lie over it.
inline Rgb ScreenPixel(fw::Window& w, int x, int y) {
  GdkWindow* win = gtk_widget_get_window(static_cast<GtkWidget*>(w.Handle()));
  gdk_window_raise(win);
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(win, x, y, 1, 1);
  if (!pb) return {-1, -1, -1};
  const guchar* p = gdk_pixbuf_get_pixels(pb);
  Rgb c { p[0], p[1], p[2] };
  g_object_unref(pb);
  return c;
}

}  // namespace kc_test

namespace kc_test {
// Puts a key event for the keyval into the event stream, as if typed into the window.
inline void SendKey(fw::Window& w, guint keyval, bool press, GdkModifierType state = GdkModifierType(0)) {
  GdkWindow* win = gtk_widget_get_window(static_cast<GtkWidget*>(w.Handle()));
  GdkEvent* e = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
  e->key.window = GDK_WINDOW(g_object_ref(win));
  e->key.send_event = TRUE;
  e->key.time = GDK_CURRENT_TIME;
  e->key.keyval = keyval;
  e->key.state = state;
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &n) && n)
    e->key.hardware_keycode = guint16(keys[0].keycode);
  g_free(keys);
  gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gdk_event_put(e);
  gdk_event_free(e);
  fw::DoEvents(20);
}
}  // namespace kc_test

namespace kc_test {
// The first of w and the widgets inside it, depth first, for which test holds.
template <class Test>
GtkWidget* FindWidget(GtkWidget* w, const Test& test) {
  if (test(w)) return w;
  if (!GTK_IS_CONTAINER(w)) return nullptr;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
  GtkWidget* found = nullptr;
  for (GList* l = kids; l && !found; l = l->next) found = FindWidget(GTK_WIDGET(l->data), test);
  g_list_free(kids);
  return found;
}
// The control's widget that has a window of its own (a drawing area inside a list).
inline GtkWidget* InputWidget(GtkWidget* w) {
  return FindWidget(w, [](GtkWidget* x) { return gtk_widget_get_has_window(x) != FALSE; });
}

// Puts a pointer event at (x, y) of the control's own window into the event stream.
inline void SendMouse(fw::Control& c, GdkEventType type, double x, double y, guint button = 1) {
  GdkWindow* win = gtk_widget_get_window(InputWidget(static_cast<GtkWidget*>(c.Handle())));
  GdkEvent* e = gdk_event_new(type);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  if (type == GDK_MOTION_NOTIFY) {
    e->motion.window = GDK_WINDOW(g_object_ref(win));
    e->motion.x = x;
    e->motion.y = y;
    e->motion.state = GDK_BUTTON1_MASK;
    e->motion.time = GDK_CURRENT_TIME;
  } else {
    e->button.window = GDK_WINDOW(g_object_ref(win));
    e->button.x = x;
    e->button.y = y;
    e->button.button = button;
    e->button.time = GDK_CURRENT_TIME;
  }
  gdk_event_set_device(e, pointer);
  gdk_event_put(e);
  gdk_event_free(e);
  fw::DoEvents(20);
}
}  // namespace kc_test
