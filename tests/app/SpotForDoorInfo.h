#pragma once
// A square spot in the main window's shown room, chosen for authoring, with the room's input
// and the Operator menu installed as for an operator, so that Operator > Spot Info opens the
// authoring window on it; all taken away again, the window closed, at the end of the scope.
#include <memory>

#include "app/RoomInputSide.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "windows/author/author.h"

namespace kc_app_test {

class SpotForDoorInfo {
public:
  explicit SpotForDoorInfo(std::shared_ptr<class Main> main) : main_(std::move(main)), room_(main_->currentroom) {
    InstallRoomInput();
    MainMenuBar::InsertOperatorMenu(*main_->MenuBar());
    auto d = std::make_shared<DoorInfo>();
    d->id = 1;
    d->x = d->y = 100;
    d->Points = {0, -10, -10, 10, -10, 10, 10, -10, 10};
    d->parentroom = room_.get();
    d->doorPrep();
    room_->door.push_back(d);
    MenuState::SetAuthoringSpot(0);
  }
  ~SpotForDoorInfo() {
    if (auto a = author::IfOpen()) a->Close();
    room_->door.clear();
    MainMenuBar::RemoveOperatorMenu(*main_->MenuBar());
    UninstallRoomInput();
  }
  SpotForDoorInfo(const SpotForDoorInfo&) = delete;
  SpotForDoorInfo& operator=(const SpotForDoorInfo&) = delete;

private:
  std::shared_ptr<class Main> main_;
  std::shared_ptr<TheRoom> room_;
};

}  // namespace kc_app_test
