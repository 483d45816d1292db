#pragma once
// What the room's pointer handling keeps between events: the spot pressed last, the spot
// under the pointer, the roll-over with its deferred roll-out, the spot tip watch and the
// pen stroke's budget. Made and dropped with the room; the room's clear drops the roll-over
// so that nothing of a room that was left fires in the next one.
#include <cstdint>
#include <memory>

#include "platform/loop/Loop.h"

class DoorInfo;

struct TheRoomStateInput {
  std::shared_ptr<DoorInfo> currentSpot;     // pressed last outside authoring
  std::shared_ptr<DoorInfo> mouseoverDoor;   // under the pointer at the last move
  std::shared_ptr<DoorInfo> olddoorMouseOver;
  std::shared_ptr<DoorInfo> mPendingRolloutDoor;
  double mRolloutDueUs { 0 };                // when the pending roll-out is due
  std::unique_ptr<fw::Timer> mRolloutHysteresisTimer;
  std::shared_ptr<DoorInfo> mTipDoor;
  std::unique_ptr<fw::Timer> mTipPollTimer;
  int64_t mTipBoxX { 0 }, mTipBoxY { 0 };  // where the tip was drawn last

  int64_t mPaintBudget { 0 };
  bool mPaintBudgetBeeped { false };
  double mTrailPaintUs { 0 };
};
