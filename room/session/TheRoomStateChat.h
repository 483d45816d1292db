#pragma once
// Chat, whispers, chat logs and name-tag decorations.
#include <cstdint>
#include <string>
#include <vector>

struct TheRoomStateChat {
  std::string chatstr;
  int64_t iswhisper { 0 };
  std::vector<int64_t> whisperIds;
  std::vector<std::string> whisperNames;
  std::string whispertext;
  int64_t whisperuserid { 0 };
  bool multiWhisperOn { false };  // cleared at connect and disconnect
  int64_t mGroupWhisperSkip { 0 };
  int64_t mWhisperSentCount { 0 };
  double mWhisperSentTime { 0 };
  int64_t logSlot { 0 };  // -1 after tear-down
  std::string logSlotKeldar;
  std::string chatLogActiveFilter { "general" };
  bool chatLogCompactMode { false };
  bool chatLogStrictMode { false };
  int64_t mouseoveruserid { 0 };

  int64_t pendingOfferDecoID { 0 };
  std::string pendingOfferDecoFromNick;
  double pendingOfferDecoExpiresAt { 0 };
};
