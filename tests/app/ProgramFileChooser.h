#pragma once
// A path typed into the running program's open-file chooser as a person types one: the
// location entry opened with Ctrl+L, the path typed, Return until the chooser goes.
#include <sys/types.h>

#include <optional>
#include <string>

#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace kc_app_test {

// False, with why, when the chooser titled so did not take the path.
inline bool OpenInChooser(kc_test::XObserver& x, pid_t pid, kc_test::XObserver::WindowId chooser,
                          const std::string& title, const std::string& path, std::string& why) {
  if (!x.FocusSteadily(chooser)) return why = "the chooser took no keyboard", false;
  // The location entry first, then the path into it: keys typed while it opens are lost.
  std::optional<kc_test::XObserver::Image> before;
  if (!WaitFor([&] { return (before = x.Grab(chooser)).has_value(); }, 5000)) return why = "no grab", false;
  x.PressKey("l", true);
  if (!WaitFor([&] {
        auto now = x.Grab(chooser);
        return now && now->width == before->width && now->Differences(*before, 0, 0, now->width, 60) > 50;
      }, 60000))
    return why = "the location entry did not open", false;
  x.TypeText(path);
  // The entry completes names as they are typed; a Return that meets a completion still
  // being worked out is taken by it, so Return is pressed until the chooser goes.
  auto gone = [&] { return !x.MappedWindowTitled(pid, title).has_value(); };
  for (int tries = 0; tries < 10 && !gone(); ++tries) {
    x.PressKey("Return");
    WaitFor(gone, 2000);
  }
  if (!gone()) return why = "the chooser did not take the typed path", false;
  return true;
}

}  // namespace kc_app_test
