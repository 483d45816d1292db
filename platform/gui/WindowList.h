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
}  // namespace window_list
}  // namespace fw
