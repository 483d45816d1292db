#pragma once
// A text area's selection as the screen shows it, with the focus in the area and after the
// focus has gone to another window: text dragged over with the pointer lights the area's
// background behind it, and an area that hides its selection without the focus looks again
// exactly as it did before anything was selected, its text's colours and weight included.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace kc_test {

// The area (in the window's content) and the drag that selects in it.
struct SelectionDrag {
  struct {
    int left, top, right, bottom;
  } area;
  int fromX, fromY, toX, toY;
};

// Waits until the condition holds or ms pass (the test's own way: running the loop of a
// program in this process, or sleeping while another process works).
using SelectionWait = std::function<bool(const std::function<bool()>&, int ms)>;

// The area's pixels once looks a tenth of a second apart have agreed for half a second (a
// window just raised shows what lay over it until it has drawn itself again).
inline std::optional<XObserver::Image> SteadyArea(XObserver& x, XObserver::WindowId w, const SelectionDrag& d,
                                                  const SelectionWait& wait) {
  std::optional<XObserver::Image> last, now;
  int same = 0;
  auto looked = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  wait([&] {
    if (std::chrono::steady_clock::now() - looked < std::chrono::milliseconds(100)) return false;
    looked = std::chrono::steady_clock::now();
    now = x.Grab(w);
    const auto& a = d.area;
    same = now && last && now->width == last->width && now->height == last->height &&
                   now->Differences(*last, a.left, a.top, a.right - a.left, a.bottom - a.top) == 0
               ? same + 1
               : 0;
    last = now;
    return same >= 5;
  }, 20000);
  return same >= 5 ? last : std::nullopt;
}

// How many pixels of the area show the area's background in base (its commonest colour)
// but not in now: what a selection lights behind the text. The text itself is left out:
// selected runs of a colour of their own are drawn in the area's text colour.
inline int64_t LitBehindText(const XObserver::Image& base, const XObserver::Image& now, const SelectionDrag& d) {
  const auto& a = d.area;
  std::map<uint32_t, int64_t> counts;
  for (int y = a.top; y < a.bottom && y < base.height; ++y)
    for (int x = a.left; x < a.right && x < base.width; ++x) ++counts[base.At(x, y)];
  uint32_t back = 0;
  int64_t most = -1;
  for (const auto& [colour, n] : counts)
    if (n > most) back = colour, most = n;
  int64_t lit = 0;
  for (int y = a.top; y < a.bottom && y < base.height && y < now.height; ++y)
    for (int x = a.left; x < a.right && x < base.width && x < now.width; ++x)
      lit += base.At(x, y) == back && now.At(x, y) != back;
  return lit;
}

// Selects by the drag in the window, sees the selection lit, gives the keyboard focus to
// elsewhere and expects the area's pixels back as they were before the selection. With
// primary, the program runs in a process of its own, which answers for the desktop's
// primary selection: it holds the selected text still.
inline void ExpectSelectionHiddenWithoutFocus(XObserver& x, XPointer& pointer, XObserver::WindowId w,
                                              XObserver::WindowId elsewhere, const SelectionDrag& d,
                                              const SelectionWait& wait, bool primary = false) {
  const auto litNow = [&](const XObserver::Image& base) -> int64_t {
    const auto now = x.Grab(w);
    return now ? LitBehindText(base, *now, d) : -1;
  };
  // The focus goes elsewhere without the window going under (with no window manager, the
  // window given the focus is raised).
  const auto focusElsewhere = [&] { return x.FocusSteadily(elsewhere) && x.Raise(w); };
  ASSERT_TRUE(focusElsewhere()) << "the other window did not take the focus";
  const auto before = SteadyArea(x, w, d, wait);
  ASSERT_TRUE(before) << "the area does not hold still";
  int64_t lit = 0;
  const bool dragged = wait([&] {
    if (!pointer.Drag(w, d.fromX, d.fromY, d.toX, d.toY)) return false;
    return wait([&] { return (lit = litNow(*before)) > 100; }, 3000);
  }, 20000);
  if (const char* dir = std::getenv("KC_SCREENSHOTS"); dir && !dragged) {
    before->WritePPM(std::string(dir) + "/selection-" + std::to_string(w) + "-undragged.ppm");
    if (const auto now = x.Grab(w)) now->WritePPM(std::string(dir) + "/selection-" + std::to_string(w) + "-dragged.ppm");
  }
  ASSERT_TRUE(dragged) << "the drag lit no selection: " << lit << " pixels lit";
  // The selection as it stands at the drag's end, the focus still in its window.
  const auto selected = SteadyArea(x, w, d, wait);
  ASSERT_TRUE(selected);
  lit = LitBehindText(*before, *selected, d);
  ASSERT_GT(lit, 100) << "no selection is lit";
  const auto held = primary ? x.ClipboardText(10000, "PRIMARY") : std::nullopt;
  if (primary) {
    ASSERT_TRUE(held && !held->empty()) << "the selection is not the primary selection";
  }
  ASSERT_TRUE(focusElsewhere()) << "the other window did not take the focus";
  int64_t still = -1;
  const bool hidden = wait([&] { return (still = litNow(*before)) >= 0 && still * 20 < lit; }, 20000);
  EXPECT_TRUE(hidden) << still << " of the " << lit << " lit pixels are still lit without the focus";
  // The text too: a run of a colour of its own keeps it, a partly selected line is drawn once.
  const auto& a = d.area;
  int64_t differ = -1;
  const bool same = hidden && wait([&] {
    const auto now = x.Grab(w);
    differ = now ? now->Differences(*before, a.left, a.top, a.right - a.left, a.bottom - a.top) : -1;
    return differ == 0;
  }, 20000);
  EXPECT_TRUE(same) << differ << " pixels of the area differ from the same text unselected";
  if (primary) {
    EXPECT_EQ(x.ClipboardText(10000, "PRIMARY"), held) << "the primary selection changed";
  }
  if (const char* dir = std::getenv("KC_SCREENSHOTS"); dir && !same) {
    const std::string name = std::string(dir) + "/selection-" + std::to_string(w);
    before->WritePPM(name + "-before.ppm");
    selected->WritePPM(name + "-selected.ppm");
    if (const auto after = x.Grab(w)) after->WritePPM(name + "-after.ppm");
  }
}

}  // namespace kc_test
