// Menu enabling: the items that make sense for the shown tab, and the auto-reconnect
// check marks. Items are only ever enabled here; an item not in the bar is skipped.
#include <any>

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"
#include "room/TheRoom.h"

namespace {
void enable(const std::shared_ptr<fw::MenuItem>& item, bool condition) {
  if (item && condition) item->SetEnabled(true);
}
void check(const std::shared_ptr<fw::MenuItem>& item, bool condition) {
  if (item) item->SetChecked(condition);
}
}  // namespace

void Main::Event_EnableMenuItems() {
  if (!currentroom) return;
  TheRoom& room = *currentroom;
  enable(BookMarksAddtoBookmarks(), room.ryit);
  enable(FileCloseTab(), roomarray.size() >= 2);
  auto operatorOn = OptionsOperator();
  const bool op = oper() && operatorOn && operatorOn->Checked() && (room.serverflags & 64) > 0 &&
                  (room.currentUserStatus & 1) > 0;
  if (op) {
    for (auto item : {OperatorNewRoom(), OperatorRoomInfo(), OperatorNewDoor(), OperatorNewDoorShape(),
                      OperatorAuthoring(), OperatorDragImages()})
      enable(item, true);
    const bool spot = MenuState::TagNumber(OperatorAuthoring()) >= 0;
    for (auto item : {OperatorDoorLayers(), DoorLayersMooveForwards(), DoorLayersMoveBackwards(),
                      DoorLayersMovetoBottom(), DoorLayersMovetoTop(), OperatorRotateDoor(), RotateDoorRight(),
                      RotateDoorLeft(), OperatorDoorInfo()})
      enable(item, spot);
  }
  enable(FileReconnect(), room.error);
  enable(FileDisconnect(), !room.error);
  const int64_t minutes = Pref::autoReconnectMinutes, tries = Pref::autoReconnectTries;
  check(FileAROff(), minutes != 1 && minutes != 2 && minutes != 5);
  check(FileAR1(), minutes == 1);
  check(FileAR2(), minutes == 2);
  check(FileAR5(), minutes == 5);
  check(FileARTries3(), tries == 3);
  check(FileARTries5(), tries != 3 && tries != 10);
  check(FileARTries10(), tries == 10);
}
