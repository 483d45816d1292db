#pragma once
// What room painting needs of the layers above the room: the room view's canvas (a
// refresh request after a frame, and a paint-only draw at once for a forced repaint) and
// room media's spot animations. Every default does nothing, so a room composes its
// buffer with no window at all. The room view installs its own:
//
//   PaintHooks::Install(std::make_shared<MyCanvasHooks>());
#include <memory>

class TheRoom;

struct PaintHooks {
  virtual ~PaintHooks() = default;
  // The room canvas shows bufferDbl again (a queued redraw of the whole canvas).
  virtual void RefreshRoomCanvas(TheRoom&) {}
  // The room canvas draws bufferDbl now, handling no other event.
  virtual void PaintRoomCanvasNow(TheRoom&) {}
  // Room media brings its spot animation players in step with the spots.
  virtual void SyncDoorAnimations(TheRoom&) {}
  // Whether the room has spot videos (they slow the flush under load).
  virtual bool HasDoorVideos(TheRoom&) { return false; }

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
