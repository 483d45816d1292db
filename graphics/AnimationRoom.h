#pragma once
// What the animation players need of the room that shows them. The room side implements
// it for its room and hands the players a shared object they hold weakly: once the room
// lets go of it, a player shows nothing and raises no event.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DoorInfo;
class MyPicture;
namespace fw {
class Picture;
}

class AnimationRoom {
public:
  virtual ~AnimationRoom() = default;

  // The spots whose current state's picture record shows picture (its image is this very
  // object), in the room's spot order.
  virtual std::vector<std::shared_ptr<DoorInfo>> SpotsShowing(const MyPicture& picture) = 0;
  // The spot still shows picture in its current state (its picture record's image is it).
  virtual bool SpotShows(const DoorInfo& spot, const MyPicture& picture) = 0;
  // Shows picture's current native picture on the spot: SetAlphaPicDirect on its picture
  // record, InvalidateMacOpacity on each of its states and, with markRepaint, its
  // picture's rectangle marked for repaint (PictureDrawprep with false).
  virtual void ShowFrameOnSpot(DoorInfo& spot, const MyPicture& picture, bool markRepaint) = 0;
  // Puts frame into the room's tempInt and raises the spot's script event (FRAMECHANGE,
  // LASTFRAME) through the room's script host. The handler may change anything.
  virtual void RaiseSpotEvent(DoorInfo& spot, const std::string& event, int64_t frame) = 0;
  // The room is the one the main window shows.
  virtual bool IsShown() = 0;
  // Repaints the whole room at once (the main window's UpdateEnvironment).
  virtual void RepaintWhole() = 0;
  // The same for a frame a script steps to, which a loop may repeat: at once after a quiet
  // moment, else with the room's next flush.
  virtual void RepaintWholeAtMostOncePerPeriod() { RepaintWhole(); }
  // Starts the room's paint flush timer, which paints the marked rectangles.
  virtual void StartPaintFlushTimer() = 0;
  // The room's edit mode pauses its background animation.
  virtual bool EditModePaused() = 0;
  // The opacity of the spot's current state (1 without one), and a dimmed copy of
  // picture's frame kept as that state's opacity picture (video spots).
  virtual double SpotOpacity(DoorInfo&) { return 1; }
  virtual void SetSpotOpacityPicture(DoorInfo&, const MyPicture&, const std::shared_ptr<fw::Picture>& /*dimmed*/,
                                     double /*opacity*/) {}
};
