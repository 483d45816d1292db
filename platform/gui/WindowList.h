#pragma once
// Internal: the open windows, front first. They are kept alive while open.
#include <memory>
#include <vector>

namespace fw {
class Window;
namespace window_list {
void Add(const std::shared_ptr<Window>& w);
void Remove(Window& w);
void BringToFront(Window& w);
const std::vector<std::shared_ptr<Window>>& All();
// The front document window, the one floating windows stay above.
Window* MainWindow();
// A press or key of the user's (GdkEvent*): the window it lands in, its menus included,
// becomes the front window, and a press gives it the keyboard as a window manager would.
void TakeUserInput(void* event);
// The mapped windows that belong to this one (a GtkWidget*) raised over it, each with its
// own over it in turn, as a window manager keeps them; among themselves they keep the order
// the display stacks them in.
void RaiseOwned(void* owner);
}  // namespace window_list
}  // namespace fw
