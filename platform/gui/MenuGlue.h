#pragma once
// Internal: native menus built from the MenuItem model, enabling and dispatch.
#include <gtk/gtk.h>

#include <memory>

namespace fw {
class MenuItem;
class Window;
namespace menu_glue {

// A GtkMenuBar mirroring the bar's children (kept up to date as the model changes).
GtkWidget* BuildBar(const std::shared_ptr<MenuItem>& bar);
// A key press matched against the shortcuts of the window's bar, then the application's.
bool TryShortcut(Window* window, const GdkEventKey* e);
// The window menus act for: the front window of the application.
Window* FrontWindow();
// The window a pop-up menu opening now acts for: the one whose press or key raised it,
// else the front window. Taken before the menu shows, as focus may move while it is open.
std::shared_ptr<Window> PopUpOwner();
// A choice of the item dispatched to that window, then the application, then the edit
// fall-through.
bool ChooseFor(MenuItem& item, Window* front);

}  // namespace menu_glue
}  // namespace fw
