#pragma once
// The desktop's full-screen keys for a window that offers full screen: F11 (which, having
// no character, reaches no KeyDown) and Escape while the window is in full screen go to
// the window's switch, which answers true once it has switched.
#include <functional>

namespace fw {

class Window;

void SetFullScreenKeys(Window& window, std::function<bool()> toggle);

}  // namespace fw
