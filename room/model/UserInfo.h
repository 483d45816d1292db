#pragma once
// One occupant of the current room, the own user included. The timer is the occupant's
// avatar animation clock; leaving the room turns it off. parentroom is a back reference
// that the room clears when the occupant leaves its lists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Loop.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
#include "props/PropInfo.h"

class TheRoomModel;

class UserInfo : public fw::Timer {
public:
  // ---- glide (movement)
  bool glideActive { false };
  double glideDurUs { 0 };
  int64_t glideFromX { 0 }, glideFromY { 0 };
  double glideStartUs { 0 };
  int64_t glideToX { 0 }, glideToY { 0 };
  double lastNetMoveUs { 0 };
  // ---- animation
  bool bounce { false };
  int64_t Currentindex { 0 };
  int64_t currentDecorationID { 0 };
  int64_t blowflags { 0 };  // the last capability byte the user's client announced
  std::vector<int64_t> customNameTagPosition;  // two values (x, y) fix the tag's anchor
  bool direction { false };  // true plays backwards while bouncing
  double mLastAnimMicros { 0 };
  // ---- look
  uint8_t face { 0 };
  uint8_t facecolor { 0 };
  bool headprop { false };
  std::string name;
  TheRoomModel* parentroom { nullptr };
  bool propmuted { false };
  std::vector<std::shared_ptr<PropInfo>> props;
  std::shared_ptr<PropInfo> Smiley;
  std::shared_ptr<fw::Picture> tag;
  struct TagText;
  std::shared_ptr<TagText> mTagText;  // the text still to draw into `tag`
  std::shared_ptr<fw::Picture> mDimmedTagPic;
  std::shared_ptr<fw::Picture> mTagHi, mTagHiFrom;
  float mTagHiScale { 0 };
  int64_t userid { 0 };
  int64_t x { 0 }, y { 0 };

  // ---- animation
  void Event_Action() override;
  virtual void AnimateThrottled();
  void Animate();
  bool GetNextIndex();
  virtual void InitAnimate();
  virtual void CacheSmiley();
  static bool IsValidSmileyShape(const std::shared_ptr<PropInfo>& prop);

  // ---- face, colour, name
  virtual void changeColor(int64_t colour);
  virtual void changeFace(int64_t newFace);
  virtual void paintfacechange(bool withName);
  virtual void updatename(const std::string& newName, bool repaint);

  // ---- worn props
  virtual std::vector<int64_t> toPropIds() const;
  virtual bool HasProp(int64_t propId) const;
  virtual bool CheckProps(const std::vector<int64_t>& ids) const;
  virtual void RemoveProp(int64_t propId);
  // The ids of a block of 8-byte (id, checksum) entries, in the block's byte order.
  virtual std::vector<int64_t> blockPIDs2Ary(const fw::MemoryBlock& block) const;

  // ---- name tag
  // Sizes `tag` to the name; its text is drawn when the tag is first shown or its pixels are
  // read (NameTag), so that a room's list of many occupants, or many lists in one read, draws
  // only the tags that are shown. What is drawn is what the settings were at the rebuild.
  virtual void CreateNameTag();
  std::shared_ptr<fw::Picture> NameTag();
  static int64_t NameTagsDrawn();  // in this process, for the counts of a burst
  virtual std::shared_ptr<fw::Picture> NameTagAt(float scale);
  virtual std::shared_ptr<fw::Picture> DimmedTagPic();
  virtual int64_t NameXbounds(int64_t atX) const;
  virtual int64_t NameYbounds(int64_t atY) const;
  void Prepdraw(bool flush);
  virtual void PrepDrawEntity();
  virtual void resetNamePosition() { customNameTagPosition.clear(); }

  // Places kept for the occupant's own behaviour; they do nothing.
  virtual int64_t indexByVerticalPosition(int64_t) { return 0; }
  virtual void usersCollided() {}
  bool dectedProps(int64_t, int64_t) { return false; }

private:
  TheRoomModel& room() const;  // parentroom, or NilObjectException
  int64_t tagWidth() const { return tag ? tag->Width() : 0; }
  int64_t tagHeight() const { return tag ? tag->Height() : 0; }
};
