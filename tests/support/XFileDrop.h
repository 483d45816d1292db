#pragma once
// Drops files on another process's window the way a file manager does: the drag-and-drop
// protocol of the X desktop, from a window of this process, which then hands the file list
// over as text/uri-list when the target asks for it.
#include <string>
#include <vector>

namespace kc_test {

class XFileDrop {
public:
  XFileDrop();  // opens the display in DISPLAY; Ok() tells whether that worked
  ~XFileDrop();
  XFileDrop(const XFileDrop&) = delete;
  XFileDrop& operator=(const XFileDrop&) = delete;
  bool Ok() const { return display_ != nullptr; }

  // Drops the files at (x, y) of the window (in its own pixels); true once the target has
  // taken the list. False when it refused the drop or stayed silent.
  bool Drop(unsigned long window, int x, int y, const std::vector<std::string>& paths, int timeoutMs = 20000);

  // Whether the list is offered as text too, as the desktop's file managers offer it; the
  // drop then counts as taken once the target has asked for both.
  bool alsoAsText { false };

private:
  void* display_ { nullptr };
  unsigned long source_ { 0 };
};

}  // namespace kc_test
