// The selection: one run of neighbouring positions, highest first, that a press, a Shift
// press or a sweep changes; in combine mode the picks in the order clicked. A double click
// on a prop wears it (or takes it off); the Wear button dresses the avatar in the selection.
#include <algorithm>

#include "mainwindow/MainAccessor.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropCatagory.h"
#include "room/TheRoom.h"
#include "room/model/UserInfo.h"
#include "windows/propwindow/PropWindow.h"

namespace {

// With more than this many selected, WearSelected beeps and leaves the avatar as it is.
constexpr size_t kMaxWorn = 9;

TheRoom* shownRoom() {
  auto m = MainIfOpen();
  return m ? m->currentroom.get() : nullptr;
}

bool has(const std::vector<int64_t>& v, int64_t k) { return std::find(v.begin(), v.end(), k) != v.end(); }

}  // namespace

// propCount is itself the highest valid position, not one past it, so the clamp includes it and a
// negative value means there is nothing to select.
void PropWindow::makeselection(int64_t index, bool extend) {
  auto* c = Current();
  if (!c || c->propCount() < 0) return;
  index = std::clamp<int64_t>(index, 0, c->propCount());
  auto& sel = SelectedProps;
  const bool range = !sel.empty() && (extend || (mShiftHeld && mShiftHeld()));
  if (!combineMode) {
    if (!range) {
      // A plain press inside the selection keeps it whole; that is what lets a double click wear
      // several props at once.
      if (!has(sel, index)) sel = {index};
      return;
    }
    // The front is the highest position, so going down appends and going up inserts at the front:
    // {4, 3} extended to 6 becomes {6, 5, 4, 3}. Extending never drops a position.
    const int64_t anchor = sel.front();
    if (index < anchor) {
      for (int64_t k = anchor; k >= index; --k)
        if (!has(sel, k)) sel.push_back(k);
    } else {
      for (int64_t k = anchor; k <= index; ++k)
        if (!has(sel, k)) sel.insert(sel.begin(), k);
    }
    return;
  }
  if (!range) {
    if (auto it = std::find(sel.begin(), sel.end(), index); it != sel.end())
      sel.erase(it);
    else
      sel.push_back(index);
  } else {
    // The range starts from the last pick and walks away from it, so the click order is kept: pick
    // 2, then Shift on 5, gives 2, 3, 4, 5. Positions picked earlier keep their place.
    const int64_t anchor = sel.back();
    if (index > anchor) {
      for (int64_t k = anchor + 1; k <= index; ++k)
        if (!has(sel, k)) sel.push_back(k);
    } else {
      for (int64_t k = anchor - 1; k >= index; --k)
        if (!has(sel, k)) sel.push_back(k);
    }
  }
  DrawBag(nullptr);
}

void PropWindow::PropClick(int64_t index) {
  auto* c = Current();
  if (index < 0) {
    if (SelectedProps.empty()) return;
    SelectedProps.clear();
    DrawBag(nullptr);
    if (!combineMode) SetControls(true);
    return;
  }
  if (!c || index > c->propCount()) return;
  if (combineMode) {
    makeselection(index, false);
    return;
  }
  const size_t before = SelectedProps.size();
  // Replacing {3} by {5} leaves the size at one, so the single position is remembered too; the
  // size alone would miss that change.
  const int64_t single = before == 1 ? SelectedProps.front() : -1;
  makeselection(index, false);
  if (SelectedProps.size() != before || (SelectedProps.size() == 1 && SelectedProps.front() != single))
    SetControls(true);
  const bool doubled = mDoubleClicked && mDoubleClicked();
  // Two quick presses on different props are not a double click: the second only becomes the new
  // lastClicked.
  if (!doubled || index != lastClicked) {
    lastClicked = index;
    return;
  }
  if (SelectedProps.size() >= 2) {
    WearSelected();
    return;
  }
  TheRoom* room = shownRoom();
  if (!room || !room->currentUser || index >= int64_t(c->catID.size())) return;
  BagPanel::ToggleWorn(*room, c->catID[size_t(index)], true);
}

void PropWindow::WearSelected() {
  if (SelectedProps.size() > kMaxWorn) {
    fw::Beep();
    return;
  }
  TheRoom* room = shownRoom();
  auto* c = Current();
  if (!room || !room->currentUser || !c) return;
  std::vector<int64_t> ids;
  // Positions outside the category's id list are skipped, so fewer props can be worn than were
  // selected.
  for (int64_t k : SelectedProps)
    if (k >= 0 && k < int64_t(c->catID.size())) ids.push_back(c->catID[size_t(k)]);
  room->Setprops(ids, true);
}

void PropWindow::Naked() {
  if (TheRoom* room = shownRoom()) room->Setprops({}, true);
}
