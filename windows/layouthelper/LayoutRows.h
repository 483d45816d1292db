#pragma once
// One row of a layout helper window's control table: name, kind, rectangle, tab place,
// settings and the hook that finishes the control.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/LayoutTable.h"

namespace LayoutRows {
using Settings = std::vector<std::pair<std::string, std::string>>;
inline fw::ControlSpec Row(const std::string& name, const std::string& kind, int64_t l, int64_t t, int64_t w, int64_t h,
                           int64_t tab, Settings settings = {}, std::function<void(fw::Control&)> hook = {}) {
  fw::ControlSpec r;
  r.name = name;
  r.kind = kind;
  r.left = l, r.top = t, r.width = w, r.height = h;
  r.tabIndex = tab;
  r.settings = std::move(settings);
  r.hook = std::move(hook);
  return r;
}
}  // namespace LayoutRows
