#pragma once
// A picture file dropped on the running program's room, as a person drags one from a file
// manager, and the import window it opens.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <set>

#include "tests/app/TestFiles.h"
#include "tests/support/XFileDrop.h"
#include "tests/support/XObserver.h"

namespace kc_app_test {

// The program's windows shown into `shown`, then the file dropped a third into the main
// window; false when the drop was not taken.
inline bool DropOnMainWindow(kc_test::XObserver& x, pid_t pid, kc_test::XObserver::WindowId main,
                             const std::filesystem::path& file, std::set<kc_test::XObserver::WindowId>& shown) {
  for (auto w : x.WindowsOf(pid))
    if (x.IsMapped(w)) shown.insert(w);
  kc_test::XFileDrop drop;
  auto shot = x.Grab(main);
  return drop.Ok() && shot && drop.Drop(main, shot->width / 3, shot->height / 3, {file.string()});
}

// The file dropped a third into the main window; a question that comes first (how to import
// an animation) answered with Return. The import window once it is up; none when a step
// failed.
inline std::optional<kc_test::XObserver::WindowId> DropForImport(kc_test::XObserver& x, pid_t pid,
                                                                 kc_test::XObserver::WindowId main,
                                                                 const std::filesystem::path& file, bool asked) {
  std::set<kc_test::XObserver::WindowId> shown;
  if (!DropOnMainWindow(x, pid, main, file, shown)) return std::nullopt;
  if (asked) {
    std::optional<kc_test::XObserver::WindowId> choice;
    if (!WaitFor([&] {
          for (auto w : x.WindowsOf(pid))
            if (!shown.count(w) && x.IsMapped(w)) choice = w;
          return choice.has_value();
        }, 20000) ||
        !x.FocusSteadily(*choice) || !x.PressKey("Return"))
      return std::nullopt;
  }
  std::optional<kc_test::XObserver::WindowId> dialog;
  WaitFor([&] { return (dialog = x.MappedWindowTitled(pid, "Import as Avatar")).has_value(); }, 20000);
  return dialog;
}

}  // namespace kc_app_test
