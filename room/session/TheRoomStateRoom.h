#pragma once
// The current room as its description gave it, and the room entry and screen holds. The
// room model adds its spot, picture, user and stroke lists here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"

struct TheRoomStateRoom {
  // Loose props as parallel lists; each starts with one base element.
  std::string ROOMINFObgname;
  std::string customBGurl;
  bool hideUsers { false };
  bool hideSmileys { false };
  uint8_t DimRoomAlpha { 0 };
  fw::Color DimRoomColor;
  bool roomloading { false };
  bool transfering { false };
  bool updateLater { false };
  bool mHasPinnedDoors { false };

  // Holds of the screen while a room is entered.
  bool mEntryHold { false };
  double mEntryHoldUs { 0 };
  int64_t mEntryEchoes { 0 };
  bool mEntryEnterDone { false };
  int64_t mScreenHolds { 0 };
  double mScreenHoldUs { 0 };
  bool mScreenPushSkipped { false };
};
