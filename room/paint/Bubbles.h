#pragma once
// One chat bubble on the room canvas: its text, speaker, colour, geometry, rendered
// picture and its life timer (the timer this class is). The timer starts off: a bubble
// that waits behind another begins its life when it is shown.
//
// Edges:
// - parentroom is a non-owning back reference; the room clears it (and stops the timer)
//   whenever the bubble leaves its list, so no tick reaches a room that is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/loop/Loop.h"

class MyGraphics;
class MyPicture;
class TheRoom;
class UserInfo;
namespace fw {
class Graphics;
class Picture;
}

class Bubbles : public fw::Timer {
public:
  static constexpr int64_t kPersistent = 1, kThought = 2, kShout = 4, kPlaced = 8;

  fw::Color bcolor {};
  std::string chatstr;
  bool fading { false };
  float GDIheight { 0 }, GDIwidth { 0 };
  int64_t height { 0 };
  std::shared_ptr<MyPicture> image;
  bool left { false };
  int64_t originx { 0 }, originy { 0 };
  std::shared_ptr<UserInfo> owner;
  TheRoom* parentroom { nullptr };
  std::vector<int64_t> tailPoly;
  int64_t type { 0 };
  bool whisper { false };
  int64_t kind { 0 };
  int64_t width { 0 };
  int64_t x { 0 }, y { 0 };

  bool Has(int64_t bit) const { return (type & bit) > 0; }

  void Event_Action() override;
  // Reads the text aloud when speech is on and the shown room is the bubble's.
  virtual void SpeakAloud();
  // Shows the bubble when it covers no fully shown one; true when shown.
  virtual bool BUBBLEdrawOK();
  virtual void BUBBLEdrawPrep();
  virtual void Create();
  virtual int64_t Xbounds(int64_t atX, int64_t extent) const;
  virtual int64_t Ybounds(int64_t atY, int64_t extent) const;
  // A see-through copy of the picture at the opacity rounded to tenths, made once per tenth.
  virtual std::shared_ptr<fw::Picture> DimmedImagePic(float opacity);
  // Leaves the room: timer off, no owner, no room.
  void Detach();

  // The text colour on a body colour: black on light bodies, white on dark ones.
  static fw::Color TextColorFor(fw::Color body);
  // The text settings bubbles are measured and drawn with.
  static void ApplyBubbleTextSettings(MyGraphics& g, bool italic);

private:
  void BubbleMac();
  void BubbleMacShapeRounded(fw::Graphics& pic, fw::Graphics* mask, int64_t w, int64_t h);
  void BubbleMacShapeSpikey(fw::Graphics& pic, fw::Graphics* mask, int64_t w, int64_t h);
  void BubbleMacShapeThought(fw::Graphics& pic, fw::Graphics* mask, int64_t w, int64_t h);
  // Even-odd rows of the outline (xs[i], ys[i]), one line per span, on the mask then the picture.
  static void SpanFill(fw::Graphics& pic, fw::Graphics* mask, const std::vector<int64_t>& xs,
                       const std::vector<int64_t>& ys, int64_t h);
  fw::Color Shade() const;  // the shadow: 78 % of the body colour
  std::shared_ptr<fw::Picture> mDimmedImagePic;
  float mDimmedImageOpacity { 0 };
};
