#pragma once
// Where a window of the running program stands on the screen (its content, in screen
// pixels), and where it comes to stand once a window manager's moves are over.
#include <optional>

#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace kc_app_test {

struct ScreenPlace {
  int x { 0 }, y { 0 }, w { 0 }, h { 0 };
  bool operator==(const ScreenPlace&) const = default;
};

inline std::optional<ScreenPlace> PlaceOf(kc_test::XObserver& x, kc_test::XObserver::WindowId w) {
  ScreenPlace r;
  if (!x.ScreenRect(w, r.x, r.y, r.w, r.h)) return std::nullopt;
  return r;
}

// The place once five looks in a row have found it the same (within 20 s), else the last
// place seen; none when the window is gone.
inline std::optional<ScreenPlace> StillPlace(kc_test::XObserver& x, kc_test::XObserver::WindowId w) {
  std::optional<ScreenPlace> last;
  int same = 0;
  WaitFor([&] {
    const auto now = PlaceOf(x, w);
    same = now && last && *now == *last ? same + 1 : 0;
    last = now;
    return same >= 5;
  }, 20000);
  return last;
}

}  // namespace kc_app_test
