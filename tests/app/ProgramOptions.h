#pragma once
// The running program's toolbar Options button, clicked as a person does until the
// preferences window shows.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace kc_app_test {

// The toolbar's 42 rows, right under the menu bar, end with the Options button at their
// right edge.
inline constexpr int kToolbarHeight = 42;

// The first row whose right end differs from the menu bar's plain colour.
inline int toolbarTopOf(const kc_test::XObserver::Image& img) {
  const int x = img.width - 3;
  const uint32_t bar = img.At(x, 1);
  auto far = [](uint32_t a, uint32_t b) {
    for (int s : {0, 8, 16})
      if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 6) return true;
    return false;
  };
  for (int y = 1; y < std::min(img.height, 80); ++y)
    if (far(img.At(x, y), bar)) return y;
  return -1;
}

// Clicks the toolbar's Options button until the preferences window shows.
inline std::optional<kc_test::XObserver::WindowId> clickOptions(kc_test::XObserver& x, ProgramRun& run,
                                                         std::optional<kc_test::XObserver::WindowId> main) {
  // The toolbar drawn: its right end shows the Options icon, not the bare gradient. The
  // windows the main window owns (a chat log restored at the start) are kept in front of it
  // and may lie over that end, so the main window is brought over them for each look.
  std::optional<kc_test::XObserver::Image> img;
  int toolbarTop = -1;
  if (!WaitFor([&] {
        x.Raise(*main);
        img = x.Grab(*main);
        if (!img || (toolbarTop = toolbarTopOf(*img)) < 0) return false;
        return !img->Uniform(img->width - 42, toolbarTop, 42, kToolbarHeight);
      }, 40000))
    return std::nullopt;
  std::optional<kc_test::XObserver::WindowId> prefs;
  // A click while the program is still busy with its start-up may be lost: click again
  // until the window shows.
  WaitFor([&] {
    // The chat log window may lie over the toolbar's right end; the pointer comes in anew,
    // as a hand does, so the button sees it enter before the press.
    x.Raise(*main);
    x.ParkPointer();
    x.Click(*main, img->width - 22, toolbarTop + kToolbarHeight / 2);
    // The window of 215 controls takes seconds to build in a slow (sanitized, loaded) run,
    // and a click given again while it builds would be taken once it shows.
    return WaitFor([&] { return (prefs = x.MappedWindowTitled(run.pid, "KeldarChat Options")).has_value(); }, 25000);
  }, 90000);
  return prefs;
}

}  // namespace kc_app_test
