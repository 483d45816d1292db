/*
 * Joins the paint tools window to the menus and the room view. The menu calls open and close the
 * window, while the room view's callbacks go through open(), which yields a window only while the
 * shared drawing flag is set. Otherwise the tool questions answer false and the ghost and hover
 * calls do nothing.
 */
#include "app/PaintSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "room/model/RoomViewState.h"
#include "windows/paint/paint.h"

namespace {

// The window while Draw is ticked; never made here (only the menu, key and button make it).
std::shared_ptr<paint> open() { return RoomViewState::Shared().drawing ? paint::IfOpen() : nullptr; }

class PaintMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  void ShowPaintTools() override { paint::Instance()->Show(); }
  // Asks IfOpen directly rather than open(), so the window can still be closed once the drawing
  // flag has been cleared.
  void ClosePaintTools() override {
    if (auto w = paint::IfOpen()) w->Close();
  }
};

}  // namespace

void InstallPaintTools() {
  AppMenuServices::Install(std::make_shared<PaintMenus>(AppMenuServices::Slot()));
  auto& view = RoomViewHooks::Current();
  view.TextToolOn = [] {
    auto w = open();
    return w && w->TextToolOn();
  };
  view.StampToolOn = [] {
    auto w = open();
    return w && w->StampToolOn();
  };
  view.DrawTextGhost = [](fw::Graphics& g, double zoom) {
    if (auto w = open()) w->DrawTextGhost(g, zoom);
  };
  view.DrawStampGhost = [](fw::Graphics& g, double zoom) {
    if (auto w = open()) w->DrawStampGhost(g, zoom);
  };
  view.HoverOff = [] {
    if (auto w = open()) w->HoverOff();
  };
}

std::shared_ptr<paint> PaintToolsIfDrawing() { return open(); }
