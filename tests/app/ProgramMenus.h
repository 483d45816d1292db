#pragma once
// The running program's pop-up menus as a person opens them.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/ProgramPixels.h"
#include "tests/app/TestFiles.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {

// The first mark from the top in the band left of a menu's captions (a check or a radio
// mark), as a mask of its dark pixels within its box: rows of dark pixels that follow
// each other.
struct MenuMark {
  int width = 0, height = 0;
  std::vector<bool> dark;
};
inline bool MenuMarkDark(uint32_t rgb) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return r + g + b < 3 * 110;
}
inline std::optional<MenuMark> FirstMark(const kc_test::XObserver::Image& menu) {
  const int band = std::min(menu.width, 26);
  auto rowDark = [&](int y) {
    for (int x = 0; x < band; ++x)
      if (MenuMarkDark(menu.At(x, y))) return true;
    return false;
  };
  int top = 0;
  while (top < menu.height && !rowDark(top)) ++top;
  int bottom = top;
  while (bottom < menu.height && rowDark(bottom)) ++bottom;
  if (top >= menu.height) return std::nullopt;
  int left = band, right = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < band; ++x)
      if (MenuMarkDark(menu.At(x, y))) left = std::min(left, x), right = std::max(right, x + 1);
  MenuMark m {right - left, bottom - top, {}};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) m.dark.push_back(MenuMarkDark(menu.At(x, y)));
  return m;
}
inline bool SameShape(const MenuMark& a, const MenuMark& b) {
  if (a.width != b.width || a.height != b.height) return false;
  size_t differ = 0;
  for (size_t i = 0; i < a.dark.size(); ++i) differ += a.dark[i] != b.dark[i];
  return differ * 10 < a.dark.size();
}

// The menu mapped farthest to the right (a submenu opens beside its menu), once its
// picture holds still.
inline std::optional<kc_test::XObserver::Image> RightmostMenu(kc_test::XObserver& x) {
  std::optional<kc_test::XObserver::WindowId> pick;
  int pickX = -1;
  for (auto m : x.MappedMenus()) {
    int mx = 0, my = 0, mw = 0, mh = 0;
    if (x.ScreenRect(m, mx, my, mw, mh) && mx > pickX) pick = m, pickX = mx;
  }
  if (!pick) return std::nullopt;
  const auto first = x.Grab(*pick);
  return first ? SteadyImage(x, *pick, {0, 0, first->width, first->height}) : std::nullopt;
}

// A click (button 1 left, 3 right) at the point of the window: the menu it opened, once mapped.
inline std::optional<kc_test::XObserver::WindowId> ClickMenu(kc_test::XObserver& x, kc_test::XPointer& pointer,
                                                            kc_test::XObserver::WindowId window, int px, int py,
                                                            int button = 1) {
  if (!pointer.Click(window, px, py, button)) return std::nullopt;
  std::optional<kc_test::XObserver::WindowId> menu;
  WaitFor([&] {
    const auto up = x.MappedMenus();
    if (!up.empty()) menu = up.front();
    return menu.has_value();
  }, 15000);
  return menu;
}

// A right-click at the point of the window: the menu it opened, once mapped.
inline std::optional<kc_test::XObserver::WindowId> RightClickMenu(kc_test::XObserver& x, kc_test::XPointer& pointer,
                                                                 kc_test::XObserver::WindowId window, int px, int py) {
  return ClickMenu(x, pointer, window, px, py, 3);
}

// Whether the dialog belongs to the owner and stands centred over it as far as the display
// lets it (the toolkit keeps it whole on the display); what it found goes to why.
inline bool OwnedAndOver(kc_test::XObserver& x, kc_test::XObserver::WindowId dialog, kc_test::XObserver::WindowId owner,
                         std::string& why) {
  int ox = 0, oy = 0, ow = 0, oh = 0, dx = 0, dy = 0, dw = 0, dh = 0, sw = 0, sh = 0;
  if (!x.ScreenRect(owner, ox, oy, ow, oh) || !x.ScreenRect(dialog, dx, dy, dw, dh) || !x.ScreenSize(sw, sh)) return false;
  const int wantX = std::clamp(ox + (ow - dw) / 2, 0, std::max(0, sw - dw));
  const int wantY = std::clamp(oy + (oh - dh) / 2, 0, std::max(0, sh - dh));
  const auto belongs = x.TransientFor(dialog);
  why = "at " + std::to_string(dx) + "," + std::to_string(dy) + " " + std::to_string(dw) + "x" + std::to_string(dh) +
        ", its owner at " + std::to_string(ox) + "," + std::to_string(oy) + " " + std::to_string(ow) + "x" +
        std::to_string(oh) + (belongs == owner ? "" : ", and it names another owner or none");
  return belongs == owner && std::abs(dx - wantX) <= 2 && std::abs(dy - wantY) <= 2;
}

// Chooses an item from the window's menu bar at the keyboard: F10 opens the first menu,
// Right moves along the bar (menu of them), Down from the top (Up from the bottom, down
// negative) steps over separators and disabled items, and Right with sub - 1 Downs goes
// into a submenu. False when the window does not take the focus or no menu comes up.
inline bool ChooseFromMenuBar(kc_test::XObserver& x, kc_test::XObserver::WindowId window, int menu, int down,
                              int sub = 0) {
  if (!x.FocusSteadily(window, 15000, 150) || !x.PressKey("F10")) return false;
  // Keys typed before the program has read F10 would reach the window, not the menu.
  if (!WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) return false;
  for (int i = 0; i < menu; ++i) x.PressKey("Right");
  for (int i = 0; i < std::abs(down); ++i) x.PressKey(down > 0 ? "Down" : "Up");
  if (sub > 0) {
    x.PressKey("Right");
    for (int i = 1; i < sub; ++i) x.PressKey("Down");
  }
  return x.PressKey("Return");
}

}  // namespace kc_app_test
