#pragma once
// How canvas-mode tool tips reach the room the main window shows. The main window installs
// CurrentRoom; unset, or answering nullptr, there is no current room and canvas tips do
// nothing.
#include <functional>
#include <string>

class CanvasTipRoom {
public:
  virtual ~CanvasTipRoom() = default;
  // Shows the text as the room canvas's own tip (an empty text shows none).
  virtual void ShowCanvasTip(const std::string& text) = 0;
  virtual void HideCanvasTip() = 0;
};

namespace ToolTipHooks {
inline std::function<CanvasTipRoom*()> CurrentRoom;
inline CanvasTipRoom* Room() { return CurrentRoom ? CurrentRoom() : nullptr; }
}  // namespace ToolTipHooks
