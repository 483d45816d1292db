#include "platform/gui/Application.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/base/Exceptions.h"
#include "platform/gui/GuiGlue.h"
#include "platform/loop/Loop.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowList.h"

namespace fw {

namespace {
Application* gCurrent = nullptr;
// The plain object that stands in while no real application exists (tests of single
// controls); a real one made later takes over from it.
Application* gStandIn = nullptr;

std::string fold(const std::string& s) { return glue::Fold(s); }

void reportToApp(std::exception_ptr e) {
  bool handled = false;
  if (gCurrent) {
    try {
      handled = gCurrent->Event_UnhandledException(e);
    } catch (...) {
      e = std::current_exception();  // the handler's own failure is the one to show
    }
  }
  if (handled) return;
  try {
    std::rethrow_exception(e);
  } catch (const RuntimeException& ex) {
    std::fprintf(stderr, "unhandled %s: %s\n", ex.TypeName(), ex.what());
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "unhandled exception: %s\n", ex.what());
  } catch (...) {
    std::fprintf(stderr, "unhandled exception of unknown type\n");
  }
}
}  // namespace

Application::Application() {
  if (!gCurrent || gCurrent == gStandIn) gCurrent = this;
  SetUnhandledExceptionHandler(reportToApp);
}

Application::~Application() {
  if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::Current() { return gCurrent; }

Application& Application::StartForTests() {
  glue::EnsureGui();
  if (!gCurrent) {
    if (!gStandIn) {
      static Application plain;  // lives to the end of the test program
      gStandIn = &plain;
    }
    gCurrent = gStandIn;
  }
  return *gCurrent;
}

Application& App() { return gCurrent ? *gCurrent : Application::StartForTests(); }

int Application::Run(int argc, char** argv) {
  gtk_init(&argc, &argv);
  glue::KeepNumbersPlain();
  glue::EnsureGui();
  commandLine_.clear();
  arguments_.clear();
  for (int i = 0; i < argc; ++i) {
    if (i) commandLine_ += ' ';
    commandLine_ += argv[i];
    arguments_.emplace_back(argv[i]);
  }
  CallLater(0, [this] { Event_Open(); });
  RunLoop();
  return 0;
}

bool Application::Quit() {
  auto windows = window_list::All();  // front first
  for (auto& w : windows) {
    bool cancel = false;
    Guarded([&] { cancel = w->Event_CancelClose(true); });
    if (cancel) return false;
  }
  for (auto& w : windows) {
    // CancelClose was asked already; this closes without asking again.
    w->finishClose();
  }
  Guarded([&] { Event_Close(); });
  QuitLoop();
  return true;
}

std::string Application::ExecutableFolder() const {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string path(buf, size_t(n));
  return path.substr(0, path.rfind('/') + 1);
}

int64_t Application::WindowCount() const { return int64_t(window_list::All().size()); }

std::shared_ptr<Window> Application::WindowAt(int64_t i) const {
  auto& all = window_list::All();
  return i >= 0 && i < int64_t(all.size()) ? all[size_t(i)] : nullptr;
}

void Application::AddMenuHandler(const std::string& itemName, MenuHandler handler) {
  if (handler) menuHandlers_[fold(itemName)] = std::move(handler);
  else menuHandlers_.erase(fold(itemName));
}

bool Application::HasMenuHandler(const std::string& itemName) const { return menuHandlers_.count(fold(itemName)) > 0; }

bool Application::HandleMenu(MenuItem& item) {
  auto it = menuHandlers_.find(fold(item.Name()));
  if (it == menuHandlers_.end()) return false;
  auto handler = it->second;
  return handler(item);
}

void Application::NoteFocus(bool) {
  // Whether one of our windows holds the focus is read from the windows, not counted from
  // the changes: a change told to another application object (the stand-in before this one)
  // or to none (a window gone with the focus) would leave a count off for good. Focus moving
  // between two of our windows passes through none for a moment; look once the loop is free.
  CallLater(0, [this, alive = std::weak_ptr<int>(lifetime_)] {
    if (alive.expired()) return;
    bool now = false;
    for (const auto& w : window_list::All())
      if (w && gtk_window_is_active(GTK_WINDOW(w->Handle()))) now = true;
    if (now == active_) return;
    active_ = now;
    if (now) Event_Activate();
    else Event_Deactivate();
  });
}

// ---- the list of open windows ----

namespace window_list {
namespace {
std::vector<std::shared_ptr<Window>>& list() {
  static std::vector<std::shared_ptr<Window>> windows;
  return windows;
}
}  // namespace

void Add(const std::shared_ptr<Window>& w) {
  auto& l = list();
  for (auto& x : l)
    if (x == w) return;
  l.insert(l.begin(), w);
}

void Remove(Window& w) {
  auto& l = list();
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->get() == &w) {
      auto keep = *it;  // the window may be released by this; not while we stand in it
      l.erase(it);
      CallLater(0, [keep] {});
      return;
    }
}

void BringToFront(Window& w) {
  auto& l = list();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].get() == &w) {
      auto keep = l[i];
      l.erase(l.begin() + long(i));
      l.insert(l.begin(), keep);
      return;
    }
}

const std::vector<std::shared_ptr<Window>>& All() { return list(); }

Window* MainWindow() {
  for (auto& w : list())
    if (w->WindowKind() == Window::Kind::Document) return w.get();
  return nullptr;
}

namespace {
// The window a widget belongs to; a menu's, through the item or bar it was opened from.
Window* ownerOf(GtkWidget* widget) {
  for (int depth = 0; widget && depth < 16; ++depth) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    for (auto& w : list())
      if (w->Handle() == top) return w.get();
    GtkWidget* menu = gtk_widget_get_ancestor(widget, GTK_TYPE_MENU);
    if (!menu && GTK_IS_WINDOW(top) && GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(top)))) menu = gtk_bin_get_child(GTK_BIN(top));
    if (!menu) return nullptr;
    widget = gtk_menu_get_attach_widget(GTK_MENU(menu));
  }
  return nullptr;
}
}  // namespace

void TakeUserInput(void* event) {
  auto* e = static_cast<GdkEvent*>(event);
  GtkWidget* at = gtk_get_event_widget(e);
  Window* w = ownerOf(at);
  if (!w || !w->Visible() || !w->OnScreen()) return;
  // Held from the window by a modal one's grab, the input does not reach it.
  if (GtkWidget* grab = gtk_grab_get_current(); grab && ownerOf(grab) != w) return;
  BringToFront(*w);
  // With no window manager nothing else moves the keyboard to a clicked window, and its
  // shortcuts would go on reaching the one that had it.
  auto* own = GTK_WINDOW(w->Handle());
  if (e->type == GDK_BUTTON_PRESS && gtk_widget_get_toplevel(at) == GTK_WIDGET(own) && !gtk_window_is_active(own)) {
    gdk_window_focus(gtk_widget_get_window(GTK_WIDGET(own)), gdk_event_get_time(e));
    // Focusing with no window manager raises the window too; the windows that belong to it
    // (its floating palettes) go back above it, as a window manager keeps them.
    RaiseOwned(own);
  }
}
}  // namespace window_list

}  // namespace fw
