// The marks of the real menu bar as a person sees them: an item of a group of which one
// is chosen (the sound volume steps) shows a radio mark, not the check mark of an item
// that is switched on or off by itself (View > Toolbar).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"

namespace kc_app_test {
namespace {

using Image = kc_test::XObserver::Image;

// The first mark from the top in the band left of the captions, as a mask of its dark
// pixels within its box: rows of dark pixels that follow each other.
struct Mark {
  int width = 0, height = 0;
  std::vector<bool> dark;
};
bool Dark(uint32_t rgb) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return r + g + b < 3 * 110;
}
std::optional<Mark> FirstMark(const Image& menu) {
  const int band = std::min(menu.width, 26);
  auto rowDark = [&](int y) {
    for (int x = 0; x < band; ++x)
      if (Dark(menu.At(x, y))) return true;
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
      if (Dark(menu.At(x, y))) left = std::min(left, x), right = std::max(right, x + 1);
  Mark m {right - left, bottom - top, {}};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) m.dark.push_back(Dark(menu.At(x, y)));
  return m;
}
bool SameShape(const Mark& a, const Mark& b) {
  if (a.width != b.width || a.height != b.height) return false;
  size_t differ = 0;
  for (size_t i = 0; i < a.dark.size(); ++i) differ += a.dark[i] != b.dark[i];
  return differ * 10 < a.dark.size();
}

class ProgramMenuMarks : public LoggedOnProgram {
protected:
  ProgramMenuMarks() : LoggedOnProgram("menumarks") {}

  // The menu mapped farthest to the right (a submenu opens beside its menu), once its
  // picture holds still.
  std::optional<Image> RightmostMenu() {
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
  void OpenMenu(int right) {
    for (int i = 0; i < 4 && !x.MappedMenus().empty(); ++i) {
      x.PressKey("Escape");
      WaitFor([&] { return x.MappedMenus().empty(); }, 2000);
    }
    ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
    x.PressKey("F10");
    ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
    for (int i = 0; i < right; ++i) x.PressKey("Right");
  }
};

TEST_F(ProgramMenuMarks, TheVolumeStepsShowARadioMarkTheToolbarItemACheckMark) {
  ASSERT_TRUE(FocusMainWindow());
  OpenMenu(2);  // View: Toolbar, checked, is its first row
  std::optional<Image> view;
  ASSERT_TRUE(WaitFor([&] { return (view = RightmostMenu()) && FirstMark(*view); }, 20000)) << "no mark in the View menu";
  const Mark check = *FirstMark(*view);

  OpenMenu(1);  // Edit > Sound Volume: step 10, the default, is the one marked
  for (int i = 0; i < 4; ++i) x.PressKey("Up");
  x.PressKey("Right");
  ASSERT_TRUE(WaitFor([&] { return x.MappedMenus().size() >= 2; }, 20000)) << "the Sound Volume submenu did not open";
  std::optional<Image> volume;
  ASSERT_TRUE(WaitFor([&] { return (volume = RightmostMenu()) && FirstMark(*volume); }, 20000))
      << "no mark in the Sound Volume submenu";
  const Mark radio = *FirstMark(*volume);
  EXPECT_FALSE(SameShape(check, radio)) << "the volume step is marked with a check mark " << radio.width << "x"
                                        << radio.height;
  x.PressKey("Escape");
  x.PressKey("Escape");
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
