#pragma once
// The toolkit's own warnings and failed checks (Gtk-WARNING, Gtk-CRITICAL and those of the
// libraries under it) written while the object lives, kept in order; each is still written
// to the standard error as it would be without it. One watch at a time.
#include <string>
#include <vector>

namespace kc_test {

class ToolkitWarnings {
public:
  ToolkitWarnings();
  ~ToolkitWarnings();
  ToolkitWarnings(const ToolkitWarnings&) = delete;
  ToolkitWarnings& operator=(const ToolkitWarnings&) = delete;
  // "Gtk-CRITICAL: message", one a warning, since the start or the last Take.
  std::vector<std::string> Take();

private:
  std::vector<std::string> seen_;
};

}  // namespace kc_test
