#pragma once
// What room painting needs of the layers above the room: the room view's canvas (a
// refresh request after a frame, and a paint-only draw at once for a forced repaint) and
// room media's spot animations. Every default does nothing, so a room composes its
// buffer with no window at all. The room view installs its own:
//
//   PaintHooks::Install(std::make_shared<MyCanvasHooks>());
#include <memory>
#include <string>

#include "platform/base/Color.h"

class TheRoom;
namespace fw {
class Graphics;
class Picture;
}

struct PaintHooks {
  // What the main window shows in the status band, and where the room canvas lies in its
  // view (positions in screen pixels; the canvas left and top may be negative).
  struct StatusBand {
    bool compact { false };  // the chat bar uses its compact style
    std::string text;
    bool hasTint { false };
    fw::Color tint {};
    int64_t alpha { 255 };
    fw::Color ink { fw::Color::RGB(255, 255, 255) };
    bool hasCanvas { false };
    double viewWidth { 0 }, viewHeight { 0 };
    double canvasLeft { 0 }, canvasTop { 0 }, canvasWidth { 0 }, canvasHeight { 0 };
  };

  virtual ~PaintHooks() = default;
  // The band's state while this room is the one shown; the default shows no band.
  virtual StatusBand StatusBandState(TheRoom&) { return {}; }
  // The room canvas shows bufferDbl again (a queued redraw of the whole canvas).
  virtual void RefreshRoomCanvas(TheRoom&) {}
  // The room canvas draws bufferDbl now, handling no other event.
  virtual void PaintRoomCanvasNow(TheRoom&) {}
  // Whether the room has spot videos (they slow the flush under load); by default whether
  // room media plays any for it.
  virtual bool HasDoorVideos(TheRoom& room);
  // Room media's current background frames: the video's, else the animation's; none
  // leaves the still background. By default the frames the room's players show.
  virtual std::shared_ptr<fw::Picture> BackgroundVideoFrame(TheRoom& room);
  virtual std::shared_ptr<fw::Picture> BackgroundAnimationFrame(TheRoom& room);
  // Web embeds: what must lie above them, drawn after the frame, and their see-through
  // backgrounds brought up to date; by default the room's own passes.
  virtual void RenderCompositionOverlay(TheRoom& room);
  virtual void RefreshSeeThroughEmbeds(TheRoom& room);

  static std::shared_ptr<PaintHooks>& Slot() {
    static std::shared_ptr<PaintHooks> installed = std::make_shared<PaintHooks>();
    return installed;
  }
  static PaintHooks& Get() { return *Slot(); }
  // Null puts the defaults back.
  static void Install(std::shared_ptr<PaintHooks> hooks) {
    Slot() = hooks ? std::move(hooks) : std::make_shared<PaintHooks>();
  }
};
