#pragma once
// A row of the Prop Bag's New list chosen as a person chooses it: New clicked, its list
// waited for where it drops below the button, the row clicked; again until the window the
// row opens is mapped.
#include <optional>
#include <string>

#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "windows/bag/BagWindow.h"

namespace kc_app_test {

// The rows of New, separators counted: 2 is the picture file, 5 the blank prop.
constexpr int kBagNewImportFile = 2, kBagNewProp = 5;

inline std::optional<kc_test::XObserver::WindowId> ChooseBagNewRow(kc_test::XObserver& x, kc_test::XPointer& pointer,
                                                                    pid_t pid, kc_test::XObserver::WindowId bag,
                                                                    int row, const std::string& opensTitled) {
  std::optional<kc_test::XObserver::Image> shot;
  if (!WaitFor([&] { return (shot = x.Grab(bag)).has_value(); }, 20000)) return std::nullopt;
  const auto btnNew = BagWindow::LayoutFor(shot->width, shot->height, 86).btnNew;
  constexpr int kRow = 22, kRows = 7;
  const int nx = int(btnNew.left + btnNew.width / 2), below = int(btnNew.top + btnNew.height);
  std::optional<kc_test::XObserver::WindowId> opened;
  WaitFor([&] {
    const auto before = x.Grab(bag);
    if (!before || !pointer.Click(bag, nx, int(btnNew.top + btnNew.height / 2))) return false;
    // The list's top: the first line below New that it has drawn over; whole once its last
    // row is drawn too.
    int top = -1;
    const bool listed = WaitFor([&] {
      const auto now = x.Grab(bag);
      if (!now || now->width != before->width || now->height != before->height) return false;
      for (top = below; top < now->height && now->At(nx, top) == before->At(nx, top); ++top) {}
      const int bottom = top + 1 + kRows * kRow;
      return bottom < now->height && now->Differences(*before, int(btnNew.left), bottom - kRow, int(btnNew.width), kRow) > 0;
    }, 8000);
    if (!listed) return false;
    pointer.Click(bag, nx, top + 1 + row * kRow + kRow / 2);
    return WaitFor([&] { return (opened = x.MappedWindowTitled(pid, opensTitled)).has_value(); }, 8000);
  }, 60000);
  return opened;
}

}  // namespace kc_app_test
