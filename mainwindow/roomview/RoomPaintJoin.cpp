#include "mainwindow/roomview/RoomPaintJoin.h"

#include <memory>

#include "graphics/MyGraphics.h"
#include "graphics/PicturePlus.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/gui/Canvas.h"
#include "room/TheRoom.h"
#include "room/paint/PaintHooks.h"

namespace {

// The canvas of the room view, only while it shows this room.
std::shared_ptr<fw::Canvas> canvasShowing(const TheRoom& room) {
  auto main = MainIfOpen();
  if (!main || main->currentroom.get() != &room) return nullptr;
  auto view = main->ChatEnvironment1();
  return view ? view->bg : nullptr;
}

class RoomCanvas : public PaintHooks {
public:
  void RefreshRoomCanvas(TheRoom& room) override {
    if (auto bg = canvasShowing(room)) bg->Invalidate(false);
  }
  void PaintRoomCanvasNow(TheRoom& room) override {
    if (auto bg = canvasShowing(room)) bg->Refresh(false);
  }
  // The window's status band over the room it shows.
  StatusBand StatusBandState(TheRoom& room) override {
    StatusBand band;
    auto main = MainIfOpen();
    if (!main || main->currentroom.get() != &room) return band;
    band.compact = main->ChatBarCompact();
    band.text = main->StatusBandText();
    band.hasTint = main->StatusBandColor(band.tint);
    band.alpha = main->StatusBandAlpha();
    band.ink = main->StatusBandInk();
    if (auto view = main->ChatEnvironment1(); view && view->bg) {
      band.hasCanvas = true;
      band.viewWidth = double(view->Width());
      band.viewHeight = double(view->Height());
      band.canvasLeft = double(view->bg->Left());
      band.canvasTop = double(view->bg->Top());
      band.canvasWidth = double(view->bg->Width());
      band.canvasHeight = double(view->bg->Height());
    }
    return band;
  }
};

}  // namespace

void InstallRoomPaintJoin() {
  auto& h = RoomViewHooks::Current();
  h.ComposedPicture = [](TheRoom& room) { return room.bufferDbl; };
  h.DropComposedPicture = [](TheRoom& room) { room.bufferDbl.reset(); };
  h.OffscreenPicture = [](TheRoom& room) -> std::shared_ptr<fw::Picture> {
    return room.buffer ? room.buffer->AsPicture() : nullptr;
  };
  // The canvas's own context, borrowed for this paint only.
  h.Downloadfileprogress = [](TheRoom& room, fw::Graphics& g) {
    MyGraphics surface(std::shared_ptr<fw::Graphics>(&g, [](fw::Graphics*) {}));
    room.Downloadfileprogress(&surface);
  };
  PaintHooks::Install(std::make_shared<RoomCanvas>());
}

void UninstallRoomPaintJoin() {
  auto& h = RoomViewHooks::Current();
  h.ComposedPicture = nullptr;
  h.DropComposedPicture = nullptr;
  h.OffscreenPicture = nullptr;
  h.Downloadfileprogress = nullptr;
  PaintHooks::Install(nullptr);
}
