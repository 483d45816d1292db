#include "room/model/KeyHolder.h"

void KeyHolder::resetvalues() {
  names = RoomViewState::Shared().showNames;
  doors = RoomViewState::Shared().showDoors;
}

namespace {
// One item: a hold begins when the keys are down and the field still equals the check,
// and ends when they are up and the field differs.
bool holdItem(bool held, bool& field, bool& check) {
  if (held && field == check) {
    field = check;
    check = !check;
    return true;
  }
  if (!held && field != check) {
    check = field;
    return true;
  }
  return false;
}
}  // namespace

bool KeyHolder::Step(bool ctrl, bool alt, bool shift, bool appActive) {
  int64_t period = ctrl && appActive ? 1 : 225;
  if (Period() != period) SetPeriod(period);
  if (RunMode() != Mode::Multiple) SetRunMode(Mode::Multiple);
  RoomViewState& v = RoomViewState::Shared();
  bool changed = holdItem(ctrl && alt, names, v.showNames);
  changed = holdItem(ctrl && shift, doors, v.showDoors) || changed;
  return changed;
}
