#pragma once
// Chat, whispers, chat logs and name-tag decorations.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/BinaryStream.h"
#include "platform/data/RegEx.h"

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
  std::shared_ptr<fw::BinaryStream> logstream;  // the day's archive file, none while closed
  bool logstreamWriteFailed { false };           // told once; the file is closed after a failed write
  double logTimeSecond { -1 };                   // the second the cached time prefix is for
  std::string logTimePrefix;
  std::shared_ptr<fw::RegEx> mBubblePrefixRX;   // the ")" and "@" prefixes, made on first use
  std::string chatLogActiveFilter { "general" };
  bool chatLogCompactMode { false };
  bool chatLogStrictMode { false };
  int64_t mouseoveruserid { 0 };

  int64_t pendingOfferDecoID { 0 };
  std::string pendingOfferDecoFromNick;
  double pendingOfferDecoExpiresAt { 0 };
};
