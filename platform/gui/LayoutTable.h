#pragma once
// Windows built from data: each row of a control table names a control, its kind, its
// rectangle, the edges it is locked to, and its settings; the hook attaches the
// window's handlers. Rows are created in order, which is also the stacking and the
// default tab order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class Control;
class ContainerControl;
class Window;

enum Lock : unsigned { LockNone = 0, LockLeftEdge = 1, LockTopEdge = 2, LockRightEdge = 4, LockBottomEdge = 8 };

// Every field has its default here, so a row written with only its first fields is complete.
struct ControlSpec {
  std::string name {};
  std::string kind {};  // "Canvas", "PushButton", "ListBox", ...
  int64_t left = 0, top = 0, width = 80, height = 22;
  unsigned locks = LockLeftEdge | LockTopEdge;
  bool visible = true;
  int64_t tabIndex = -1;
  int64_t index = -1;         // member of a control array when >= 0
  std::string parent {};      // a container control of the same window; empty for the window
  int64_t page = 0;           // the page of that container
  std::vector<std::pair<std::string, std::string>> settings {};
  std::function<void(Control&)> hook {};
};

namespace LayoutTable {
// Adds a kind of the program's own (a control class built on the framework's); a kind
// registered again takes the new maker.
void RegisterKind(const std::string& kind, std::function<std::shared_ptr<Control>()> make);
// A new control of the kind; UnsupportedOperationException for an unknown kind.
std::shared_ptr<Control> Make(const std::string& kind);
// Creates one control from a row, adds it to the window and returns it.
std::shared_ptr<Control> Create(Window& w, const std::shared_ptr<const ControlSpec>& row);
// Creates every row's control in order.
void Apply(Window& w, const std::vector<ControlSpec>& rows);
// The same inside a container control, whose own children they become (found through it
// by name, or name and index); a row's parent and page are not read.
// A row made later than the rows after it goes under `below`, its place in the stacking.
std::shared_ptr<Control> Create(ContainerControl& container, const std::shared_ptr<const ControlSpec>& row,
                                const Control* below = nullptr);
void Apply(ContainerControl& container, const std::vector<ControlSpec>& rows);
}  // namespace LayoutTable

}  // namespace fw
