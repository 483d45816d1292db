#pragma once
// Internal: native menus built from the MenuItem model, enabling and dispatch.
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

namespace fw {
class MenuItem;
class Window;
namespace menu_glue {

// A GtkMenuBar mirroring the bar's children (kept up to date as the model changes).
GtkWidget* BuildBar(const std::shared_ptr<MenuItem>& bar);
// A key press matched against the shortcuts of the window's bar, then the application's.
bool TryShortcut(Window* window, const GdkEventKey* e);
// Keys, written as shortcuts are, that the widget takes before the menus' shortcuts while it
// or a widget inside it has the focus; TakesKeyFirst asks that for the focus widget.
void SetKeysFirst(GtkWidget* widget, std::vector<std::string> shortcuts);
bool TakesKeyFirst(GtkWidget* focus, const GdkEventKey* e);
// The window menus act for: the front window of the application.
Window* FrontWindow();
// The window a pop-up menu opening now acts for: the one whose press or key raised it
// (trigger, when there is one), else the front window. Taken before the menu shows, as
// focus may move while it is open.
std::shared_ptr<Window> PopUpOwner(const GdkEvent* trigger);
// The press or key that raises the pop-up menus opened while it lives, for a menu shown
// after that event's handler has returned (no current event then): the menu grabs the
// pointer and keyboard of its device, as one opened from the handler does. Holds a copy.
class HeldTrigger {
public:
  explicit HeldTrigger(const GdkEvent* event);
  ~HeldTrigger();
  HeldTrigger(const HeldTrigger&) = delete;
  HeldTrigger& operator=(const HeldTrigger&) = delete;
  // A copy of the innermost held event, else of the current one, else null; the caller frees it.
  static GdkEvent* Take();

private:
  GdkEvent* event_;
  GdkEvent* outer_;
};
// A choice of the item dispatched to that window, then the application, then the edit
// fall-through.
bool ChooseFor(MenuItem& item, Window* front);

}  // namespace menu_glue
}  // namespace fw
