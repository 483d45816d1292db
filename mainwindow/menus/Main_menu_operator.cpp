// The Operator menu's commands and the Window menu's "Operator": they act on the shown
// tab's room; the spot work itself is the room's spot authoring.
#include <any>

#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/MenuItem.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"

namespace {
// Turns a missing room into an exception at the start of a command, before anything has been
// changed.
TheRoom& shown(const std::shared_ptr<TheRoom>& room) {
  if (!room) throw fw::NilObjectException("no shown room");
  return *room;
}

// The shown room's spot authoring operation.
bool author(const std::shared_ptr<TheRoom>& room, void (TheRoom::*operation)()) {
  (shown(room).*operation)();
  return true;
}

}  // namespace

// Switching off happens here at once; switching on only opens the dialog, and the mark is not set
// by this click.
bool Main::_OptionsOperator_Action() {
  auto item = OptionsOperator();
  auto& s = ChatBarServices::Current();
  if (item && item->Checked()) {
    MenuState::SetChecked("OptionsOperator", false);
    // The hook, when set, takes over the whole closing; otherwise the menu is taken straight out
    // of this window's bar.
    if (auto& close = MainWindowServices::Current().opmenuclose) close();
    else if (auto bar = MenuBar()) MainMenuBar::RemoveOperatorMenu(*bar);
  } else if (s.ShowOperatorDialog) {
    s.ShowOperatorDialog();
  }
  return true;
}

bool Main::_OperatorNewRoom_Action() {
  // A builder through the send path: it goes out only to a logged-on session.
  shown(currentroom).sendNewRoom();
  return true;
}

// Toggles on the shared roomInfoOpen flag, which SetChecked writes along with the mark, so each
// branch prepares the next click for the other one. Without a user name in the room nothing
// happens.
bool Main::_OperatorRoomInfo_Action() {
  TheRoom& room = shown(currentroom);
  if (room.user.empty()) return true;
  auto& s = ChatBarServices::Current();
  if (RoomViewState::Shared().roomInfoOpen) {
    if (s.CloseAuthorWindow) s.CloseAuthorWindow();
    MenuState::SetChecked("OperatorRoomInfo", false);
    room.SetEditModePaused(false);  // as the window's own close does
  } else {
    room.DisplayRoomInfo();
    if (s.ShowRoomInfoPage) s.ShowRoomInfoPage(room);
    MenuState::SetChecked("OperatorRoomInfo", true);
  }
  return true;
}

bool Main::_OperatorDoorInfo_Action() {
  // With no spot selected authoringSpot is -1, and that value is passed on as it is.
  shown(currentroom).opendoorinfo(RoomViewState::Shared().authoringSpot, false, false);
  return true;
}

// This and the commands below differ only in the room operation they name; author() throws when no
// room is shown.
bool Main::_OperatorNewDoor_Action() { return author(currentroom, &TheRoom::AuthorNewSpot); }
bool Main::_OperatorNewDoorShape_Action() { return author(currentroom, &TheRoom::OpenDoorShapeWindow); }
bool Main::_DoorLayersMovetoBottom_Action() { return author(currentroom, &TheRoom::AuthorDoorLayerMoveBottom); }
bool Main::_DoorLayersMoveBackwards_Action() { return author(currentroom, &TheRoom::AuthorDoorLayerMoveBackwards); }
bool Main::_DoorLayersMooveForwards_Action() { return author(currentroom, &TheRoom::AuthorDoorLayerMoveForwards); }
bool Main::_DoorLayersMovetoTop_Action() { return author(currentroom, &TheRoom::AuthorDoorLayerMoveTop); }
bool Main::_RotateDoorRight_Action() { return author(currentroom, &TheRoom::AuthorDoorRotateRight); }
bool Main::_RotateDoorLeft_Action() { return author(currentroom, &TheRoom::AuthorDoorRotateLeft); }

bool Main::_OperatorAuthoring_Action() {
  // Without the hook the command does nothing but still counts as handled.
  if (auto& set = MainWindowServices::Current().SetAuthorMode) set();
  return true;
}

bool Main::_OperatorDragImages_Action() {
  // While the Operator menu is out of the bar there is no item to mark, and the state stays off.
  MenuState::Flip("OperatorDragImages");
  return true;
}
