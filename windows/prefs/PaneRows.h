#pragma once
// Rows of the two settings panes' control tables. A pane's controls stand in pane pixels,
// locked to its left and top edges; the text goes to a label's Text or a control's Caption;
// the themed controls are drawn transparent, and only popup menus take the focus.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/LayoutTable.h"

namespace PaneRows {

using Settings = std::vector<std::pair<std::string, std::string>>;

inline fw::ControlSpec Row(const char* name, const char* kind, int64_t left, int64_t top, int64_t width,
                           int64_t height, int64_t tab, const std::string& text = {}, Settings extra = {},
                           unsigned locks = fw::LockLeftEdge | fw::LockTopEdge) {
  fw::ControlSpec s;
  s.name = name;
  s.kind = kind;
  s.left = left;
  s.top = top;
  s.width = width;
  s.height = height;
  s.tabIndex = tab;
  s.locks = locks;
  const std::string k = kind;
  if (k.rfind("Themed", 0) == 0) {
    s.settings.push_back({"Transparent", "true"});
    s.settings.push_back({"AcceptFocus", k == "ThemedPopupMenu" ? "true" : "false"});
  }
  if (!text.empty()) s.settings.push_back({k == "Label" || k == "TextField" ? "Text" : "Caption", text});
  for (auto& e : extra) s.settings.push_back(std::move(e));
  return s;
}

}  // namespace PaneRows
