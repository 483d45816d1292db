#pragma once
// The running program's pop-up menus as a person opens them.
#include <optional>

#include "tests/app/TestFiles.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {

// A right-click at the point of the window: the menu it opened, once mapped.
inline std::optional<kc_test::XObserver::WindowId> RightClickMenu(kc_test::XObserver& x, kc_test::XPointer& pointer,
                                                                 kc_test::XObserver::WindowId window, int px, int py) {
  if (!pointer.Click(window, px, py, 3)) return std::nullopt;
  std::optional<kc_test::XObserver::WindowId> menu;
  WaitFor([&] {
    const auto up = x.MappedMenus();
    if (!up.empty()) menu = up.front();
    return menu.has_value();
  }, 15000);
  return menu;
}

}  // namespace kc_app_test
