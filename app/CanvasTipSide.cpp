#include "app/CanvasTipSide.h"

#include "mainwindow/Main.h"
#include "room/TheRoom.h"
#include "ui/controls/ToolTipHooks.h"

namespace {

// Asks for the shown room at each call, so a tip never reaches a tab switched away from
// or a room already closed.
class ShownRoomTip : public CanvasTipRoom {
public:
  void ShowCanvasTip(const std::string& text) override {
    if (TheRoom* room = shown()) room->ShowCanvasTip(text);
  }
  void HideCanvasTip() override {
    if (TheRoom* room = shown()) room->HideCanvasTip();
  }
  static TheRoom* shown() {
    auto w = MainIfOpen();
    return w ? w->currentroom.get() : nullptr;
  }
};

}  // namespace

void InstallCanvasTipSide() {
  static ShownRoomTip tip;
  ToolTipHooks::CurrentRoom = []() -> CanvasTipRoom* { return ShownRoomTip::shown() ? &tip : nullptr; };
}
