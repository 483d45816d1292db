#pragma once
// Spot authoring and the mouse: drags, tips, pending shapes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TheRoomStateAuthoring {
  bool newdooradded { false };
  bool pendingShapeAt { false };
  bool pendingShapeArmed { false };
  bool pendingCenterArmed { false };
  int64_t pendingShapeDoorID { -1 };
  std::vector<int64_t> pendingShapePts;
  // What a new-spot request knew when it went out: the spot ids of the room then and the
  // time (an answer is a save whose last spot is new, within 30 s).
  std::vector<int64_t> pendingKnownIds;
  double pendingArmedUs { 0 };
  int64_t doubleclickdoor { 0 };
  bool authorRoomSeen { false };  // a room was entered since the last connect
  std::array<int64_t, 5> MouseDownDoorXY {};

  int64_t mTipAnchorLX { 0 };
  int64_t mTipAnchorLY { 0 };
  int64_t mTipAnchorGX { 0 };
  int64_t mTipAnchorGY { 0 };
  std::string mTipText;
  bool mTipOn { false };
  int64_t mUserDragId { 0 };
  std::string mUserDragName;
  bool mUserDragActive { false };
  int64_t mUserDragDownX { 0 };
  int64_t mUserDragDownY { 0 };
  int64_t mUserDragFromX { 0 };
  int64_t mUserDragFromY { 0 };
};
