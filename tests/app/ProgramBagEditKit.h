#pragma once
// The running program with props filed in its bag before it starts, and the way a person
// opens one in its editor: Window > Props, the prop selected, Edit.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "props/BagPropFields.h"
#include "props/PropCatagory.h"
#include "tests/app/ProgramBagStore.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/BagFiles.h"
#include "windows/bag/BagWindow.h"

namespace kc_app_test {

using Window = kc_test::XObserver::WindowId;

// What the bag holds once the program has quit: the Bag category's ids, every record's id,
// and the fields of the Bag's first entry (none when the Bag is empty).
struct BagAfter {
  std::vector<int32_t> bagIds, recordIds;
  std::optional<PropM::BagPropFields> first;
};
inline BagAfter ReadBagBack(const fs::path& data) {
  BagAfter out;
  WithBag(data, [&] {
    const auto& c = PropM::PropCatagories.at(1);
    out.bagIds = c->catID;
    out.recordIds = PropM::PBid;
    if (!c->catID.empty()) out.first = PropM::ReadBagPropFields(PropM::FindBagProp(c->catID[0], c->catCRC[0]));
  });
  return out;
}

class BagEditingProgram : public LoggedOnProgram {
protected:
  using LoggedOnProgram::LoggedOnProgram;
  fs::path Data() const { return run.profile / "data" / "KeldarChat"; }

  // The bag the program finds at its start: empty categories, then what Fill files.
  void SetUp() override {
    kc_test::bagfiles::WriteBag(Data() / "PropBag.bundle", {}, {{"Trash.favs", {}}, {"KeldarChat.favs", {}}});
    WithBag(Data(), [&] { Fill(); });
    if (HasFatalFailure()) return;
    LoggedOnProgram::SetUp();
  }
  virtual void Fill() = 0;

  // Window > Props (the seventh item of the sixth menu) with the main window in front.
  std::optional<Window> OpenBagFromMenu() {
    WaitForStartUpToSettle();
    if (!x.FocusSteadily(*window)) return std::nullopt;
    x.PressKey("F10");
    for (int i = 0; i < 5; ++i) x.PressKey("Right");
    for (int i = 0; i < 7; ++i) x.PressKey("Down");
    x.PressKey("Return");
    std::optional<Window> bag;
    if (!WaitFor([&] { return (bag = x.MappedWindowTitled(run.pid, "Prop Bag")).has_value(); }, 15000)) return std::nullopt;
    return bag;
  }

  // The bag's only prop clicked, then Edit; the editor titled so once it is mapped, and
  // (within 20 s) drawn as `drawn` tells from a grab of it.
  std::optional<Window> EditFirstProp(Window bag, const std::string& title,
                                      const std::function<bool(const kc_test::XObserver::Image&)>& drawn) {
    std::optional<kc_test::XObserver::Image> shot;
    // The cell drawn: its middle is no longer the grid's background (the grid shares out
    // the width its whole cells leave, so the cell may stand a little right of the edge).
    if (!WaitFor([&] { return (shot = x.Grab(bag)) && shot->At(4 + 33, 30 + 33) != shot->At(4 + 150, 30 + 33); }, 15000))
      return std::nullopt;
    const auto edit = BagWindow::LayoutFor(shot->width, shot->height, 86).btnEdit;
    const auto before = *shot;
    x.Click(bag, 4 + 33, 30 + 33);
    // Edit is enabled once the one prop is selected: the button is drawn anew.
    WaitFor([&] {
      return (shot = x.Grab(bag)) &&
             shot->Differences(before, int(edit.left), int(edit.top), int(edit.width), int(edit.height)) > 10;
    }, 10000);
    x.Click(bag, int(edit.left + edit.width / 2), int(edit.top + edit.height / 2));
    std::optional<Window> editor;
    if (!WaitFor([&] { return (editor = x.MappedWindowTitleStarting(run.pid, title)).has_value(); }, 30000))
      return std::nullopt;
    WaitFor([&] {
      auto img = x.Grab(*editor);
      return img && drawn(*img);
    }, 20000);
    return editor;
  }
};

}  // namespace kc_app_test
