#pragma once
// The current room as its description gave it, and the room entry and screen holds. The
// room model adds its spot, picture, user and stroke lists here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"

struct TheRoomStateRoom {
  // Loose props as parallel lists; each starts with one base element.
  std::vector<int64_t> loosepropsid { 0 };
  std::vector<int64_t> loosepropsx { 0 };
  std::vector<int64_t> loosepropsy { 0 };
  std::vector<uint32_t> loosepropscrc { 0 };
  int64_t ROOMINFOid { 0 };
  std::string ROOMINFOname;
  int64_t ROOMINFOflags { 0 };
  std::string ROOMINFOartist;
  std::string ROOMINFObgname;
  std::string ROOMINFObgfullname;
  std::string ROOMINFOpassword;
  std::string customBGurl;
  bool hideUsers { false };
  bool hideSmileys { false };
  bool lockUserProps { false };
  bool autouserlayer { false };
  uint8_t DimRoomAlpha { 0 };
  fw::Color DimRoomColor;
  bool roomloading { false };
  bool transfering { false };
  bool updateLater { false };
  int64_t tempInt { 0 };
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
